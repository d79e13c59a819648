#pragma once
// A pointer to a scene object or behaviour that reads as null once its target is destroyed.
#include <memory>

#include "engine/Object.h"

namespace eng {

template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* p) : ptr_(p), alive_(p ? static_cast<const Object*>(p)->AliveToken() : nullptr) {}  // NOLINT

  T* Get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() {
    ptr_ = nullptr;
    alive_.reset();
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace eng
