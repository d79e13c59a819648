/*
 * Binds a building-list row to its layout and lays out what the different kinds of row share. Wire
 * looks the parts up by path, hooks the build, max-level and lock buttons, then lets the subclass
 * add its own through WireOwnParts. ShowState fills the parts Wire has found and leaves both
 * prices at zero, so a subclass sets its prices after that call, not before.
 */
#include "world/ListItemController.h"

#include "engine/ui/Button.h"
#include "ui/AlertTextUIController.h"
#include "ui/PanelParts.h"

using namespace panel_parts;

namespace {

eng::GameObject* Of(eng::Button* b) { return b ? b->gameObject() : nullptr; }

}  // namespace

void ListItemController::Wire() {
  // A second pass would add the listeners again, and one click would then run OnBuild twice.
  if (wired_) return;
  wired_ = true;
  eng::GameObject* r = gameObject();
  const char* layout = Layout();
  buildButton = At<eng::Button>(r, layout, "BuildButton");
  maxLevelButton = At<eng::Button>(r, layout, "MaxLevel");
  lockButton = At<eng::Button>(r, layout, "Lock");
  upgradeButton = At<eng::Button>(r, layout, "UpgradeButton");
  infoText = At<eng::Text>(r, layout, "Texts/Text (TMP)_Increase");
  productText = At<eng::Text>(r, layout, "Texts/Text (TMP)_Produce");
  levelText = At<eng::Text>(r, layout, "Image_Icon/Text (TMP)_Level");
  buildButtonText = At<eng::Text>(r, layout, "BuildButton/LevelUpText");
  lockText = At<eng::Text>(r, layout, "Texts/Text (TMP)_Lock");
  nameText = At<eng::Text>(r, layout, "Texts/Name");
  if (buildButton) buildButton->onClick.AddListener([this] { OnBuild(); });
  if (maxLevelButton) maxLevelButton->onClick.AddListener([this] { OnMaxLevel(); });
  if (lockButton) lockButton->onClick.AddListener([this] { OnLock(); });
  // Comes last because the subclass hooks upgradeButton, which has to be found by then.
  WireOwnParts();
}

void ListItemController::OnLock() {
  if (AlertTextUIController::Instance) AlertTextUIController::Instance->GetAlert(AlertType::Unusable);
}

void ListItemController::ShowState(const std::string& nameKey, int unlockLevel, Building_Direction d, int level,
                                   bool atMax) {
  SetKey(nameText, nameKey);
  SetKey(lockText, "list_lock", std::to_string(unlockLevel));
  ShowStateButton(Of(lockButton), Of(buildButton), Of(upgradeButton), Of(maxLevelButton), d, atMax);
  // Clears the prices of the row's former state, so a locked or maxed row keeps none.
  goldPrice = Ulimf();
  solarPrice = Ulimf();
  Show(Obj(lockText), d == Building_Direction::Lock);
  Show(Obj(productText), d != Building_Direction::Lock);
  Show(Obj(infoText), false);
  // Until it is built a row reads Lv.0, whatever level is passed in.
  SetText(levelText, d == Building_Direction::Build_Complete ? "Lv." + std::to_string(level) : std::string("Lv.0"));
}
