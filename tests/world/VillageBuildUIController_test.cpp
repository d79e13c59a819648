// The village window driven through its build button as a player presses it: the free first
// village, a build or an upgrade refused while gold or solar power is short (nothing taken), the
// prices taken when it goes through, and holding the button up to a design change.
#include "world/VillageBuildUIController.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/world/VillageWorld.h"
#include "ui/AlertTextUIController.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/LocalizationTextSetting.h"

namespace {

using VT = VillageType;

// Every test fills the record first, then calls BuildVillages, which brings the villages and the
// build price up from it, and only then makes the window with Panel. Changing the record's village
// count after BuildVillages would leave the price already worked out.
class VillageBuildUIControllerTest : public VillageWorld {
 protected:
  // The language is set before the localisation manager is made, and the alert controller is made
  // before the window, because the refusal tests look for alerts through its Instance.
  VillageBuildUIController* Panel() {
    device_.SetLanguage("English");
    eng::GameObject::Create("LocalizationParsingManager")->AddComponent<LocalizationParsingManager>();
    AlertTextUIController::Create();
    VillageBuildUIController* p = VillageBuildUIController::Create();
    EXPECT_NE(p, nullptr);
    return p;
  }
  // With the default hold, Run(0) steps no frame, so press and release fall between two frames and
  // no village can pay gold in the meantime.
  void Press(VillageBuildUIController* panel, double hold = 0.0) {
    panel->buildButton->PointerDown();
    Run(hold);
    panel->buildButton->PointerUp(true);
  }
  // A null object counts as hidden, so an EXPECT_FALSE on it also passes when the object was never
  // made.
  static bool Active(eng::GameObject* g) { return g && g->activeSelf(); }
  // Whether an alert of that kind is on screen.
  static bool Alerted(AlertType type) {
    if (!AlertTextUIController::Instance) return false;
    // Matches the localisation key rather than the displayed wording, and skips entries whose
    // object is inactive.
    for (const auto& a : AlertTextUIController::Instance->alertInfo)
      if (Active(a.object) && a.text && a.text->key == AlertTextUIController::KeyOf(type)) return true;
    return false;
  }
};

TEST_F(VillageBuildUIControllerTest, TheFirstVillageIsFreeAndTheWindowSaysSo) {
  // A count of 1 is what makes the build price zero. The purse is left empty, so the build can
  // only go through if it is free.
  P().houseVillageCount = 1;
  S(VT::Neo_Abydos).state = Building_Direction::Buildable;
  BuildVillages(1);
  VillageBuildUIController* panel = Panel();
  panel->OpenUI(Village(VT::Neo_Abydos));
  Run(0.3);
  EXPECT_TRUE(panel->isOpen());
  EXPECT_TRUE(Active(panel->freeBuildText));
  EXPECT_FALSE(Active(panel->goldPriceText->gameObject()));
  EXPECT_FALSE(Active(panel->solarIcon));
  EXPECT_EQ(panel->buttonImage->sprite, "UI/Icons/button_build");
  EXPECT_EQ(panel->productText->text(), "+" + Ulimf::UlimfToString(Functions::VillageGoldProduction(1)) + "/sec");
  Press(panel);
  EXPECT_EQ(S(VT::Neo_Abydos).state, Building_Direction::Build_Complete);
  // No frame has run since the press, so the new village has not paid anything yet and zero means
  // nothing was charged or earned.
  EXPECT_TRUE(P().CurrentGold().IsZero());
  EXPECT_TRUE(AllVillageContainer::Instance->GetSecGold() == Functions::VillageGoldProduction(1));
  Run(0.4);
  EXPECT_FALSE(panel->isOpen()) << "the window closes after a build";
}

// The hammer over a site opens the window only while the site can be paid for.
TEST_F(VillageBuildUIControllerTest, TheHammerOpensTheWindowOnlyWhenTheBuildCanBePaid) {
  P().houseVillageCount = 3;
  S(VT::Elephantine).state = Building_Direction::Buildable;
  BuildVillages(3);
  VillageBuildUIController* panel = Panel();
  VillageController* v = Village(VT::Elephantine);
  ASSERT_NE(v->hammerButton, nullptr);
  // One gold short. The handler is called directly because the hammer is not shown at this amount,
  // so this checks the handler's own price test.
  P().SetCurrentGold(Functions::VillageBuildGoldPrice(3) - U(1));
  v->OnHammerTap();
  EXPECT_EQ(panel->selectVillage, nullptr);
  P().SetCurrentGold(Functions::VillageBuildGoldPrice(3));
  Run(0.4);  // the hammer grows in and becomes pressable
  ASSERT_TRUE(v->hammerButton->interactable);
  v->hammerButton->PointerDown();
  v->hammerButton->PointerUp(true);
  EXPECT_EQ(panel->selectVillage, v);
  EXPECT_TRUE(panel->goldPrice == Functions::VillageBuildGoldPrice(3));
}

TEST_F(VillageBuildUIControllerTest, ABuildWithTooLittleGoldTakesNothingAndTheExactPriceIsEnough) {
  P().houseVillageCount = 3;
  S(VT::Elephantine).state = Building_Direction::Buildable;
  BuildVillages(3);
  const Ulimf price = Functions::VillageBuildGoldPrice(3);
  VillageBuildUIController* panel = Panel();
  P().SetCurrentGold(price - U(1));
  panel->OpenUI(Village(VT::Elephantine));
  Run(0.3);
  EXPECT_TRUE(Active(panel->goldPriceText->gameObject()));
  EXPECT_EQ(panel->goldPriceText->text(), Ulimf::UlimfToString(price));
  EXPECT_EQ(panel->buttonImage->sprite, "UI/Icons/button_inactive");
  Press(panel);
  EXPECT_EQ(S(VT::Elephantine).state, Building_Direction::Buildable);
  EXPECT_TRUE(P().CurrentGold() == price - U(1));
  EXPECT_TRUE(Alerted(AlertType::LackOfGold));
  EXPECT_EQ(P().houseVillageCount, 3);
  // Seven more than the price, so exactly 7 left over proves the price was taken once and in full.
  P().SetCurrentGold(price + U(7));
  Run(0.02);  // the window follows the purse
  EXPECT_EQ(panel->buttonImage->sprite, "UI/Icons/button_build");
  Press(panel);
  EXPECT_EQ(S(VT::Elephantine).state, Building_Direction::Build_Complete);
  EXPECT_TRUE(P().CurrentGold() == U(7));
  EXPECT_EQ(P().houseVillageCount, 4);
}

TEST_F(VillageBuildUIControllerTest, AnUpgradeNeedsBothCurrenciesAndTakesBothPrices) {
  SetBuilt(VT::Neo_Abydos, 2);
  AllVillageContainer* all = BuildVillages(1);
  const Ulimf gold = all->GetVillageUpgradeGoldPrice(VT::Neo_Abydos);
  const Ulimf solar = all->GetVillageUpgradeSolarPrice(VT::Neo_Abydos);
  // With a zero solar price, one less than the price would not be a shortage and the refusal below
  // would test nothing.
  ASSERT_FALSE(solar.IsZero());
  // Payments fall due when this count reaches one second. The waits here add up to about 1.3 s,
  // enough for a payment from zero, but from -100 the first is 101 s away.
  S(VT::Neo_Abydos).lastCostSec = -100.0f;  // no production while the purse is counted
  VillageBuildUIController* panel = Panel();
  // Gold is ample and solar one short, so only the solar check can refuse.
  P().SetCurrentGold(gold + U(100));
  P().SetCurrentSolar(solar - U(1));
  panel->OpenUI(Village(VT::Neo_Abydos));
  Run(0.3);
  EXPECT_EQ(panel->levelText->text(), "Lv.2");
  EXPECT_EQ(panel->solarPriceText->text(), Ulimf::UlimfToString(solar));
  EXPECT_EQ(panel->buttonImage->sprite, "UI/Icons/button_inactive");
  Press(panel);
  // An accepted upgrade lands only after a delay, so checking the level at once would miss one
  // wrongly started.
  Run(0.5);
  EXPECT_EQ(S(VT::Neo_Abydos).level, 2) << "solar power is short";
  EXPECT_TRUE(Alerted(AlertType::LackOfSolar));
  EXPECT_FALSE(Alerted(AlertType::LackOfGold));
  EXPECT_TRUE(P().CurrentGold() == gold + U(100));
  EXPECT_TRUE(P().CurrentSolar() == solar - U(1));
  P().SetCurrentSolar(solar);
  Run(0.02);
  Press(panel);
  Run(0.5);  // the production swell, then the upgrade
  EXPECT_EQ(S(VT::Neo_Abydos).level, 3);
  EXPECT_TRUE(P().CurrentGold() == U(100));
  EXPECT_TRUE(P().CurrentSolar().IsZero());
  EXPECT_EQ(panel->levelText->text(), "Lv.3");
  EXPECT_TRUE(all->GetSecGold() == Functions::VillageGoldProduction(3));
  // The window stays open after an upgrade and must already show the price of the next one, level
  // 4.
  EXPECT_EQ(panel->goldPriceText->text(), Ulimf::UlimfToString(all->GetVillageUpgradeGoldPrice(VT::Neo_Abydos)));
}

// Holding the button repeats upgrades until the first design change, where the window closes.
TEST_F(VillageBuildUIControllerTest, HoldingTheButtonUpgradesUpToTheDesignChangeThenCloses) {
  const int c = table_->lv_village_change();
  SetBuilt(VT::Neo_Abydos, 1);
  BuildVillages(1);
  // Both purses must outlast every upgrade up to level c; otherwise the repeat would stop for lack
  // of money and not at the design change.
  P().SetCurrentGold(Ulimf("C", Decimal(1)));
  P().SetCurrentSolar(Ulimf("C", Decimal(1)));
  VillageBuildUIController* panel = Panel();
  panel->OpenUI(Village(VT::Neo_Abydos));
  Run(0.3);
  panel->buildButton->PointerDown();
  // The button stays down throughout: the repeats must climb from level 1 to c within these six
  // seconds and go no further.
  Run(6.0);
  EXPECT_EQ(S(VT::Neo_Abydos).level, c);
  Run(0.4);
  EXPECT_FALSE(panel->isOpen());
  // The release comes after the window has closed; the second that follows would reveal an upgrade
  // it set off.
  panel->buildButton->PointerUp(true);
  Run(1.0);
  EXPECT_EQ(S(VT::Neo_Abydos).level, c);
  // Stages count from 0, so level c shows index 1. The stage changes a second after the level
  // does, which the waits above cover.
  EXPECT_EQ(ShownStage(Village(VT::Neo_Abydos)), 1);
}

TEST_F(VillageBuildUIControllerTest, AtTheTopLevelTheWindowShowsMaxAndNothingIsCharged) {
  SetBuilt(VT::Neo_Abydos, table_->lv_village_max());
  BuildVillages(1);
  // Plenty of gold, so the refusal comes from the level cap and the alert is Disable_Build, not a
  // shortage.
  P().SetCurrentGold(Ulimf("C", Decimal(1)));
  VillageBuildUIController* panel = Panel();
  panel->OpenUI(Village(VT::Neo_Abydos));
  Run(0.3);
  EXPECT_FALSE(Active(panel->costGroup));
  EXPECT_EQ(panel->buttonImage->sprite, "UI/Icons/button_maxlevel");
  Press(panel);
  Run(0.5);
  EXPECT_EQ(S(VT::Neo_Abydos).level, table_->lv_village_max());
  EXPECT_TRUE(Alerted(AlertType::Disable_Build));
  // The exact comparison relies on the two waits totalling 0.8 s, less than the second a payment
  // needs; longer waits would let production into the purse.
  EXPECT_TRUE(P().CurrentGold() == Ulimf("C", Decimal(1)));
}

}  // namespace
