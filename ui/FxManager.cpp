/*
 * Keeps pools of ready-made world effects so that playing one seldom has to build objects. Play
 * moves an object from a pool's idle list to its active list and starts its FxController, which
 * calls TurnOffFx at the end to move it back. The link back to the pool is the object's name
 * alone, so renaming a pooled object would strand it in the active list. Callbacks tied to an
 * effect wait in pending_ and are run by Update, independently of the animation.
 */
#include "ui/FxManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/ui/UILayout.h"
#include "ui/AudioManager.h"
#include "ui/FxController.h"

void FxManager::Awake() {
  // The layout text is read once and kept, so Make can build further objects without loading it
  // again; if it is absent, the string stays empty.
  if (auto t = eng::Resources::LoadText("UI/FxWorldBurst")) burstXml_ = *t;
  if (auto t = eng::Resources::LoadText("UI/FxWorldDust")) dustXml_ = *t;
  auto set = [](Pool& p, const char* name, const std::string& xml, float scale, float spread, float rise, float dur) {
    p.name = name;
    p.layout = xml;
    p.scale = scale;
    p.spread = spread;
    p.rise = rise;
    p.duration = dur;
  };
  set(upgradeComplete_1x1, kUpgrade1x1, burstXml_, 0.02f, 70.0f, 40.0f, 1.0f);
  set(upgradeComplete_3x3, kUpgrade3x3, burstXml_, 0.04f, 90.0f, 50.0f, 1.3f);
  set(buildSmallFx, kBuildSmall, dustXml_, 0.025f, 70.0f, 12.0f, 1.4f);
  set(buildMediumFx, kBuildMedium, dustXml_, 0.04f, 80.0f, 14.0f, 1.6f);
  set(buildLargeFx, kBuildLarge, dustXml_, 0.06f, 90.0f, 16.0f, 1.8f);
  for (Pool* p : {&upgradeComplete_1x1, &upgradeComplete_3x3, &buildSmallFx, &buildMediumFx, &buildLargeFx}) {
    p->deactiveList.reserve(16);
    p->activeList.reserve(16);
    for (int i = 0; i < kWarmCount; ++i) Make(*p);
  }
  // The god-ray over a new animal and the pyramid's upgrade glow: one object each.
  godRay = burstXml_.empty() ? nullptr : eng::UILayout::BuildFromString(burstXml_, gameObject());
  // The god-ray gets no FxController here, so it does not end by itself and stays until
  // TurnOnOffGodRay(false).
  if (godRay) {
    godRay->SetName("GodRay");
    godRay->transform().SetLocalScale(glm::vec3(0.03f, 0.08f, 0.03f));
    godRay->SetActive(false);
  }
  pyramidUpgradeFx = burstXml_.empty() ? nullptr : eng::UILayout::BuildFromString(burstXml_, gameObject());
  if (pyramidUpgradeFx) {
    pyramidUpgradeFx->SetName("PyramidUpgradeFx");
    pyramidUpgradeFx->transform().SetLocalScale(glm::vec3(0.12f));
    auto* fx = pyramidUpgradeFx->AddComponent<FxController>();
    fx->duration = pyramidUpgradeFxTurnOffTime;
    pyramidUpgradeFx->SetActive(false);
  }
  pending_.reserve(16);
}

eng::GameObject* FxManager::Make(Pool& pool) {
  eng::GameObject* g = pool.layout.empty() ? nullptr : eng::UILayout::BuildFromString(pool.layout, gameObject());
  // A missing or unusable layout still yields an object, empty but with a controller, so Play
  // always finds something to take after calling Make.
  if (!g) g = eng::GameObject::Create(pool.name, gameObject());
  // Named exactly like its template: that is how a finished effect finds its pool.
  g->SetName(pool.name);
  g->transform().SetLocalScale(glm::vec3(pool.scale));
  // The controller's Awake collects the children as particles, so it is added after the layout has
  // been built.
  auto* fx = g->AddComponent<FxController>();
  fx->duration = pool.duration;
  fx->spread = pool.spread;
  fx->rise = pool.rise;
  g->SetActive(false);
  pool.deactiveList.push_back(g);
  return g;
}

