#pragma once
// The screenshot window: the world without the interface, two photo filters, a capture with a
// camera flash and the shutter, a preview, and sharing. On the desktop, sharing writes the
// picture as PNG into the player's pictures folder ($XDG_PICTURES_DIR/Sandreach, else
// ~/Pictures/Sandreach), opens that folder and says where the picture went. While the window is
// open, taps on the world do nothing (other parts read IsCapture()).
#include <string>
#include <vector>

#include "ui/PanelController.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

// The two post-processing steps of the main camera; each pushes its strength into the frame's
// colour filter while enabled.
class Post_GrayScale final : public eng::Behaviour {
 public:
  float _gray = 1.0f;
  void LateUpdate() override;
};
class Post_Sepia final : public eng::Behaviour {
 public:
  float _sepia = 1.0f;
  void LateUpdate() override;
};

class CaptureUIController final : public PanelController {
 public:
  static inline CaptureUIController* Instance = nullptr;
  // The window, built from the layout "UI/Capture" on first use.
  static CaptureUIController* Create();

  bool GetIsCapture() const { return isCapture; }
  bool isCapture = false;
  // Screenshot mode as the touch router reads it (off without the controller).
  static bool IsCapture() { return Instance && Instance->isCapture; }

  eng::Button* closeButton = nullptr;
  eng::Button* captureButton = nullptr;
  eng::Button* shareButton = nullptr;
  eng::Button* originalButton = nullptr;
  eng::Button* grayScaleButton = nullptr;
  eng::Button* sepiaButton = nullptr;
  eng::GameObject* originalOn = nullptr;
  eng::GameObject* grayScaleOn = nullptr;
  eng::GameObject* sepiaOn = nullptr;
  eng::GameObject* filterPanel = nullptr;
  eng::GameObject* flash = nullptr;
  eng::Image* previewImage = nullptr;
  eng::GameObject* preview = nullptr;
  eng::Text* savedText = nullptr;
  // Where the shared picture goes, replaced each time (beside the settings file).
  std::string screenShotPath;
  // The folder the desktop share copies into (empty: none could be found).
  static std::string PicturesFolder();

  void OpenUI();
  void CloseUI();
  void TakeScreenShot();
  void Share();
  void SelectFilter(int which);  // 0 none, 1 gray scale, 2 sepia
  void BackButtonEvent();

  // The picture last shared on the desktop (empty before any).
  const std::string& lastSharedPath() const { return lastShared_; }

  void Awake() override;
  void OnDestroy() override;

 protected:
  bool OnEngineCreate() override;

 private:
  Post_GrayScale* gray_ = nullptr;
  Post_Sepia* sepia_ = nullptr;
  std::string lastShared_;
  bool backRegistered_ = false;
};
