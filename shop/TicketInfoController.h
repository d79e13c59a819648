#pragma once
// The advert-ticket badge every advert button carries: "x" and the ticket count while the player
// holds tickets and the button offers its advert, hidden otherwise.
namespace eng {
class GameObject;
class Text;
}  // namespace eng

class TicketInfoController {
 public:
  static void GetTicketInfo(bool isShow, eng::GameObject* ticketInfo, eng::Text* ticketText);
};
