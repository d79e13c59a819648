#pragma once
// The device's back button (Escape on desktop): a stack of callbacks. Every open panel pushes
// its back handler and removes it when it closes; the bottom entry is the quit prompt. A press
// runs the top callback and takes it off, except the last one, which stays.
#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/PersistentSingleton.h"

// A callback is an object and a method; two are equal when both are the same.
struct BackButtonCallback {
  const void* target = nullptr;
  std::array<unsigned char, 16> method{};
  std::function<void()> run;

  template <class T>
  static BackButtonCallback Of(T* object, void (T::*fn)()) {
    BackButtonCallback c;
    c.target = object;
    static_assert(sizeof(fn) <= sizeof(c.method));
    std::memcpy(c.method.data(), &fn, sizeof(fn));
    c.run = [object, fn] { (object->*fn)(); };
    return c;
  }
  // A free function (target null).
  static BackButtonCallback Of(void (*fn)()) {
    BackButtonCallback c;
    std::memcpy(c.method.data(), &fn, sizeof(fn));
    c.run = fn;
    return c;
  }
  bool operator==(const BackButtonCallback& o) const { return target == o.target && method == o.method; }
};

class AndroidBackButtonManager final : public eng::PersistentSingleton<AndroidBackButtonManager> {
 public:
  // The one manager, made on first use; it lives for the whole run.
  static AndroidBackButtonManager* GetSharedInstance();

  void SetBackButtonEvent(BackButtonCallback callback);
  void RemoveBackButtonEvent(const BackButtonCallback& callback);
  void ClearBackButtonEvent();
  const std::vector<BackButtonCallback>& backButtonEventList() const { return backButtonEventList_; }
  // What a press of the back key does (also called by the frame when the key goes down).
  void OnBackPressed();

  void Update() override;

 private:
  std::vector<BackButtonCallback> backButtonEventList_;
};
