#pragma once
// Base of everything that lives in a scene (objects and their behaviours). The alive token lets
// weak references, tweens and routines notice that the thing they point at has been destroyed.
#include <memory>

namespace eng {

class Object {
 public:
  Object() : alive_(std::make_shared<bool>(true)) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { *alive_ = false; }

  // False once the object has been destroyed (or is being destroyed at the end of this frame).
  bool IsAlive() const { return *alive_; }
  const std::shared_ptr<bool>& AliveToken() const { return alive_; }

 protected:
  void MarkDead() { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_;
};

}  // namespace eng
