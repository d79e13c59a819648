#pragma once
// The village test world with the rest of the map's progression: the eleven special buildings on
// their plots, the pyramid with its eight models, the solar and tap managers, the monument and
// pyramid windows, the building list, the toast and the alerts, built from scene text through
// the game's component factories and woken together as in the game scene.
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/SolarPowerManager.h"
#include "game/TapRewardManager.h"
#include "tests/world/VillageWorld.h"
#include "ui/AlertTextUIController.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/ToastPopupUIController.h"
#include "world/BuildingController.h"
#include "world/BuildingListUIController.h"
#include "world/PyramidController.h"
#include "world/PyramidUpgradeUIController.h"
#include "world/SpecialBuildUIController.h"
#include "world/SpecialBuildingContainer.h"

class BuildingWorld : public VillageWorld {
 protected:
  static std::string SpecialPlot(int type) {
    // Some buildings carry night lights, as in the game scene.
    const bool night = type == 2 || type == 4 || type >= 7;
    return R"({"name": "Special_)" + std::to_string(type) + R"(", "position": [)" + std::to_string(type * 12) +
           R"(, 0, 40], "components": {"BuildingController": {"type": )" + std::to_string(type) + R"(}}, "children": [
             {"name": "SandDummy"}, {"name": "UnderConstruct", "active": false},
             {"name": "Buildings", "active": false)" +
           (night ? R"(, "children": [{"name": "Night_Environment", "active": false}])" : "") + R"(},
             {"name": "Canvas", "children": [{"name": "BuildableHammer", "active": false}, {"name": "EffectAnchor"},
               {"name": "Time_Left", "active": false, "children": [{"name": "Image_Full"}]}]}]})";
  }

  // The whole progression world; the caller sets the record first.
  void BuildWorld() {
    RegisterWorldSceneComponents();
    std::string villages, specials, pyramid;
    for (int t = 0; t < 10; ++t) villages += (t ? "," : "") + Plot(t);
    for (int t = 0; t < 11; ++t) specials += (t ? "," : "") + SpecialPlot(t);
    for (int l = 1; l <= 8; ++l) pyramid += R"({"name": "Pyramid_Level_)" + std::to_string(l) + R"("},)";
    const std::string scene =
        R"({"objects": [{"name": "AllVillageContainer", "components": {"AllVillageContainer": {}}, "children": [)" +
        villages + R"(]}, {"name": "SpecialBuildingContainer", "components": {"SpecialBuildingContainer": {}},
        "children": [)" +
        specials + R"(]}, {"name": "Pyramid", "components": {"PyramidController": {}}, "children": [)" + pyramid +
        R"({"name": "Ground"}]}]})";
    // The texts in English, so windows show what a player reads.
    device_.SetLanguage("English");
    eng::GameObject::Create("LocalizationParsingManager")->AddComponent<LocalizationParsingManager>();
    app_->BeginAwakeBatch();
    std::string error;
    EXPECT_FALSE(eng::SceneLoader::LoadFromText(scene, &error).empty()) << error;
    eng::GameObject::Create("SolarPowerManager")->AddComponent<SolarPowerManager>();
    eng::GameObject::Create("TapRewardManager")->AddComponent<TapRewardManager>();
    SpecialBuildUIController::Create();
    PyramidUpgradeUIController::Create();
    BuildingListUIController::Create();
    ToastPopupUIController::Create();
    AlertTextUIController::Create();
    app_->EndAwakeBatch();
    for (int t = 0; t < 11; ++t) SpecialBuildingContainer::Instance->Initialize(static_cast<SpecialBuildingType>(t));
    for (int t = 0; t < 10; ++t) AllVillageContainer::Instance->Initialize(static_cast<VillageType>(t));
    AllVillageContainer::Instance->BuildPriceSetting();
    app_->Step();  // the pyramid's start: its model, price and requirements
  }

  static BuildingController* B(SpecialBuildingType t) { return SpecialBuildingContainer::Instance->GetBuildingCont(t); }
  static SpecialBuildingStat& SB(SpecialBuildingType t) { return UserData::GetPlayerData().specialBuildingState[t]; }
  static void SetSpecial(SpecialBuildingType t, Building_Direction d, int level = 1) {
    SB(t).state = d;
    SB(t).level = level;
  }
  static void Purse(const Ulimf& gold, const Ulimf& solar) {
    P().SetCurrentGold(gold);
    P().SetCurrentSolar(solar);
  }
  // Far more than any price of the table (10^60).
  static Ulimf Big() {
    Ulimf v(Decimal(1'000'000));
    for (int i = 0; i < 9; ++i) v = v * Decimal(1'000'000);
    return v;
  }
  // The keys of the alerts on screen now, in slot order.
  static std::vector<std::string> Alerts() {
    std::vector<std::string> keys;
    if (!AlertTextUIController::Instance) return keys;
    for (const auto& a : AlertTextUIController::Instance->alertInfo)
      if (a.object && a.object->activeSelf() && a.text) keys.push_back(a.text->GetKey());
    return keys;
  }
  static eng::GameObject* View(BuildingController* b) {
    for (eng::GameObject* v : {b->sandObject, b->constructorObject, b->buildingObject})
      if (v && v->activeSelf()) return v;
    return nullptr;
  }
};
