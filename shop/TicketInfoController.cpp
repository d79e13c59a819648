/*
 * Sets the badge from the player's current ticket count and keeps no state, so callers must call
 * again whenever the count or isShow changes.
 */
#include "shop/TicketInfoController.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "player/UserData.h"

void TicketInfoController::GetTicketInfo(bool isShow, eng::GameObject* ticketInfo, eng::Text* ticketText) {
  const int tickets = UserData::GetPlayerData().adsTicketNum;
  const bool show = isShow && tickets > 0;
  if (ticketInfo) ticketInfo->SetActive(show);
  if (show && ticketText) {
    const std::string text = "x" + std::to_string(tickets);
    if (ticketText->text() != text) ticketText->SetText(text);
  }
}
