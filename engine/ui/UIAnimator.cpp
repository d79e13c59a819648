/*
 * Counts named triggers, runs their clips and keeps named flags. A trigger is counted and
 * remembered before its clip is looked up, so it is recorded even when no clip exists.
 */
#include "engine/ui/UIAnimator.h"

#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "engine/Weak.h"

namespace eng {

bool UIAnimator::HasClip(const std::string& name) const { return clips_.count(name) || name == "Pressed"; }

void UIAnimator::SetTrigger(const std::string& name) {
  ++triggers_[name];
  lastTrigger_ = name;
  GameObject* t = target ? target : gameObject();
  if (auto it = clips_.find(name); it != clips_.end()) {
    if (it->second) it->second(t);
  } else if (name == "Pressed") {
    PressedClip(t);
  }
}

// An unknown flag starts as false, so setting it to false the first time notifies nobody.
void UIAnimator::SetBool(const std::string& name, bool value) {
  bool& slot = bools_[name];
  bool changed = slot != value;
  slot = value;
  if (changed && onBoolChanged) onBoolChanged(name, value);
}

bool UIAnimator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

int UIAnimator::triggerCount(const std::string& name) const {
  auto it = triggers_.find(name);
  return it == triggers_.end() ? 0 : it->second;
}

void UIAnimator::PressedClip(GameObject* t) {
  if (!t) return;
  Tweens::Kill(t);
  t->transform().SetLocalScale(glm::vec3(1.0f));
  // The object may be destroyed during the 0.06 second squash, so the callback holds it weakly and
  // springs back only if it still exists.
  Weak<GameObject> weak(t);
  Tweens::Scale(t, 0.92f, 0.06f)->SetEase(Ease::OutQuad).SetRealtime(true).OnComplete([weak] {
    if (GameObject* g = weak.Get()) Tweens::Scale(g, 1.0f, 0.14f)->SetEase(Ease::OutBack).SetRealtime(true);
  });
}

}  // namespace eng
