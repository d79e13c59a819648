#include "ui/IngameAnchorUIController.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "player/UserData.h"

namespace {

// Per group (top, info, bottom-left, bottom-right, festival, auto-tap): the axis it slides along,
// its shown position and its hidden position as multiples of its resting offset. The top groups
// rest below the top edge (y = -t) and hide above it; the others hide below or left of the screen.
constexpr int kAxis[] = {1, 1, 1, 1, 0, 0};
constexpr float kShown[] = {-1.0f, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kHidden[] = {4.0f, 2.0f, -2.0f, -2.0f, -2.0f, -2.0f};

}  // namespace

void IngameAnchorUIController::Awake() {
  eng::GameObject* r = gameObject();
  auto find = [r](const char* path) { return r->FindChild(path); };
  topUI = find("SafeArea/TopUI");
  infoUI = find("SafeArea/InfoUI");
  bottomLeftUI = find("SafeArea/BottomLeftUI");
  bottomRightUI = find("SafeArea/BottomRightUI");
  timeFestaUI = find("SafeArea/TimeFestaUI");
  autoTapUI = find("SafeArea/AutoTapUI");
  Measure();
}

eng::GameObject* IngameAnchorUIController::group(Group g) const {
  switch (g) {
    case Top: return topUI;
    case Info: return infoUI;
    case BottomLeft: return bottomLeftUI;
    case BottomRight: return bottomRightUI;
    case Festa: return timeFestaUI;
    case Auto: return autoTapUI;
    default: return nullptr;
  }
}

void IngameAnchorUIController::Measure() {
  for (int g = 0; g < kGroups; ++g) {
    eng::GameObject* o = group(static_cast<Group>(g));
    if (!o) continue;
    glm::vec3 p = o->transform().localPosition();
    rest_[g] = std::fabs(p[kAxis[g]]);
    // Every group starts out of sight; the game start slides them in.
    p[kAxis[g]] = kHidden[g] * rest_[g];
    o->transform().SetLocalPosition(p);
  }
}

void IngameAnchorUIController::Slide(Group g, bool show) {
  eng::GameObject* o = group(g);
  if (!o) return;
  const float to = (show ? kShown[g] : kHidden[g]) * rest_[g];
  eng::Tweens::Kill(o);
  eng::Tweens::MoveLocalAxis(o, kAxis[g], to, kTweenTime)->SetEase(eng::Ease::InBack);
}

void IngameAnchorUIController::TopUITween(bool show) {
  isTopUI = show;
  Slide(Top, show);
}
void IngameAnchorUIController::IngameInfoUITween(bool show) { Slide(Info, show); }
void IngameAnchorUIController::BottomLeftUITween(bool show) { Slide(BottomLeft, show); }
void IngameAnchorUIController::BottomRightUITween(bool show) { Slide(BottomRight, show); }
void IngameAnchorUIController::TimeFestaUITween(bool show) { Slide(Festa, show); }
void IngameAnchorUIController::AutoTapUITween(bool show) { Slide(Auto, show); }

void IngameAnchorUIController::ShowAll(bool show) {
  isShowAll = show;
  TopUITween(show);
  IngameInfoUITween(show);
  BottomLeftUITween(show);
  BottomRightUITween(show);
  const PlayerStat& p = UserData::GetPlayerData();
  if (!show || p.isLuxorBuff) TimeFestaUITween(show);
  if (!show || p.isAutoTap) AutoTapUITween(show);
}
