/*
 * Turns a layout document into a tree of game objects. The text is loaded and parsed, then
 * BuildNode places an object, attaches its components through Apply and recurses into the child
 * nodes. Missing attributes keep the component's own default or a fixed one, and malformed vectors
 * and colours fall back the same way, so they do not stop the build. Two process-wide hooks bind
 * text keys and button attributes while the tree is being made, so they have to be installed
 * before building.
 */
#include "engine/ui/UILayout.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <glm/glm.hpp>
#include <pugixml.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FontAsset.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimator.h"

namespace eng {

namespace {

// A function-local static is made on first use, so a hook can be installed during static
// initialisation of another file without depending on the order.
UILayout::TextKeyHook& Hook() {
  static UILayout::TextKeyHook hook;
  return hook;
}
UILayout::ButtonHook& ButtonHookSlot() {
  static UILayout::ButtonHook hook;
  return hook;
}

// Both numbers must parse or the whole fallback is used: "10" alone does not become (10, 0).
// Spaces are accepted after the comma but not before it.
glm::vec2 Vec2(const pugi::xml_attribute& a, glm::vec2 fallback) {
  if (!a) return fallback;
  float x = 0, y = 0;
  if (std::sscanf(a.as_string(), "%f,%f", &x, &y) == 2) return {x, y};
  return fallback;
}

glm::vec4 Vec4(const pugi::xml_attribute& a, glm::vec4 fallback) {
  if (!a) return fallback;
  glm::vec4 v;
  if (std::sscanf(a.as_string(), "%f,%f,%f,%f", &v.x, &v.y, &v.z, &v.w) == 4) return v;
  return fallback;
}

glm::vec4 Color(const pugi::xml_attribute& a, glm::vec4 fallback) {
  if (!a) return fallback;
  float c[4];
  if (UILayout::ParseColor(a.as_string(), c)) return {c[0], c[1], c[2], c[3]};
  return fallback;
}

void Apply(GameObject* go, const pugi::xml_node& n);

GameObject* BuildNode(const pugi::xml_node& n, GameObject* parent) {
  GameObject* go = GameObject::Create(n.attribute("name").as_string("Node"), parent);
  auto* rt = go->AddComponent<RectTransform>();
  // The anchor attribute sets both corners and the specific ones override it. An anchor of 0.5,0.5
  // with anchorMax 1,0.5 gives corners (0.5, 0.5) and (1, 0.5).
  rt->anchorMin = Vec2(n.attribute("anchorMin"), Vec2(n.attribute("anchor"), rt->anchorMin));
  rt->anchorMax = Vec2(n.attribute("anchorMax"), Vec2(n.attribute("anchor"), rt->anchorMax));
  rt->pivot = Vec2(n.attribute("pivot"), rt->pivot);
  rt->sizeDelta = Vec2(n.attribute("size"), rt->sizeDelta);
  rt->SetAnchoredPosition(Vec2(n.attribute("pos"), glm::vec2(0.0f)));
  // Stretch follows size and position, so whatever it sets replaces what they gave.
  if (auto s = n.attribute("stretch")) rt->Stretch(Vec4(s, glm::vec4(0.0f)));
  if (auto s = n.attribute("scale")) go->transform().SetLocalScale(glm::vec3(s.as_float(1.0f)));
  Apply(go, n);
  for (pugi::xml_node c : n.children("node")) BuildNode(c, go);
  // Scroll views name their content by path once the children exist.
  if (auto sn = n.child("scroll")) {
    // No null check is needed: Apply added the ScrollRect under the same condition, that the node
    // has a scroll element.
    auto* sr = go->GetComponent<ScrollRect>();
    if (GameObject* content = go->FindChild(sn.attribute("content").as_string("Content")))
      sr->content = content->GetComponent<RectTransform>();
    if (auto vp = sn.attribute("viewport"))
      if (GameObject* v = go->FindChild(vp.as_string())) sr->viewport = v->GetComponent<RectTransform>();
  }
  // Switched off last, so the subtree is built and its scroll view wired before this object
  // becomes inactive.
  if (n.attribute("active") && !n.attribute("active").as_bool(true)) go->SetActive(false);
  return go;
}

// Adds the components in a fixed order, whatever the order in the document. Only the first child
// element of a kind is read, so a second image element on one node has no effect.
void Apply(GameObject* go, const pugi::xml_node& n) {
  if (auto c = n.child("canvas")) {
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = std::string(c.attribute("mode").as_string("overlay")) == "world"
                             ? Canvas::RenderMode::WorldSpace
                             : Canvas::RenderMode::ScreenSpaceOverlay;
    canvas->referenceResolution = Vec2(c.attribute("reference"), canvas->referenceResolution);
    canvas->matchWidthOrHeight = c.attribute("match").as_float(canvas->matchWidthOrHeight);
    canvas->sortingOrder = c.attribute("sortingOrder").as_int(0);
    canvas->worldSize = Vec2(c.attribute("worldSize"), canvas->worldSize);
  }
  if (auto g = n.child("canvasGroup")) {
    auto* cg = go->AddComponent<CanvasGroup>();
    cg->alpha = g.attribute("alpha").as_float(1.0f);
    cg->interactable = g.attribute("interactable").as_bool(true);
    cg->blocksRaycasts = g.attribute("blocksRaycasts").as_bool(true);
  }
  if (auto i = n.child("image")) {
    auto* img = go->AddComponent<Image>();
    img->sprite = i.attribute("sprite").as_string();
    img->color = Color(i.attribute("color"), img->color);
    // The plain colour is the bottom of the gradient and this is the top. An unreadable value
    // falls back to the plain colour, which gives a flat fill.
    if (auto top = i.attribute("top")) {
      img->useGradient = true;
      img->gradientTop = Color(top, img->color);
    }
    img->cornerRadius = i.attribute("radius").as_float(0.0f);
    img->borderWidth = i.attribute("border").as_float(0.0f);
    img->borderColor = Color(i.attribute("borderColor"), img->borderColor);
    img->shadowSize = i.attribute("shadow").as_float(0.0f);
    img->shadowColor = Color(i.attribute("shadowColor"), img->shadowColor);
    img->raycastTarget = i.attribute("raycast").as_bool(true);
    img->preserveAspect = i.attribute("preserveAspect").as_bool(false);
    if (auto sl = i.attribute("slice")) {
      img->type = Image::Type::Sliced;
      img->spriteBorder = Vec4(sl, glm::vec4(0.0f));
    }
    // Read after slice, so a node with both attributes ends up Filled, though it keeps the sprite
    // border.
    if (auto f = i.attribute("fill")) {
      img->type = Image::Type::Filled;
      img->fillAmount = f.as_float(1.0f);
      img->fillMethod = std::string(i.attribute("fillMethod").as_string("horizontal")) == "vertical"
                            ? Image::FillMethod::Vertical
                            : Image::FillMethod::Horizontal;
    }
  }
  if (auto t = n.child("text")) {
    auto* txt = go->AddComponent<Text>();
    txt->SetText(t.attribute("value").as_string());
    if (auto f = t.attribute("font")) txt->SetFont(FontAsset::Get(f.as_string()));
    txt->fontSize = t.attribute("size").as_float(txt->fontSize);
    txt->minFontSize = t.attribute("minSize").as_float(txt->minFontSize);
    txt->color = Color(t.attribute("color"), txt->color);
    txt->outlineWidth = t.attribute("outline").as_float(0.0f);
    txt->outlineColor = Color(t.attribute("outlineColor"), txt->outlineColor);
    txt->wrap = t.attribute("wrap").as_bool(true);
    txt->bestFit = t.attribute("bestFit").as_bool(true);
    txt->lineSpacing = t.attribute("lineSpacing").as_float(txt->lineSpacing);
    txt->raycastTarget = t.attribute("raycast").as_bool(false);
    std::string align = t.attribute("align").as_string("center");
    txt->hAlign = align == "left" ? Text::HAlign::Left : align == "right" ? Text::HAlign::Right : Text::HAlign::Center;
    std::string valign = t.attribute("valign").as_string("middle");
    txt->vAlign = valign == "top"      ? Text::VAlign::Top
                  : valign == "bottom" ? Text::VAlign::Bottom
                                       : Text::VAlign::Middle;
    std::string key = t.attribute("key").as_string();
    // Runs after the text's own attributes are applied, so the hook sees the font, size and
    // outline from the layout and can override them.
    if (!key.empty() && Hook()) Hook()(*txt, key, t.attribute("localOutline").as_bool(false));
  }
  if (auto b = n.child("button")) {
    auto* btn = go->AddComponent<Button>();
    btn->interactable = b.attribute("interactable").as_bool(true);
    if (ButtonHookSlot()) {
      UILayout::Attributes attrs;
      for (pugi::xml_attribute a : b.attributes()) attrs[a.name()] = a.value();
      // The image and text of this same node exist by now, but its child nodes do not, so the hook
      // cannot reach a label placed in a child.
      ButtonHookSlot()(*btn, attrs);
    }
  }
  if (auto s = n.child("scroll")) {
    auto* sr = go->AddComponent<ScrollRect>();
    sr->horizontal = s.attribute("horizontal").as_bool(false);
    sr->vertical = s.attribute("vertical").as_bool(true);
  }
  if (n.child("animator")) go->AddComponent<UIAnimator>();
}

}  // namespace

// Seven characters mean no alpha: "#FF8000" fills three values and alpha stays 255, giving about
// 1, 0.502, 0, 1. The output is written only after every pair has parsed, so a failure leaves the
// caller's array untouched.
bool UILayout::ParseColor(std::string_view s, float out[4]) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
    std::string part(s.substr(1 + i * 2, 2));
    char* end = nullptr;
    v[i] = static_cast<unsigned>(std::strtoul(part.c_str(), &end, 16));
    // The parse stops at the first character that is not a hex digit, so a pair such as "4G"
    // leaves end short of the terminator and is rejected.
    if (!end || *end) return false;
  }
  for (int i = 0; i < 4; ++i) out[i] = v[i] / 255.0f;
  return true;
}

// An empty function removes the hook, since it is tested before the call. Objects already built
// are not visited again.
void UILayout::SetTextKeyHook(TextKeyHook hook) { Hook() = std::move(hook); }
void UILayout::SetButtonHook(ButtonHook hook) { ButtonHookSlot() = std::move(hook); }

GameObject* UILayout::BuildFromString(std::string_view xml, GameObject* parent) {
  pugi::xml_document doc;
  pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
  if (!r) {
    Log::Error(std::string("interface layout: ") + r.description() + " at offset " + std::to_string(r.offset));
    return nullptr;
  }
  // Only the first node under the layout element becomes the root; further nodes beside it are
  // ignored.
  pugi::xml_node root = doc.child("layout").child("node");
  if (!root) {
    Log::Error("interface layout: no <layout><node> found");
    return nullptr;
  }
  return BuildNode(root, parent);
}

GameObject* UILayout::Build(std::string_view name, GameObject* parent) {
  std::string path = "UI/" + std::string(name);
  auto text = Resources::LoadText(path);
  if (!text) {
    Log::Error("interface layout missing: " + path);
    return nullptr;
  }
  return BuildFromString(*text, parent);
}

}  // namespace eng
