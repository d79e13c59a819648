/*
 * Switches a villager between poses by setting one animator flag and the matching prop. The public
 * pose methods all go through Show, which clears the previous pose first, so poses can follow each
 * other in any order.
 */
#include "world/AnimationPartsController.h"

#include "engine/GameObject.h"
#include "engine/render/FigureAnimator.h"
#include "world/PeopleMoveController.h"

void AnimationPartsController::FindParts() {
  eng::GameObject& g = *gameObject();
  // Fields that are already set are kept, so a second call just fills the gaps.
  if (!anim) anim = g.GetComponent<eng::FigureAnimator>();
  if (!moveCont) moveCont = g.GetComponent<PeopleMoveController>();
  if (!hammer) hammer = g.FindChild("Body/Hammer");
  if (!pick) pick = g.FindChild("Body/Pick");
  if (!pot) pot = g.FindChild("Body/Pot");
  if (!hand) hand = g.FindChild("Body/Arm_R/Hand");
  if (!potPart) potPart = g.FindChild("Body/Pot/Part");
}

void AnimationPartsController::Show(const char* flag, eng::GameObject* prop) {
  if (anim) {
    for (const char* f : {"isWalk", "isCarrying", "isHammer", "isGathering", "isFarming"}) anim->SetBool(f, false);
    if (flag) anim->SetBool(flag, true);
  }
  // The pot's part follows the pot, though callers name the pot alone. Passing null puts every
  // prop away; the hand isn't touched.
  for (eng::GameObject* p : {hammer, pick, pot, potPart})
    if (p) p->SetActive(p == prop || (p == potPart && prop == pot));
}

void AnimationPartsController::Idle() { Show(nullptr, nullptr); }
void AnimationPartsController::Walk() { Show("isWalk", nullptr); }
void AnimationPartsController::Carrying() { Show("isCarrying", pot); }
void AnimationPartsController::Gathering() { Show("isGathering", nullptr); }
void AnimationPartsController::Farming() { Show("isFarming", pick); }
void AnimationPartsController::Hammer() { Show("isHammer", hammer); }
