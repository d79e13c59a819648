/*
 * Keeps the back handlers in the order they were added and, once per frame, passes a back press to
 * the newest one.
 */
#include "ui/AndroidBackButtonManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Input.h"

AndroidBackButtonManager* AndroidBackButtonManager::GetSharedInstance() {
  if (!Instance) eng::GameObject::Create("AndroidBackButtonManager")->AddComponent<AndroidBackButtonManager>();
  return Instance;
}

void AndroidBackButtonManager::SetBackButtonEvent(BackButtonCallback callback) {
  backButtonEventList_.push_back(std::move(callback));
}

void AndroidBackButtonManager::RemoveBackButtonEvent(const BackButtonCallback& callback) {
  auto it = std::find(backButtonEventList_.begin(), backButtonEventList_.end(), callback);
  // Only the first equal entry goes; a callback that is not in the list is ignored.
  if (it != backButtonEventList_.end()) backButtonEventList_.erase(it);
}

void AndroidBackButtonManager::ClearBackButtonEvent() { backButtonEventList_.clear(); }

void AndroidBackButtonManager::OnBackPressed() {
  if (backButtonEventList_.empty()) return;
  // Copied because pop_back destroys the entry. Popping before the run also means that a handler
  // which adds or removes entries works on the updated list.
  BackButtonCallback top = backButtonEventList_.back();
  if (backButtonEventList_.size() > 1) backButtonEventList_.pop_back();
  if (top.run) top.run();
}

void AndroidBackButtonManager::Update() {
  if (eng::Input::BackPressed()) OnBackPressed();
}
