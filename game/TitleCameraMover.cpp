/*
 * Plays the scripted camera flights as coroutines that move the rig between scene markers. The
 * upgrade, build and animal sequences hide the anchors and the toast, hold the view for a fixed
 * time, then fly back to ingameCamPos and restore both on arrival. isDirect_ marks a sequence in
 * progress; while it is set, Advance also eases the camera to its default zoom. The animal
 * sequence has no tween on the way out, since Advance pulls the rig towards the target frame by
 * frame.
 */
#include "game/TitleCameraMover.h"

#include <algorithm>
#include <cmath>

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "game/CameraMoveController.h"
#include "shop/TicketPackageUIController.h"
#include "ui/AudioManager.h"
#include "ui/FxManager.h"
#include "ui/IngameAnchorUIController.h"
#include "ui/ToastPopupUIController.h"
#include "world/PyramidController.h"

namespace {
void ShowToast(bool on) {
  if (ToastPopupUIController::Instance) ToastPopupUIController::Instance->ShowToastPopup(on);
}
void ShowAnchors(bool on) {
  if (IngameAnchorUIController::Instance) IngameAnchorUIController::Instance->ShowAll(on);
}
void PyramidModelSetting() {
  if (PyramidController::Instance) PyramidController::Instance->PyramidModelSetting();
}
}  // namespace

void TitleCameraMover::Awake() { FindMarkers(); }

// The markers are the rig's siblings; the scene file may list them after the rig, so any not
// found yet are looked up again when a sequence starts.
void TitleCameraMover::FindMarkers() {
  if (eng::GameObject* parent = gameObject()->parent()) {
    auto find = [&](const char* n) { return parent->FindChild(n); };
    if (!ingameCamPos) ingameCamPos = find("ingameCamPos");
    if (!titleCamPos) titleCamPos = find("titleCamPos");
    if (!villageZoomPos) villageZoomPos = find("villageZoomPos");
    if (!pyramidZoomPos) pyramidZoomPos = find("pyramidZoomPos");
    if (!tutankhamenZoomPos) tutankhamenZoomPos = find("tutankhamenZoomPos");
    if (!luxorZoomPos) luxorZoomPos = find("luxorZoomPos");
  }
}

eng::GameObject* TitleCameraMover::cameraObject() const {
  eng::GameObject* me = gameObject();
  // Without a child of that name the first child serves as the camera; a rig with no children
  // gives null, and Advance then leaves the zoom alone.
  if (eng::GameObject* c = me->FindChild("Main Camera")) return c;
  return me->childCount() ? me->GetChild(0) : nullptr;
}

void TitleCameraMover::LateUpdate() { Advance(eng::Time::deltaTime); }

void TitleCameraMover::Advance(float dt) {
  if (isDirect_) {
    if (eng::GameObject* cam = cameraObject()) {
      eng::Transform& t = cam->transform();
      // Each frame covers a share of the distance left, about 6.7% at 60 frames per second. The
      // cap at 1 keeps a frame longer than a quarter second from overshooting.
      t.SetLocalPosition(glm::mix(t.localPosition(), glm::vec3(0.0f, 0.0f, CameraMoveController::zoomDefault),
                                  std::min(1.0f, dt * 4.0f)));
    }
  }
  if (isDirect_ && isAnimalDirect_ && animalTarget) {
    glm::vec3 p = animalTarget->transform().position();
    if (FxManager::Instance) FxManager::Instance->GodRayPos(p + glm::vec3(0.0f, 1.0f, 0.0f));
    // The rig's frame is turned 45 degrees about the vertical from the world's.
    glm::quat back = glm::angleAxis(glm::radians(-45.0f), glm::vec3(0, 1, 0));
    // The offset is added after the turn, so it is in the rig's frame. A target at (10, 0, 10)
    // turns to about (0, 0, 14.14), which puts the goal at (0, 20, -3.86).
    glm::vec3 goal = back * p + animalCamPos;
    eng::Transform& rig = transform();
    rig.SetLocalPosition(glm::mix(rig.localPosition(), goal, std::min(1.0f, dt * 4.0f)));
  }
}

void TitleCameraMover::Hide() {
  ShowAnchors(false);
  ShowToast(false);
}

void TitleCameraMover::Restore() {
  ShowAnchors(true);
  ShowToast(true);
}

void TitleCameraMover::MoveTo(eng::GameObject* marker, std::function<void()> onArrive) {
  // A missing marker still runs the callback, otherwise a sequence would keep isDirect_ set and
  // the interface hidden.
  if (!marker) {
    if (onArrive) onArrive();
    return;
  }
  eng::Tweens::Kill(gameObject());
  eng::Tweens::MoveLocal(gameObject(), marker->transform().localPosition(), kMoveTime)->OnComplete(std::move(onArrive));
}

