/*
 * Looks up a slot's widgets once, at construction, and keeps them as plain pointers that hold good
 * only while the layout objects under root exist.
 */
#include "ui/PigeonList.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/PanelParts.h"

using namespace panel_parts;

namespace {
constexpr const char* kLayout = "Pigeon";
}

PigeonList::PigeonList(eng::GameObject* r, int index) : pigeonIndex(index), root(r) {
  lockObject = Part(root, kLayout, "Lock");
  unlockObject = Part(root, kLayout, "Unlock");
  sendButton = At<eng::Button>(unlockObject, kLayout, "Button_Send");
  receiveButton = At<eng::Button>(unlockObject, kLayout, "Button_Receive");
  cooltime = Part(unlockObject, kLayout, "Cooltime");
  nameText = At<eng::Text>(unlockObject, kLayout, "NameText (TMP)");
  cooltimeText = At<eng::Text>(unlockObject, kLayout, "Cooltime/Text (TMP)");
  amountText = At<eng::Text>(unlockObject, kLayout, "AmountText (TMP)");
  rewardImage = At<eng::Image>(unlockObject, kLayout, "RewardImage");
  // The label hangs under the lock object, so it is searched for only if that was found; otherwise
  // lockText stays null.
  if (lockObject)
    if (eng::GameObject* t = lockObject->FindChild("Text")) lockText = t->GetComponent<eng::Text>();
}
