#pragma once
// One special building on the map (on its plot object): shows its state (sand, construction site
// or the building), offers the hammer when its build price is in the purse, and plays the build
// sequence (four seconds of progress bar, then the build effect) and the level-up. Its record is
// the SpecialBuildingStat of its type; a tap on the plot finds it there.
#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "world/BuildableHammer.h"

namespace eng {
class Button;
class GameObject;
class Image;
}  // namespace eng
class SpecialBuildingStat;

class BuildingController : public eng::Behaviour {
 public:
  static constexpr float kHammerTweenTime = BuildableHammer::kTweenTime;
  static constexpr int kBuildSeconds = 4;  // steps of the progress bar, one a second

  SpecialBuildingType buildingType = SpecialBuildingType::None;
  eng::GameObject* buildingObject = nullptr;     // "Buildings"
  eng::GameObject* sandObject = nullptr;         // "SandDummy"
  eng::GameObject* constructorObject = nullptr;  // "UnderConstruct"
  eng::GameObject* buildableHammer = nullptr;    // "Canvas/BuildableHammer"
  eng::GameObject* effectAnchor = nullptr;       // "Canvas/EffectAnchor"
  eng::GameObject* nightEffect = nullptr;        // "Night_Environment" (absent on some)
  eng::GameObject* timeSlider = nullptr;         // "Canvas/Time_Left"
  eng::Image* timeSliderGauge = nullptr;         // its fill, "Canvas/Time_Left/Image_Full"
  eng::Button* hammerButton = nullptr;
  bool isBuildableIconShow = false;
  bool isBuildDirect = false;   // its build sequence is playing
  bool isBuildable = true;      // a buildable plot may be built (its hammer is offered)
  Ulimf goldPrice, solarPrice;  // build price
  Ulimf upgradePrice;           // solar price of the next level
  int sliderFillCount = 0;      // seconds of the build progress shown
  // The state as last shown (the touch router reads it).
  Building_Direction state = Building_Direction::Lock;

  void Initialize();
  void UpgradePriceSetting();
  void GetSandObject();
  void GetConstructor();
  void GetBuilding();
  void GetNightEffect(bool isTurn);
  int GetLevel() const;
  Building_Direction GetBuildingDirection() const;
  // The build and level-up sequences; the caller has taken the price already.
  void Build();
  void Upgrade();
  void ShowHammerIcon(bool show);
  void OnHammerTap();
  // One frame of hammer and progress-bar upkeep.
  void Tick(float dt);

  void Awake() override;
  void Update() override;

 private:
  SpecialBuildingStat* Record() const;
  void SyncState();
  void ShowOnly(eng::GameObject* view);
  void BuildComplete();
  eng::Routine BuildProgress();
};
