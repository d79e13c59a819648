/*
 * Runs the photo mode: opening hides the game's interface, the player picks a filter and captures,
 * and the result can then be shared. Capturing is asynchronous: TakeScreenShot only requests the
 * picture, and its callback stores it under a fixed name that both the preview image and Share
 * read. The filter strengths live in the application rather than in the panel, so closing and
 * destroying must reset them. The back button handler is held from OpenUI to CloseUI, with
 * backRegistered_ keeping the two calls paired.
 */
#include "ui/CaptureUIController.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/DateTime.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screenshot.h"
#include "engine/Settings.h"
#include "engine/Tweens.h"
#include "engine/Url.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RuntimePictures.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "quests/QuestController.h"
#include "ui/AndroidBackButtonManager.h"
#include "ui/AudioManager.h"
#include "ui/IngameAnchorUIController.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/PanelParts.h"
#include "ui/ToastPopupUIController.h"

namespace fs = std::filesystem;

using namespace panel_parts;

namespace {

constexpr const char* kLayout = "Capture";
constexpr const char* kPictureName = "capture";

// The interface the photo leaves out: the HUD and the floating figures over the map.
void ShowGameInterface(bool on) {
  // Only the Canvas component is switched, so the objects themselves stay active; one that does
  // not exist is skipped.
  for (const char* name : {"IngameCanvas", "FxCanvas"})
    if (eng::GameObject* g = eng::GameObject::Find(name, true))
      if (auto* canvas = g->GetComponent<eng::Canvas>()) canvas->SetEnabled(on);
}

void Show(eng::Button* b, bool on) {
  // The qualified name is needed: inside this namespace the button version hides the one that
  // takes a GameObject.
  if (b) panel_parts::Show(b->gameObject(), on);
}

// One channel of the frame's colour filter.
void SetFilter(int channel, float strength) {
  eng::Application* app = eng::Application::Current();
  if (!app) return;
  // The application takes both strengths together, so the other one is read and handed back
  // unchanged: from (1, 0), setting channel 1 to 1 gives (1, 1).
  glm::vec2 f = app->colourFilter();
  f[channel] = strength;
  app->SetColourFilter(f.x, f.y);
}

// The user's pictures folder as the desktop names it: $XDG_PICTURES_DIR, else the entry in
// ~/.config/user-dirs.dirs, else ~/Pictures.
fs::path UserPictures() {
  if (const char* x = std::getenv("XDG_PICTURES_DIR"); x && *x) return x;
  const char* home = std::getenv("HOME");
  // Without a home folder there is nothing to build on, and the empty path tells PicturesFolder
  // so.
  if (!home || !*home) return {};
  std::ifstream dirs(fs::path(home) / ".config" / "user-dirs.dirs");
  for (std::string line; std::getline(dirs, line);) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    // The key must open the line, which skips commented entries; an empty line also stops at this
    // first test, so back() is not reached on it.
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    std::string v = line.substr(key.size(), line.size() - key.size() - 1);
    // The five characters of "$HOME" are swapped for the real folder: with HOME=/home/me,
    // "$HOME/Photos" becomes "/home/me/Photos". The next test accepts absolute paths only, so any
    // other value leaves the search running towards the default.
    if (v.rfind("$HOME", 0) == 0) v = std::string(home) + v.substr(5);
    if (!v.empty() && v[0] == '/') return v;
  }
  return fs::path(home) / "Pictures";
}

}  // namespace

void Post_GrayScale::LateUpdate() { SetFilter(0, _gray); }
void Post_Sepia::LateUpdate() { SetFilter(1, _sepia); }

std::string CaptureUIController::PicturesFolder() {
  const fs::path base = UserPictures();
  // An empty base has to stay empty: joined with the subfolder it would become a path relative to
  // the working directory, and Share takes empty to mean that no copy is made.
  return base.empty() ? std::string() : (base / "Sandreach").string();
}

CaptureUIController* CaptureUIController::Create() {
  // A live window is reused; otherwise a new one is built, and OnEngineCreate, not this function,
  // fills Instance.
  if (Instance && Instance->IsAlive()) return Instance;
  eng::GameObject* root = eng::UILayout::Build("Capture");
  if (!root) return nullptr;
  eng::GameObject* panel = root->FindChild("CaptureUI");
  if (!panel) {
    eng::Log::Error("the Capture layout has no CaptureUI");
    return nullptr;
  }
  panel->AddComponent<CaptureUIController>();
  return Instance;
}

bool CaptureUIController::OnEngineCreate() {
  // Answers false while another controller is alive, which leaves Instance with the first one; a
  // dead one is replaced.
  if (Instance && Instance != this && Instance->IsAlive()) return false;
  Instance = this;
  return true;
}

