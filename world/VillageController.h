#pragma once
// One village on the map (on its plot object): shows its state (sand, construction site or the
// village at its design stage), pays its production into the player's gold once a second, and
// plays the build and level-up sequences. Everything it shows comes from the record's
// VillageState; a tap on the plot finds it there.
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "core/Ulimf.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "world/BuildableHammer.h"

namespace eng {
class GameObject;
class Button;
}  // namespace eng
class VillageState;

class VillageController : public eng::Behaviour {
 public:
  static constexpr float kHammerTweenTime = BuildableHammer::kTweenTime;
  static constexpr float kBuildDirectTime = 4.0f;
  static constexpr float kUpgradeDirectDelay = 1.0f;

  VillageType type = VillageType::None;
  eng::GameObject* constructorObject = nullptr;  // "UnderConstruct"
  eng::GameObject* buildingObject = nullptr;     // "Buildings"
  eng::GameObject* sandObject = nullptr;         // "SandDummy"
  eng::GameObject* goldAnchor = nullptr;         // "UI_Canvas/GoldAnchor"
  eng::GameObject* buildableHammer = nullptr;    // "UI_Canvas/BuildableHammer"
  eng::Button* hammerButton = nullptr;
  Ulimf secGold;
  // The design-stage model paths (from the scene) and the copies made of them under the building
  // view, one slot per stage: null until that stage is first shown.
  std::vector<std::string> villageObjectPaths;
  std::vector<eng::GameObject*> villageObject;
  bool isBuildableIconShow = false;
  bool isBuildDirect = false;  // its build sequence is playing
  bool isBuildable = true;     // a buildable plot may be built (its hammer is offered)
  // The state as last shown (the touch router reads it).
  Building_Direction state = Building_Direction::Lock;

  void Initialize();
  void GetSandObject();
  void GetConstructorObject();
  void GetBuilding();
  // Shows exactly one design stage for `level`.
  void SettingVillage(int level);
  // The copy of design stage `index`, made now if it was not yet (null: no such stage or model).
  eng::GameObject* Stage(size_t index);
  int GetLevel() const;
  Building_Direction GetBuildingDirection() const;
  const Ulimf& GetSecGold();
  // How much more the next level produces.
  Ulimf UpgradeProduct() const;
  // The build and level-up sequences; the caller has taken the price already.
  void Build();
  void Upgrade();
  void PeopleSetUp(bool isDay);
  void ShowHammerIcon(bool show);
  // The hammer's tap: opens the build panel when every gate allows it.
  void OnHammerTap();
  // The stage index a level shows (0 … villageDesignLevelNum - 1).
  static int DesignStage(int level);
  // Whether reaching `level` changes the design stage (and so plays the stage change).
  static bool IsDesignChangeLevel(int level);

  // One frame of production and hammer upkeep.
  void Tick(float dt);

  void Awake() override;
  void Update() override;

 private:
  VillageState* Record() const;
  void SyncState();
  void ShowOnly(eng::GameObject* view);
  void AddVillager(bool woman, bool noble);
  eng::Routine BuildDirectComplete();
  eng::Routine UpgradeDirect(int level);
};
