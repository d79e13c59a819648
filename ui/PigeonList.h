#pragma once
// One slot of the pigeon window: finds its parts by name under its object ("Lock", "Unlock" and,
// below "Unlock", the send and receive buttons, the countdown, the village name, the reward's
// picture and amount) and keeps its slot number.
namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

class PigeonList {
 public:
  PigeonList(eng::GameObject* root, int index);

  int pigeonIndex = 0;
  eng::GameObject* root = nullptr;
  eng::GameObject* lockObject = nullptr;
  eng::GameObject* unlockObject = nullptr;
  eng::Button* sendButton = nullptr;
  eng::Button* receiveButton = nullptr;
  eng::GameObject* cooltime = nullptr;
  eng::Text* nameText = nullptr;
  eng::Text* cooltimeText = nullptr;
  eng::Text* amountText = nullptr;
  eng::Image* rewardImage = nullptr;
  eng::Text* lockText = nullptr;
};