void CaptureUIController::OnDestroy() {
  if (backRegistered_)
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &CaptureUIController::BackButtonEvent));
  // The strengths are stored in the application and would go on colouring the game after the panel
  // is gone.
  if (eng::Application* app = eng::Application::Current()) app->SetColourFilter(0.0f, 0.0f);
  eng::RuntimePictures::Remove(kPictureName);
  // A copy that never became the Instance must not clear the pointer to the live one.
  if (Instance == this) Instance = nullptr;
}

void CaptureUIController::Awake() {
  PanelController::Awake();
  eng::GameObject* root = gameObject();
  closeButton = At<eng::Button>(root, kLayout, "TopBar/CloseButton");
  captureButton = At<eng::Button>(root, kLayout, "CaptureButton");
  shareButton = At<eng::Button>(root, kLayout, "Preview/ShareButton");
  filterPanel = Part(root, kLayout, "FilterPanel");
  originalButton = At<eng::Button>(root, kLayout, "FilterPanel/OriginalButton");
  grayScaleButton = At<eng::Button>(root, kLayout, "FilterPanel/GrayButton");
  sepiaButton = At<eng::Button>(root, kLayout, "FilterPanel/SepiaButton");
  originalOn = Part(root, kLayout, "FilterPanel/OriginalButton/On");
  grayScaleOn = Part(root, kLayout, "FilterPanel/GrayButton/On");
  sepiaOn = Part(root, kLayout, "FilterPanel/SepiaButton/On");
  flash = Part(root, kLayout, "Flash");
  preview = Part(root, kLayout, "Preview");
  previewImage = At<eng::Image>(root, kLayout, "Preview/Picture");
  savedText = At<eng::Text>(root, kLayout, "Preview/SavedText");
  // The image refers to the picture by name, so each capture replaces the content under that name
  // without touching the sprite again.
  if (previewImage) previewImage->sprite = std::string(eng::RuntimePictures::kPrefix) + kPictureName;

  gray_ = gameObject()->AddComponent<Post_GrayScale>();
  sepia_ = gameObject()->AddComponent<Post_Sepia>();
  // Both steps start disabled, because an enabled one writes its strength of 1 in every
  // LateUpdate.
  gray_->SetEnabled(false);
  sepia_->SetEnabled(false);
  // An empty settings path has no parent folder to use, so the file name alone is taken, relative
  // to the working directory.
  const std::string& settings = eng::GetSettings().Path();
  screenShotPath =
      settings.empty() ? std::string("ScreenShot.png") : (fs::path(settings).parent_path() / "ScreenShot.png").string();

  if (closeButton) closeButton->onClick.AddListener([this] { CloseUI(); });
  if (captureButton)
    captureButton->onClick.AddListener([this] {
      // The flash, the picture, the daily capture quest and the shutter.
      if (flash) {
        Show(flash, true);
        if (auto* cg = flash->GetComponent<eng::CanvasGroup>()) {
          // The previous fade ended at 0, so the alpha goes back to full before the next one
          // starts. The fade runs in real time and does not depend on the game's time scale.
          cg->SetAlpha(1.0f);
          eng::Tweens::Fade(cg, flash, 0.0f, 0.45f)->SetRealtime(true);
        }
      }
      TakeScreenShot();
      if (QuestController::Instance) QuestController::Instance->CheckClear(QuestType::Daily_Capture);
      AudioManager::GetSharedInstance()->PlaySimpleSound("Sounds/sfx/sfx_shutter");
    });
  if (shareButton) shareButton->onClick.AddListener([this] { Share(); });
  if (originalButton) originalButton->onClick.AddListener([this] { SelectFilter(0); });
  if (grayScaleButton) grayScaleButton->onClick.AddListener([this] { SelectFilter(1); });
  if (sepiaButton) sepiaButton->onClick.AddListener([this] { SelectFilter(2); });
  if (canvasGroup) canvasGroup->SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

void CaptureUIController::SelectFilter(int which) {
  // Enabling a step does not write its strength here; its next LateUpdate does. Going from 1 to 2
  // disables gray scale, zeroes channel 0 below and leaves channel 1 to Post_Sepia.
  if (gray_) gray_->SetEnabled(which == 1);
  if (sepia_) sepia_->SetEnabled(which == 2);
  // A step switched off leaves the frame at once (its LateUpdate no longer runs).
  if (which != 1) SetFilter(0, 0.0f);
  if (which != 2) SetFilter(1, 0.0f);
  Show(originalOn, which == 0);
  Show(grayScaleOn, which == 1);
  Show(sepiaOn, which == 2);
}

void CaptureUIController::OpenUI() {
  SetOnPanel(true);
  isCapture = true;
  if (IngameAnchorUIController::Instance) IngameAnchorUIController::Instance->ShowAll(false);
  if (ToastPopupUIController::Instance) ToastPopupUIController::Instance->ShowToastPopup(false);
  ShowGameInterface(false);
  // Puts back the state before a capture: the callback in TakeScreenShot hides the capture button
  // and filters and may leave the preview and share button showing.
  Show(captureButton, true);
  Show(shareButton, false);
  Show(filterPanel, true);
  Show(preview, false);
  if (savedText) savedText->SetText("");
  if (flash) {
    if (auto* cg = flash->GetComponent<eng::CanvasGroup>()) cg->SetAlpha(0.0f);
    Show(flash, false);
  }
  SelectFilter(0);
  // A second OpenUI without a close in between must not register the handler twice.
  if (!backRegistered_) {
    backRegistered_ = true;
    AndroidBackButtonManager::GetSharedInstance()->SetBackButtonEvent(
        BackButtonCallback::Of(this, &CaptureUIController::BackButtonEvent));
  }
}

void CaptureUIController::CloseUI() {
  ClosePanel();
  isCapture = false;
  if (IngameAnchorUIController::Instance) IngameAnchorUIController::Instance->ShowAll(true);
  if (ToastPopupUIController::Instance) ToastPopupUIController::Instance->ShowToastPopup(true);
  ShowGameInterface(true);
  // Without this the chosen filter would stay on the game's own picture.
  SelectFilter(0);
  if (backRegistered_) {
    backRegistered_ = false;
    AndroidBackButtonManager::GetSharedInstance()->RemoveBackButtonEvent(
        BackButtonCallback::Of(this, &CaptureUIController::BackButtonEvent));
  }
}

void CaptureUIController::BackButtonEvent() {
  // With the flag cleared first, CloseUI skips its own removal of a handler that is already gone.
  backRegistered_ = false;  // the manager has taken the handler off
  CloseUI();
}

void CaptureUIController::TakeScreenShot() {
  eng::Application* app = eng::Application::Current();
  if (!app) return;
  // The answer comes with a later frame, when the controller may have been destroyed; the weak
  // handle then gives null and the callback does nothing.
  eng::Weak<CaptureUIController> self(this);
  // The world of the next frame (filtered, without the interface) into the one picture buffer.
  app->RequestWorldPicture([self](const std::vector<uint8_t>* rgba, int w, int h) {
    CaptureUIController* c = self.Get();
    if (!c) return;
    if (rgba) {
      eng::RuntimePictures::Set(kPictureName, *rgba, w, h);
    } else {
      eng::Log::Warning("capture: no picture of the world could be read");
    }
    // Preview and share button appear only when pixels arrived, so Share is not offered for a
    // failed read.
    Show(c->preview, rgba != nullptr);
    Show(c->captureButton, false);
    Show(c->shareButton, rgba != nullptr);
    Show(c->filterPanel, false);
    // The filter is dropped here and not at the request, because the picture has to be drawn with
    // it still on.
    c->SelectFilter(0);
  });
}

void CaptureUIController::Share() {
  const eng::RuntimePictures::Picture* picture = eng::RuntimePictures::Get(kPictureName);
  if (!picture || picture->rgba.empty()) return;
  // The fixed file is written first, and a failure here ends the share. A failure of the named
  // copy further down is only logged.
  if (!eng::Screenshot::WritePng(screenShotPath, picture->rgba, picture->width, picture->height)) {
    eng::Log::Warning("capture: the picture could not be written to " + screenShotPath);
    return;
  }
  // The desktop's share: a copy named by the time into the pictures folder, which is then shown.
  const std::string folder = PicturesFolder();
  std::string shownKey = "Capture_saved";
  // Starts as the fixed file and changes to the copy only once that is written, so the message
  // names a file that exists.
  std::string where = screenShotPath;
  if (!folder.empty()) {
    // The offset is looked up for the current UTC moment and added to it, so the file name carries
    // local time.
    const DateTime now(eng::GetDevice().UtcNowTicks() +
                       eng::GetDevice().UtcOffsetTicks(eng::GetDevice().UtcNowTicks()));
    const fs::path file = fs::path(folder) / ("Sandreach-" + now.Format("yyyyMMdd-HHmmss") + ".png");
    if (eng::Screenshot::WritePng(file.string(), picture->rgba, picture->width, picture->height)) {
      lastShared_ = where = file.string();
      eng::Log::Info("capture: picture saved to " + where);
      eng::Url::OpenFolder(folder);
    } else {
      eng::Log::Warning("capture: the picture could not be written to " + file.string());
    }
  }
  if (savedText)
    if (auto* loc = savedText->gameObject()->GetComponent<LocalizationTextSetting>()) {
      // The key has to change first: the star to be replaced by the path stands in the text which
      // that key brings.
      loc->ChangeKey(shownKey);
      static const std::string kStar = "*";
      loc->ReplaceLocalizationText(kStar, where);
    }
}
