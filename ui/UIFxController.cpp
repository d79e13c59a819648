/*
 * Runs pooled pop-up effects over the game: reward amounts, flying gold, production labels and tap
 * rings. A public call takes an idle effect from its pool, turns the given place into canvas units
 * from the lower-left corner, fills in the parts and switches it on at time zero. From then on
 * Update advances the effect's own clock, Animate derives position, scale and opacity from that
 * clock alone, and Step returns it to the pool when its time is up. Delayed requests wait in a
 * list on the shared clock and then go through the same public calls.
 */
#include "ui/UIFxController.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "ui/AudioManager.h"
#include "ui/IngameUIController.h"

namespace {

// The canvas size that callers' reference positions are given in, and the size assumed while the
// panel has no rect.
constexpr glm::vec2 kReference{1280.0f, 720.0f};

// Fast at first, then slowing: halfway through the time gives 1 - 0.125 = 0.875 of the way. The
// clamp lets callers pass times beyond the end, where the result stays at 1.
float EaseOutCubic(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = 1.0f - t;
  return 1.0f - u * u * u;
}

// The drawing-space point of an object's pivot (pixels of the screen canvases).
glm::vec3 CanvasPoint(eng::GameObject* g) {
  auto* rect = g ? g->GetComponent<eng::RectTransform>() : nullptr;
  // Without a rect the plain transform position is used, and a null object gives the origin.
  if (!rect) return g ? g->transform().position() : glm::vec3(0.0f);
  return glm::vec3(rect->ToCanvasSpace() * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

// Types without a sound of their own give null, which PlaySound takes as silence.
const char* SoundOf(RewardType type) {
  switch (type) {
    case RewardType::Gold: return "Sounds/sfx/sfx_get_gold";
    case RewardType::Solar: return "Sounds/sfx/sfx_get_sun";
    case RewardType::Gem: return "Sounds/sfx/get_gem";
    default: return nullptr;
  }
}

void PlaySound(const char* path) {
  if (path) AudioManager::GetSharedInstance()->PlaySimpleSound(path, 0.8f);
}

}  // namespace

const char* UIFxController::RewardSprite(RewardType type) {
  // The table starts at reward value 1, so value 1 reads entry 0 and value 6 the last entry, 5.
  // Values outside 1 to 6 are turned away before the table is read.
  const int i = static_cast<int>(type) - 1;
  if (i < 0 || i >= static_cast<int>(std::size(rewardSprite))) return nullptr;
  return rewardSprite[i];
}

// Gives null when the layout can't be built, so the caller has to check the result.
UIFxController* UIFxController::Create() {
  eng::GameObject* root = eng::UILayout::Build("FxCanvas");
  if (!root) return nullptr;
  return root->AddComponent<UIFxController>();
}

void UIFxController::Awake() {
  panel = gameObject()->FindChild("Panel");
  if (!panel) panel = gameObject();
  // The layout texts are kept in memory so that a pool growing later builds from them without
  // loading again. They must be read before the warming loop, which already uses them; one that
  // fails to load stays empty and leads to bare objects.
  if (auto t = eng::Resources::LoadText("UI/FxRaiseGold")) goldText_ = *t;
  if (auto t = eng::Resources::LoadText("UI/FxRaiseGoods")) goodsText_ = *t;
  if (auto t = eng::Resources::LoadText("UI/FxReinforce")) reinforceText_ = *t;
  if (auto t = eng::Resources::LoadText("UI/FxTapRing")) ringText_ = *t;
  for (int i = 0; i < kWarmCount; ++i) {
    MakeRaise(goldFx, true);
    MakeRaise(goodsFx, false);
    MakeReinforce(reinGoldFx, reinforceText_);
    MakeReinforce(reinSolarFx, reinforceText_);
    MakeReinforce(tapFx, ringText_);
  }
  delayed_.reserve(16);
}

// Builds one gold or goods effect under the panel and leaves it hidden in the idle list. Without a
// usable layout a bare object stands in, so its icon, text, rect and group may all be null; that
// is why the code that shows and animates effects tests each of them.
void UIFxController::MakeRaise(Pool<RaiseEffect>& pool, bool gold) {
  const std::string& xml = gold ? goldText_ : goodsText_;
  eng::GameObject* g = xml.empty() ? nullptr : eng::UILayout::BuildFromString(xml, panel);
  if (!g) g = eng::GameObject::Create(gold ? "RaiseGold" : "RaiseGoods", panel);
  RaiseEffect& e = pool.storage_.emplace_back();
  e.effect = g;
  e.explosion = g->FindChild("1-1_Explotion_Particle System");
  e.flyAway = g->FindChild("2-FlyAway_Gold");
  if (eng::GameObject* icon = g->FindChild("1_RewardAmount/Image")) e.goodsIcon = icon->GetComponent<eng::Image>();
  if (eng::GameObject* text = g->FindChild("1_RewardAmount/Text (TMP)")) e.amountText = text->GetComponent<eng::Text>();
  e.rect = g->GetComponent<eng::RectTransform>();
  e.group = g->GetComponent<eng::CanvasGroup>();
  g->SetActive(false);
  // Neither list can hold more effects than the storage does, so with this room reserved, moving
  // effects between the lists doesn't allocate.
  pool.deactiveList.reserve(pool.storage_.size() + 8);
  pool.activeList.reserve(pool.storage_.size() + 8);
  pool.deactiveList.push_back(&e);
}

void UIFxController::MakeReinforce(Pool<ReinforceEffect>& pool, const std::string& xml) {
  eng::GameObject* g = xml.empty() ? nullptr : eng::UILayout::BuildFromString(xml, panel);
  if (!g) g = eng::GameObject::Create("Reinforce", panel);
  ReinforceEffect& e = pool.storage_.emplace_back();
  e.effect = g;
  if (eng::GameObject* icon = g->FindChild("Image")) e.icon = icon->GetComponent<eng::Image>();
  if (eng::GameObject* text = g->FindChild("Text (TMP)")) e.productText = text->GetComponent<eng::Text>();
  e.levelUp = g->FindChild("Fx_LevelUP");
  // The pool's identity, not the layout, decides whether the effect lives and moves as a tap ring.
  // It is set once here, so an effect must stay with the pool it was made for.
  e.ring = &pool == &tapFx;
  e.rect = g->GetComponent<eng::RectTransform>();
  e.group = g->GetComponent<eng::CanvasGroup>();
  g->SetActive(false);
  pool.deactiveList.reserve(pool.storage_.size() + 8);
  pool.activeList.reserve(pool.storage_.size() + 8);
  pool.deactiveList.push_back(&e);
}

// Moves an effect from the idle to the active list, making one first if none is idle. The effect
// still carries the values of its last showing, so the caller must set it up again before it is
// seen.
UIFxController::RaiseEffect* UIFxController::TakeRaise(Pool<RaiseEffect>& pool, bool gold) {
  if (pool.deactiveList.empty()) MakeRaise(pool, gold);
  RaiseEffect* e = pool.deactiveList.back();
  pool.deactiveList.pop_back();
  pool.activeList.push_back(e);
  return e;
}

UIFxController::ReinforceEffect* UIFxController::TakeReinforce(Pool<ReinforceEffect>& pool) {
  if (pool.deactiveList.empty()) MakeReinforce(pool, &pool == &tapFx ? ringText_ : reinforceText_);
  ReinforceEffect* e = pool.deactiveList.back();
  pool.deactiveList.pop_back();
  pool.activeList.push_back(e);
  return e;
}

glm::vec2 UIFxController::CanvasSize() const {
  if (auto* rect = panel ? panel->GetComponent<eng::RectTransform>() : nullptr) return rect->size();
  return kReference;
}

// Projects a world point to the screen and scales it to the canvas: a point in the middle of the
// view has clip x / w = 0, which becomes 0.5 and, on a canvas 1280 wide, x = 640. On failure `out`
// is left untouched, and PlaceOf relies on that to keep its default.
bool UIFxController::WorldToCanvas(glm::vec3 world, glm::vec2* out) const {
  const glm::vec4 clip = eng::Canvas::WorldProjection() * eng::Canvas::WorldView() * glm::vec4(world, 1.0f);
  if (clip.w <= 1e-6f) return false;
  const glm::vec2 size = CanvasSize();
  if (size.x <= 0.0f || size.y <= 0.0f) return false;
  const glm::vec2 viewport = (glm::vec2(clip) / clip.w) * 0.5f + 0.5f;
  *out = viewport * size;
  return true;
}

glm::vec2 UIFxController::PlaceOf(eng::Transform* t, glm::vec3 offset) const {
  // The middle of the canvas is the fallback for a null target and for a point that can't be
  // projected.
  glm::vec2 at = CanvasSize() * 0.5f;
  if (!t) return at;
  // An element of a screen canvas is placed where it is drawn; anything else (a building, a
  // world canvas's icon) where the camera sees it.
  eng::GameObject* g = t->gameObject();
  // The offset means different things on the two paths: for an overlay element it is added in
  // canvas units and its z is dropped, while for other targets it is added in world units before
  // projecting.
  auto* canvas = g ? g->GetComponentInParent<eng::Canvas>() : nullptr;
  if (canvas && canvas->renderMode == eng::Canvas::RenderMode::ScreenSpaceOverlay &&
      g->GetComponent<eng::RectTransform>())
    return UIAnchorToCanvas(CanvasPoint(g)) + glm::vec2(offset);
  WorldToCanvas(t->position() + offset, &at);
  return at;
}

glm::vec2 UIFxController::UIAnchorToCanvas(glm::vec3 position) const {
  // Drawing-space pixels of a screen canvas to canvas units of this one.
  float scale = 1.0f;
  // With a scale factor of 1.5, a drawing-space x of 960 becomes 640 canvas units. A factor of
  // zero or less is replaced by 1 to keep the division valid.
  if (auto* canvas = gameObject()->GetComponent<eng::Canvas>()) scale = canvas->scaleFactor();
  if (scale <= 0.0f) scale = 1.0f;
  return glm::vec2(position) / scale;
}

void UIFxController::TurnOn(RaiseEffect* e, glm::vec2 at) {
  e->start = at;
  e->time = 0.0f;
  if (e->rect) {
    // Anchoring to the lower-left corner makes the anchored position count from there, the same
    // origin the placing helpers use.
    e->rect->anchorMin = e->rect->anchorMax = glm::vec2(0.0f);
    e->rect->SetAnchoredPosition(at);
  }
  e->effect->transform().SetLocalScale(glm::vec3(1.0f));
  e->effect->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (e->group) e->group->alpha = 1.0f;
  e->effect->SetActive(true);
  // Applies the pose for time zero at once, so the effect doesn't show a frame at full size before
  // its pop begins.
  Animate(*e);
}

void UIFxController::ShowGold(RaiseEffect* e, glm::vec2 at, const Ulimf& amount, bool isSound, bool isFly) {
  e->rewardType = RewardType::Gold;
  e->isSound = isSound;
  e->isFly = isFly;
  // A flying raise lasts 1 + 1 = 2 seconds, a plain one 1 second.
  e->endTime = isFly ? kShowTime + kFlyHold : kShowTime;
  if (e->amountText) e->amountText->SetText(Ulimf::UlimfToString(amount));
  // An earlier flight leaves these parts switched on and away from their origin. They are hidden
  // again here until Animate starts the new flight.
  for (eng::GameObject* part : {e->explosion, e->flyAway})
    if (part) {
      part->transform().SetLocalPosition(glm::vec3(0.0f));
      part->SetActive(false);
    }
  TurnOn(e, at);
  if (e->flyAway) {
    e->flyFrom = glm::vec3(0.0f);
    // A target straight above, used when no gold counter is known. Otherwise Update replaces it
    // during the first second, before the coins set off.
    e->flyTo = glm::vec3(0.0f, 300.0f, 0.0f);
  }
  if (isSound) PlaySound("Sounds/sfx/sfx_get_gold");
}

void UIFxController::ShowGoods(RaiseEffect* e, glm::vec2 at, RewardType type, const std::string& amount, bool isSound) {
  e->rewardType = type;
  e->isSound = isSound;
  e->isFly = false;
  e->endTime = kShowTime;
  if (e->goodsIcon) {
    // None (or an unknown kind) shows no icon rather than a picture from outside the table.
    const char* sprite = RewardSprite(type);
    e->goodsIcon->gameObject()->SetActive(sprite != nullptr);
    if (sprite && e->goodsIcon->sprite != sprite) e->goodsIcon->sprite = sprite;
  }
  // The text is set only when it differs, which spares the work for repeated equal amounts.
  if (e->amountText && e->amountText->text() != amount) e->amountText->SetText(amount);
  TurnOn(e, at);
  if (isSound) PlaySound(SoundOf(type));
}

void UIFxController::GetRaiseGold(eng::Transform* target, glm::vec3 offset, const Ulimf& amount, bool isSound,
                                  bool isFly) {
  ShowGold(TakeRaise(goldFx, true), PlaceOf(target, offset), amount, isSound, isFly);
}

void UIFxController::GetRaiseGoldUIAnchor(glm::vec3 position, const Ulimf& amount, bool isSound, bool isFly) {
  ShowGold(TakeRaise(goldFx, true), UIAnchorToCanvas(position), amount, isSound, isFly);
}

// Despite the name nothing is re-parented: the effect stays under the panel and its place is
// worked out once, so it doesn't follow a parent that moves afterwards.
void UIFxController::GetRaiseGoldSetParent(eng::Transform* parent, const Ulimf& amount, bool isSound, bool isFly) {
  // A parent in the 3D world (a building) has no interface frame: the pop goes over it instead.
  ShowGold(TakeRaise(goldFx, true), PlaceOf(parent, glm::vec3(0.0f)), amount, isSound, isFly);
}

void UIFxController::GetRaiseGoods(eng::Transform* target, glm::vec3 offset, RewardType type, const std::string& amount,
                                   bool isSound) {
  ShowGoods(TakeRaise(goodsFx, false), PlaceOf(target, offset), type, amount, isSound);
}

void UIFxController::GetRaiseGoods_2(glm::vec2 anchoredPosition, RewardType type, const std::string& amount,
                                     bool isSound) {
  // Rescales each axis on its own: (640, 360) on a 1600 x 720 canvas becomes (800, 360).
  const glm::vec2 at = anchoredPosition / kReference * CanvasSize();
  ShowGoods(TakeRaise(goodsFx, false), at, type, amount, isSound);
}

void UIFxController::GetRaiseGoodsUIAnchor(glm::vec3 position, RewardType type, const std::string& amount,
                                           bool isSound) {
  ShowGoods(TakeRaise(goodsFx, false), UIAnchorToCanvas(position), type, amount, isSound);
}

void UIFxController::GetRaiseGoodsSetParent(eng::Transform* parent, RewardType type, const std::string& amount,
                                            bool isSound) {
  ShowGoods(TakeRaise(goodsFx, false), PlaceOf(parent, glm::vec3(0.0f)), type, amount, isSound);
}

void UIFxController::GetReinforceSetParent(RewardType type, eng::Transform* parent, const std::string& text) {
  // Every type other than Gold takes the solar pool and icon. Both pools are built from the same
  // layout, so the icon must be set on each showing.
  ReinforceEffect* e = TakeReinforce(type == RewardType::Gold ? reinGoldFx : reinSolarFx);
  if (e->icon) e->icon->sprite = type == RewardType::Gold ? "UI/Icons/gold" : "UI/Icons/solar";
  if (e->productText && e->productText->text() != text) e->productText->SetText(text);
  // The lift of 2 is in world units over a building but in canvas units over an overlay element.
  e->start = PlaceOf(parent, glm::vec3(0.0f, 2.0f, 0.0f));
  e->time = 0.0f;
  if (e->rect) {
    e->rect->anchorMin = e->rect->anchorMax = glm::vec2(0.0f);
    e->rect->SetAnchoredPosition(e->start);
  }
  e->effect->transform().SetLocalScale(glm::vec3(1.0f));
  if (e->group) e->group->alpha = 1.0f;
  e->effect->SetActive(true);
  if (e->levelUp) e->levelUp->SetActive(true);
  Animate(*e);
}

void UIFxController::GetTapRing(glm::vec2 anchoredPosition) {
  ReinforceEffect* e = TakeReinforce(tapFx);
  e->start = anchoredPosition / kReference * CanvasSize();
  e->time = 0.0f;
  if (e->rect) {
    e->rect->anchorMin = e->rect->anchorMax = glm::vec2(0.0f);
    e->rect->SetAnchoredPosition(e->start);
  }
  if (e->group) e->group->alpha = 1.0f;
  e->effect->SetActive(true);
  Animate(*e);
}

void UIFxController::GetRaiseGoodsDelay(eng::Transform* target, glm::vec3 offset, RewardType type,
                                        const std::string& amount, float time, bool isSound) {
  // Only the due time is fixed now. The target's position is read when the wait ends, so the
  // effect appears where the target is by then, and the sound plays then too.
  delayed_.push_back({clock_ + time, target, offset, type, amount, isSound, false});
}

void UIFxController::GetRaiseGoodsUIAnchorDelay(glm::vec3 position, RewardType type, const std::string& amount,
                                                float time, bool isSound) {
  // Here the offset field carries the position itself, and the last flag tells Update to read it
  // that way.
  delayed_.push_back({clock_ + time, nullptr, position, type, amount, isSound, true});
}

// Sets the whole look from `e.time`, without relying on the previous frame. Flying raises go on
// past the first second with a second phase for the coins.
void UIFxController::Animate(RaiseEffect& e) {
  const float t = e.time;
  // A quick pop, a climb that slows, and a fade over the last 0.3 s of the first second.
  const float pop = t < 0.12f ? 0.7f + 2.5f * t : (t < 0.2f ? 1.0f + (0.2f - t) * 0.75f : 1.0f);
  // At 0.5 s the raise has climbed 80 x 0.875 = 70 units. In a flying raise the easing's clamp
  // holds it at 80 after the first second.
  const float climb = kRise * EaseOutCubic(t / kShowTime);
  if (e.rect) e.rect->SetAnchoredPosition(e.start + glm::vec2(0.0f, climb));
  e.effect->transform().SetLocalScale(glm::vec3(pop));
  float alpha = 1.0f;
  // A plain raise is half faded at 0.85 s. A flying one stays opaque here, because fading the
  // group now would hide the coins as well.
  if (!e.isFly && t > kShowTime - 0.3f) alpha = std::max(0.0f, (kShowTime - t) / 0.3f);
  if (e.group) e.group->alpha = alpha;
  if (!e.isFly) return;
  if (t >= kShowTime) {
    // The coins burst and fly to the gold counter.
    for (eng::GameObject* part : {e.explosion, e.flyAway})
      if (part && !part->activeSelf()) part->SetActive(true);
    if (e.flyAway) {
      // The flight runs from 1.0 s to 1.7 s. At 1.35 s the coins are 0.875 of the way and have
      // shrunk to 0.65 of their size.
      const float k = EaseOutCubic((t - kShowTime) / kFlyTime);
      e.flyAway->transform().SetLocalPosition(e.flyFrom + (e.flyTo - e.flyFrom) * k);
      e.flyAway->transform().SetLocalScale(glm::vec3(1.0f - 0.4f * k));
    }
    if (e.explosion) e.explosion->transform().SetLocalScale(glm::vec3(1.0f + (t - kShowTime) * 1.5f));
    // Fades the group over what is left after the landing, from 1.7 s to 2.0 s. The divisor is
    // kFlyHold - kFlyTime, here 0.3, so the hold must stay longer than the flight.
    if (e.group && t > kShowTime + kFlyTime)
      e.group->alpha = std::max(0.0f, (e.endTime - t) / (e.endTime - kShowTime - kFlyTime));
  }
}

void UIFxController::Animate(ReinforceEffect& e) {
  const float t = e.time;
  if (e.ring) {
    // Widens and fades in its short life.
    const float k = std::clamp(t / kRingTime, 0.0f, 1.0f);
    // Grows from 0.4 to 1.4 times its size; at half its life it is at 1.275 with half its opacity.
    e.effect->transform().SetLocalScale(glm::vec3(0.4f + 1.0f * EaseOutCubic(k)));
    if (e.group) e.group->alpha = 1.0f - k;
    return;
  }
  if (e.rect) e.rect->SetAnchoredPosition(e.start + glm::vec2(0.0f, 50.0f * EaseOutCubic(t / kShowTime)));
  // Grows from 0.6 to full size in the first 0.15 s, while the label climbs up to 50 units over
  // the whole second.
  e.effect->transform().SetLocalScale(glm::vec3(t < 0.15f ? 0.6f + t / 0.15f * 0.4f : 1.0f));
  if (e.levelUp) e.levelUp->transform().SetLocalScale(glm::vec3(0.8f + t * 0.6f));
  if (e.group) e.group->alpha = t > kShowTime - 0.25f ? std::max(0.0f, (kShowTime - t) / 0.25f) : 1.0f;
}

// Ages the active effects of one pool and retires those that are due. The end time is picked at
// compile time where the types differ, since only a raise has `endTime` and only a reinforce has
// `ring`.
template <class E>
void UIFxController::Step(Pool<E>& pool, float dt) {
  for (size_t i = 0; i < pool.activeList.size();) {
    E* e = pool.activeList[i];
    e->time += dt;
    float end = kShowTime;
    if constexpr (std::is_same_v<E, RaiseEffect>)
      end = e->endTime;
    else if (e->ring)
      end = kRingTime;
    // The index stays put after an erase because the next effect has moved into this slot;
    // advancing would skip it for a frame.
    if (e->time >= end) {
      // Turning off: back to the inactive list, hidden.
      pool.activeList.erase(pool.activeList.begin() + static_cast<std::ptrdiff_t>(i));
      pool.deactiveList.push_back(e);
      e->effect->SetActive(false);
      continue;
    }
    Animate(*e);
    ++i;
  }
}

void UIFxController::Update() {
  const float dt = eng::Time::deltaTime;
  clock_ += dt;
  // Looked up each frame until the HUD and its gold text exist, then kept.
  if (!goldTarget && IngameUIController::Instance && IngameUIController::Instance->goldText)
    goldTarget = &IngameUIController::Instance->goldText->gameObject()->transform();
  // Where flying coins go: the gold counter, in each flying effect's own frame.
  if (goldTarget && !goldFx.activeList.empty()) {
    // The same counter and canvas scale for every coin of the frame.
    const glm::vec3 to = CanvasPoint(goldTarget->gameObject());
    float scale = 1.0f;
    if (auto* canvas = gameObject()->GetComponent<eng::Canvas>()) scale = std::max(1e-3f, canvas->scaleFactor());
    for (RaiseEffect* e : goldFx.activeList)
      if (e->isFly && e->flyAway && e->time < kShowTime) {
        const glm::vec3 from = CanvasPoint(e->flyAway->parent());
        const float s = std::max(1e-3f, e->effect->transform().localScale().x);
        // The coins move in their parent's local units, so the drawing-space distance is divided
        // by both the canvas scale and the effect's current pop scale. With a canvas scale of 1.5
        // and a pop scale of 1, 300 pixels become 200 units.
        e->flyTo = (to - from) / (scale * s);
        e->flyTo.z = 0.0f;
      }
  }
  Step(goldFx, dt);
  Step(goodsFx, dt);
  Step(reinGoldFx, dt);
  Step(reinSolarFx, dt);
  Step(tapFx, dt);
  // Due requests start after the pools have been stepped, so a new effect keeps time zero for this
  // frame and isn't aged by a frame it was not shown in.
  for (size_t i = 0; i < delayed_.size();) {
    if (delayed_[i].at > clock_) {
      ++i;
      continue;
    }
    // The request is moved out first because the erase destroys its slot. The index is not
    // advanced, as the next request now sits there.
    Delayed d = std::move(delayed_[i]);
    delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
    if (d.uiAnchor)
      GetRaiseGoodsUIAnchor(d.offsetOrPosition, d.type, d.amount, d.isSound);
    else
      GetRaiseGoods(d.target, d.offsetOrPosition, d.type, d.amount, d.isSound);
  }
}
