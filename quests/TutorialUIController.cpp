/*
 * Places the tutorial's pointer over whatever the player should touch next. PointPos is the
 * centre: it tries WorldTarget for a scene object, then UITarget for an interface element,
 * converts the result to canvas units and moves the pointer there, or hides it when neither gives
 * a position. Nothing here updates the position between calls, so following a moving target takes
 * one call per frame. Create builds the layout, and Awake looks up the overlay and pointer the
 * other methods use. ScreenPoint does the same projection but answers in window pixels.
 */
#include "quests/TutorialUIController.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"
#include "world/AllVillageContainer.h"
#include "world/BuildingController.h"
#include "world/PyramidController.h"
#include "world/SpecialBuildingContainer.h"
#include "world/VillageController.h"

using TT = Tutorial_Touchable;

namespace {

// The interface elements the pointer can stand on, by path.
const char* UIPath(TT t) {
  // A target that has no path here gives null, and PointPos then hides the pointer unless
  // WorldTarget knows the target.
  switch (t) {
    case TT::QuestButton: return "IngameCanvas/SafeArea/BottomRightUI/QuestButton";
    case TT::QuestCloseButton: return "MissionCanvas/MissionUI/Popup/CloseButton";
    case TT::Quest_All_Accept_Button: return "MissionCanvas/MissionUI/Popup/AcceptAllButton";
    case TT::village_Build_Button: return "VillageBuildCanvas/VillageBuildUI/Popup/BuildButton";
    case TT::Pyramid_Upgrade: return "PyramidUpgradeCanvas/PyramidUpgradeUI/Popup/UpgradeButton";
    case TT::Pigeon_BuildButton: return "SpecialBuildCanvas/SpecialBuildUI/Popup/BuildButton";
    case TT::ToastPopup: return "ToastCanvas/Toast";
    default: return nullptr;
  }
}

}  // namespace

TutorialUIController* TutorialUIController::Create() {
  // Repeated calls return the living controller, so a second overlay is not built beside it.
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("Tutorial");
  if (!root) return nullptr;
  root->AddComponent<TutorialUIController>();
  return Instance;
}

void TutorialUIController::Awake() {
  overlay = gameObject()->FindChild("TutorialUI");
  pointer = gameObject()->FindChild("TutorialUI/Pointer");
  // This is logged but does not stop the game: the methods that use these two objects check them
  // for null first.
  if (!overlay || !pointer) eng::Log::Error("the Tutorial layout has no TutorialUI/Pointer");
  if (pointer) pointerRect_ = pointer->GetComponent<eng::RectTransform>();
}

void TutorialUIController::TutorialManagerTurnOnOff(bool on) {
  if (overlay) overlay->SetActive(on);
}

void TutorialUIController::HidePoint() {
  pointedAt = TT::None;
  if (pointer) pointer->SetActive(false);
}

glm::vec2 TutorialUIController::CanvasSize() const {
  auto* rt = overlay ? overlay->GetComponent<eng::RectTransform>() : nullptr;
  return rt ? rt->size() : glm::vec2(1280.0f, 720.0f);
}

eng::GameObject* TutorialUIController::UITarget(TT target) {
  const char* path = UIPath(target);
  if (!path) return nullptr;
  eng::GameObject* g = eng::GameObject::Find(path);
  // An element under an inactive parent counts as absent, so the pointer does not stand over a
  // closed window.
  return g && g->activeInHierarchy() ? g : nullptr;
}

eng::GameObject* TutorialUIController::WorldTarget(TT target) {
  if (target == TT::Pyramid) return PyramidController::Instance ? PyramidController::Instance->gameObject() : nullptr;
  if (target == TT::Abydos) {
    VillageController* v = AllVillageContainer::Instance
                               ? AllVillageContainer::Instance->GetVillageCont(VillageType::Neo_Abydos)
                               : nullptr;
    return v ? v->gameObject() : nullptr;
  }
  if (target == TT::Pigeon) {
    BuildingController* b = SpecialBuildingContainer::Instance
                                ? SpecialBuildingContainer::Instance->GetBuildingCont(SpecialBuildingType::PigeonHouse)
                                : nullptr;
    return b ? b->gameObject() : nullptr;
  }
  return nullptr;
}

bool TutorialUIController::ScreenPoint(eng::GameObject* world, glm::vec2* out) {
  if (!world) return false;
  const glm::vec4 clip =
      eng::Canvas::WorldProjection() * eng::Canvas::WorldView() * glm::vec4(world->transform().position(), 1.0f);
  // At or behind the camera plane w is zero or negative, and dividing by it would give an endless
  // or mirrored position.
  if (clip.w <= 1e-6f) return false;
  // The divide gives -1 to 1, mapped here to 0 to 1 from the lower left; y is then flipped for the
  // top-left origin. Clip (0.5, 0.5) with w 1 gives viewport (0.75, 0.75), which is pixel (960,
  // 180) in a 1280 by 720 window.
  const glm::vec2 viewport = glm::vec2(clip) / clip.w * 0.5f + 0.5f;
  *out = glm::vec2(viewport.x * static_cast<float>(eng::Screen::width),
                   (1.0f - viewport.y) * static_cast<float>(eng::Screen::height));
  return true;
}

void TutorialUIController::PointPos(TT target) {
  if (target == TT::None || target == TT::Nothing || !pointer || !pointerRect_) {
    HidePoint();
    return;
  }
  const glm::vec2 canvas = CanvasSize();
  glm::vec2 at(0.0f);
  if (eng::GameObject* world = WorldTarget(target)) {
    const glm::vec4 clip =
        eng::Canvas::WorldProjection() * eng::Canvas::WorldView() * glm::vec4(world->transform().position(), 1.0f);
    if (clip.w <= 1e-6f) return HidePoint();
    // Canvas units count from the lower left, so y is not flipped as in ScreenPoint: viewport
    // (0.75, 0.75) on a 1280 by 720 canvas is (960, 540).
    at = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * canvas;
  } else if (eng::GameObject* ui = UITarget(target)) {
    auto* rt = ui->GetComponent<eng::RectTransform>();
    auto* mine = gameObject()->GetComponent<eng::Canvas>();
    if (!rt) return HidePoint();
    const glm::vec2 centre = rt->LocalRect().center();
    const glm::vec3 pixels = glm::vec3(rt->ToCanvasSpace() * glm::vec4(centre, 0.0f, 1.0f));
    // The element's centre comes out in pixels, while the pointer is placed in canvas units: 960
    // pixels at a scale factor of 1.5 become 640 units.
    const float scale = mine && mine->scaleFactor() > 0.0f ? mine->scaleFactor() : 1.0f;
    at = glm::vec2(pixels) / scale;
  } else {
    return HidePoint();  // its element is not on screen now
  }
  pointedAt = target;
  pointerCanvasPos = at;
  // The hand bobs above its target so the eye finds it.
  const float bob = 9.0f * (0.5f + 0.5f * std::sin(static_cast<float>(eng::Time::unscaledTime) * 6.0f));
  pointerRect_->anchorMin = pointerRect_->anchorMax = glm::vec2(0.0f);
  pointerRect_->SetAnchoredPosition(at + glm::vec2(0.0f, bob));
  pointer->transform().SetLocalScale(glm::vec3(1.0f));
  pointer->SetActive(true);
}
