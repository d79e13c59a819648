#include "ui/LoadingOverlayView.h"

#include "engine/GameObject.h"
#include "engine/Weak.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/LocalizationTextSetting.h"

namespace {

using eng::Graphic;

// Reference pixels of a 1280 x 720 canvas.
constexpr glm::vec2 kPlateSize{340.0f, 84.0f};
constexpr float kPlateRadius = 42.0f;
constexpr float kTextSize = 34.0f;

// The controller speaks in the English word followed by its dots ("LOADING.."); the line shows
// the language's word with the same dots, and follows a language change while it is up.
void ShowLoading(LocalizationTextSetting* s, const std::string& value) {
  size_t stem = value.find_last_not_of('.');
  std::string dots = value.substr(stem == std::string::npos ? 0 : stem + 1);
  s->ChangeAction([s, value, dots] {
    eng::Text* t = s->text();
    if (!t) return;
    auto* m = LocalizationParsingManager::instance();
    auto word = m ? m->LocalizationText("Loading_txt") : std::nullopt;
    t->SetText(word ? *word + dots : value);
    if (m) m->ChangeFont(t, s->isOutline);
  });
}

}  // namespace

LoadingOverlayView LoadingOverlayView::Create() {
  auto* root = eng::GameObject::Create("LoadingCanvas");
  root->AddComponent<eng::RectTransform>();
  auto* canvas = root->AddComponent<eng::Canvas>();
  canvas->sortingOrder = kSortingOrder;
  eng::GameObject::DontDestroyOnLoad(root);

  // The veil catches every touch so nothing underneath reacts while we wait.
  auto* veil = eng::GameObject::Create("Dim", root);
  // A little past the edges, so no soft edge shows along the screen border.
  veil->AddComponent<eng::RectTransform>()->Stretch({-8.0f, -8.0f, -8.0f, -8.0f});
  auto* dim = veil->AddComponent<eng::Image>();
  dim->color = Graphic::Rgba(12, 6, 14, 150);

  auto* plate = eng::GameObject::Create("Plate", root);
  auto* prt = plate->AddComponent<eng::RectTransform>();
  prt->sizeDelta = kPlateSize;
  auto* pimg = plate->AddComponent<eng::Image>();
  pimg->color = Graphic::Rgba(36, 16, 30, 230);
  pimg->useGradient = true;
  pimg->gradientTop = Graphic::Rgba(74, 34, 52, 230);
  pimg->cornerRadius = kPlateRadius;
  pimg->borderWidth = 2.0f;
  pimg->borderColor = Graphic::Rgba(248, 200, 104, 200);
  pimg->shadowSize = 10.0f;
  pimg->raycastTarget = false;

  auto* label = eng::GameObject::Create("LoadingText", plate);
  label->AddComponent<eng::RectTransform>()->Stretch({24.0f, 6.0f, 24.0f, 6.0f});
  auto* text = label->AddComponent<eng::Text>();
  text->SetText("LOADING");
  text->fontSize = kTextSize;
  text->minFontSize = 16.0f;
  text->wrap = false;
  text->color = Graphic::Rgba(255, 226, 150);
  text->outlineWidth = 2.0f;
  text->outlineColor = Graphic::Rgba(26, 10, 20);
  text->raycastTarget = false;
  auto* setting = label->AddComponent<LocalizationTextSetting>();

  canvas->SetEnabled(false);

  LoadingOverlayView view;
  view.root = root;
  view.canvas_ = canvas;
  view.text_ = setting;
  return view;
}

void LoadingOverlayView::SetCanvasEnabled(bool on) const {
  if (eng::Canvas* c = canvas_.Get()) c->SetEnabled(on);
}

void LoadingOverlayView::SetLoadingText(const std::string& value) const {
  if (LocalizationTextSetting* s = text_.Get()) ShowLoading(s, value);
}