eng::GameObject* FxManager::Play(Pool& pool, glm::vec3 position) {
  // The pool grows by one when all its objects are in use; Make puts the new one on the idle list,
  // where the next line picks it up.
  if (pool.deactiveList.empty()) Make(pool);
  eng::GameObject* g = pool.deactiveList.back();
  pool.deactiveList.pop_back();
  pool.activeList.push_back(g);
  g->transform().SetPosition(position);
  g->SetActive(true);
  if (auto* fx = g->GetComponent<FxController>()) fx->Play();
  return g;
}

void FxManager::GetUpgradeComplete_1x1(glm::vec3 position) { Play(upgradeComplete_1x1, position); }
void FxManager::GetUpgradeComplete_3x3(glm::vec3 position) { Play(upgradeComplete_3x3, position); }

void FxManager::Build(Pool& pool, glm::vec3 position, float delay, const std::function<void()>& onBuildFx) {
  // The cloud sits on the ground, raised by its own height.
  position.y += pool.scale * 40.0f;
  Play(pool, position);
  AudioManager::GetSharedInstance()->PlaySimpleSound("Sounds/sfx/sfx_building", 0.8f);
  // Cloud and sound start now, while the callback waits for the delay.
  if (onBuildFx) After(delay, onBuildFx);
}

void FxManager::GetBuildFxSmall(glm::vec3 position, const std::function<void()>& onBuildFx) {
  Build(buildSmallFx, position, buildSmallDelayTime, onBuildFx);
}
void FxManager::GetBuildFxMedium(glm::vec3 position, const std::function<void()>& onBuildFx) {
  Build(buildMediumFx, position, buildMediumDelayTime, onBuildFx);
}
void FxManager::GetBuildFxLarge(glm::vec3 position, const std::function<void()>& onBuildFx) {
  Build(buildLargeFx, position, buildLargeDelayTime, onBuildFx);
}

void FxManager::GetPyramidUpgradeFx(const std::function<void()>& onPyramidUpgrade) {
  if (pyramidUpgradeFx) {
    pyramidUpgradeFx->SetActive(true);
    if (auto* fx = pyramidUpgradeFx->GetComponent<FxController>()) fx->Play();
  }
  // The callback is scheduled even when the glow object could not be built, so the upgrade does
  // not depend on the visual.
  if (onPyramidUpgrade) After(pyramidUpgradeDelayTime, onPyramidUpgrade);
}

void FxManager::GodRayPos(glm::vec3 position) {
  if (godRay) godRay->transform().SetPosition(position);
}

void FxManager::TurnOnOffGodRay(bool on) {
  if (godRay) godRay->SetActive(on);
}

FxManager::Pool* FxManager::PoolNamed(const std::string& name) {
  for (Pool* p : {&upgradeComplete_1x1, &upgradeComplete_3x3, &buildSmallFx, &buildMediumFx, &buildLargeFx})
    if (p->name == name) return p;
  return nullptr;
}

void FxManager::TurnOffFx(eng::GameObject* fx) {
  Pool* pool = fx ? PoolNamed(fx->name()) : nullptr;
  // Objects whose name matches no pool are left alone; the FxController hides them itself.
  if (!pool) return;
  auto& active = pool->activeList;
  // Only an object found in the active list moves over, so handing the same one back twice cannot
  // put it on the idle list twice.
  for (size_t i = 0; i < active.size(); ++i)
    if (active[i] == fx) {
      active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
      pool->deactiveList.push_back(fx);
      return;
    }
}

void FxManager::After(float delay, std::function<void()> action) {
  // The due time is measured on clock_, which advances by deltaTime: at clock 10, a delay of 0.5
  // falls due at 10.5.
  pending_.push_back({clock_ + delay, std::move(action)});
}

void FxManager::Update() {
  clock_ += eng::Time::deltaTime;
  for (size_t i = 0; i < pending_.size();) {
    if (pending_[i].at > clock_) {
      ++i;
      continue;
    }
    // The action is moved out and its entry erased before it runs, because it may call After and
    // make pending_ reallocate. The index stays put, since the next entry has slid into its place.
    // An action that adds one with no delay sees it run in this same loop.
    std::function<void()> action = std::move(pending_[i].action);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    action();
  }
}
