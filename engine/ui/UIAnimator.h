#pragma once
// The small animation controller of interface elements: named triggers and clips (a trigger
// plays the clip of the same name) and named flags. Clips are tween sequences written in code;
// "Pressed" (a quick squash and spring back) is built in.
#include <functional>
#include <map>
#include <string>

#include "engine/Behaviour.h"

namespace eng {

class UIAnimator final : public Behaviour {
 public:
  using Clip = std::function<void(GameObject* target)>;

  // The object the clips move (its own object when null).
  GameObject* target = nullptr;

  void SetClip(const std::string& name, Clip clip) { clips_[name] = std::move(clip); }
  bool HasClip(const std::string& name) const;
  // Plays the clip named like the trigger; remembers the trigger for tests.
  void SetTrigger(const std::string& name);
  void Play(const std::string& name) { SetTrigger(name); }
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Called whenever a flag changes.
  std::function<void(const std::string&, bool)> onBoolChanged;

  int triggerCount(const std::string& name) const;
  const std::string& lastTrigger() const { return lastTrigger_; }

  // The built-in press clip.
  static void PressedClip(GameObject* target);

 private:
  std::map<std::string, Clip> clips_;
  std::map<std::string, bool> bools_;
  std::map<std::string, int> triggers_;
  std::string lastTrigger_;
};

}  // namespace eng