void TitleCameraMover::GameStartSetting() {
  FindMarkers();
  if (titleCamPos) {
    transform().SetLocalPosition(titleCamPos->transform().localPosition());
    // The title flight is the one that turns the rig; MoveTo changes the position alone and relies
    // on the rotation this flight ends with.
    transform().SetLocalRotation(titleCamPos->transform().localRotation());
  }
  StartCoroutine(TitleToMap());
}

eng::Routine TitleCameraMover::TitleToMap() {
  isDirect_ = true;
  if (ingameCamPos) {
    eng::Tweens::Kill(gameObject());
    eng::Tweens::MoveLocal(gameObject(), ingameCamPos->transform().localPosition(), kTitleMoveTime)
        ->SetEase(eng::Ease::InOutSine);
    eng::Tweens::Rotate(gameObject(), ingameCamPos->transform().localEulerAngles(), kTitleMoveTime)
        ->SetEase(eng::Ease::InOutSine);
  }
  // The timer and the tween may not finish on the same frame, so isDirect_ is held until the rig
  // has really come to rest.
  co_await eng::WaitForSeconds(kTitleMoveTime);
  while (eng::Tweens::IsTweening(gameObject())) co_await eng::NextFrame();
  isDirect_ = false;
}

void TitleCameraMover::GetPyramidUpgradeDirect() {
  FindMarkers();
  StartCoroutine(PyramidSequence());
}

eng::Routine TitleCameraMover::PyramidSequence() {
  Hide();
  isDirect_ = true;
  co_await eng::WaitForSeconds(1.0f);
  // The model change is handed to the effect as a callback, or made directly when there is no
  // FxManager.
  MoveTo(pyramidZoomPos, [this] {
    if (FxManager::Instance)
      FxManager::Instance->GetPyramidUpgradeFx(PyramidModelSetting);
    else
      PyramidModelSetting();
  });
  // Counted from the start of the flight, not from its arrival: 0.5 seconds go to the move and 6.5
  // are spent at the pyramid.
  co_await eng::WaitForSeconds(7.0f);
  MoveTo(ingameCamPos, [this] {
    isDirect_ = false;
    Restore();
  });
}

void TitleCameraMover::CoroutineTutankhamenBuildDirect() {
  FindMarkers();
  // The marker is passed by value, so FindMarkers has to come first; a later lookup would not
  // reach the running coroutine.
  StartCoroutine(BuildSequence(tutankhamenZoomPos));
}
void TitleCameraMover::CoroutineLuxorBuildDirect() {
  FindMarkers();
  StartCoroutine(BuildSequence(luxorZoomPos));
}

// The toast goes at once and the anchors after 3 seconds. The flight out starts at 4 seconds, the
// flight back at 9, and the interface returns at about 9.5.
eng::Routine TitleCameraMover::BuildSequence(eng::GameObject* marker) {
  ShowToast(false);
  isDirect_ = true;
  co_await eng::WaitForSeconds(3.0f);
  Hide();
  co_await eng::WaitForSeconds(1.0f);
  MoveTo(marker, nullptr);
  co_await eng::WaitForSeconds(5.0f);
  MoveTo(ingameCamPos, [this] {
    isDirect_ = false;
    Restore();
  });
}

// The flags and the target are set before the coroutine starts, as Advance needs all three to
// follow the animal.
void TitleCameraMover::GetAnimalDirect(eng::GameObject* target) {
  FindMarkers();
  if (FxManager::Instance) FxManager::Instance->TurnOnOffGodRay(true);
  Hide();
  AudioManager::GetSharedInstance()->PlaySimpleSound("Sounds/sfx/sfx_gacha", 0.8f);
  isDirect_ = true;
  isAnimalDirect_ = true;
  animalTarget = target;
  StartCoroutine(AnimalSequence());
}

eng::Routine TitleCameraMover::AnimalSequence() {
  co_await eng::WaitForSeconds(5.0f);
  // Clearing isDirect_ first stops Advance from pulling the rig against the return tween.
  // isAnimalDirect_ stays set until arrival, so TouchManager still sees a camera sequence and
  // ignores touches on the way back.
  isDirect_ = false;
  MoveTo(ingameCamPos, [this] {
    isAnimalDirect_ = false;
    animalTarget = nullptr;
    if (FxManager::Instance) FxManager::Instance->TurnOnOffGodRay(false);
    Restore();
    // The ticket offer waits half a second after the interface is back, and its Instance is looked
    // up again then because it may have gone in the meantime.
    TicketPackageUIController* offer = TicketPackageUIController::Instance;
    if (offer && (offer->isAdsCount || offer->isAllTicketConsume))
      eng::Tweens::DelayedCall(
          0.5f,
          [] {
            if (TicketPackageUIController::Instance) TicketPackageUIController::Instance->OpenUI(0.0f);
          },
          false, gameObject());
  });
}
