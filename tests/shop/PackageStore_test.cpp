// Packages bought through the store: a completed purchase grants its package once, a cancelled or
// failed one grants nothing, a run stopped between recording and granting grants at the next
// start (once), and a transaction id that comes back is refused. What each package grants.
#include "shop/PackageStore.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/Device.h"
#include "engine/Settings.h"
#include "engine/StoreDesktop.h"
#include "engine/StoreJournal.h"
#include "game/EgyptManager.h"
#include "player/UserData.h"
#include "tests/support/HeadlessGame.h"

namespace {

// Each test gets a fresh game on a device whose clock it owns. Restart swaps the settings and
// reloads the record inside that same game, so a test can check what survived on disk.
class PackageStoreTest : public ::testing::Test {
 protected:
  eng::ManualDevice device;
  std::unique_ptr<testenv::HeadlessGame> game;
  void SetUp() override {
    eng::SetDevice(&device);
    game = std::make_unique<testenv::HeadlessGame>();
    // A record the start-up check keeps (past the tutorial, starting plots open).
    PlayerStat& p = UserData::GetPlayerData();
    p.isTutorialClear = true;
    p.villageState[VillageType::Luxor].state = Building_Direction::Buildable;
    p.specialBuildingState[SpecialBuildingType::PigeonHouse].state = Building_Direction::Buildable;
    p.specialBuildingState[SpecialBuildingType::Hotel].state = Building_Direction::Buildable;
  }
  // As in the set-up, only reversed: the game ends while its device is still installed.
  void TearDown() override {
    game.reset();
    eng::SetDevice(nullptr);
  }
  // Restarts on the same settings file: what was not saved is gone, the record is read again.
  void Restart() {
    // On a second Restart this reference names the very object that the assignment to reopened_
    // destroys, so the path is copied out first and s is not used afterwards.
    eng::Settings& s = eng::GetSettings();
    const std::string path = s.Path();
    reopened_ = std::make_unique<eng::Settings>(path);
    // The reopened settings must be in force before LoadData, which would otherwise read the old
    // object with its unsaved values. Dropping the record in memory makes the load start from the
    // stored text.
    eng::SetSettings(reopened_.get());
    UserData::playerData.reset();
    UserData::LoadData();
  }
  int Gems() const { return UserData::GetPlayerData().CurrentGem(); }
  const EgyptState& table() { return game->table(); }
  // Owns the settings that SetSettings knows only by pointer, so it must live as long as they are
  // in use.
  std::unique_ptr<eng::Settings> reopened_;
};

TEST_F(PackageStoreTest, ASandboxPurchaseGrantsOnlyWhenConfirmed) {
  PackageStore::InstallDesktop("sandbox");
  auto* store = dynamic_cast<eng::StoreDesktop*>(eng::GetStore());
  ASSERT_NE(store, nullptr);
  std::vector<std::string> asked;
  auto sub = store->confirmationAsked.Subscribe([&](const eng::StoreProduct& p) { asked.push_back(p.id); });

  PackageStore::Buy("gem_normal");
  // Buying only asks. The grant hangs on Confirm, which stands for the player's answer.
  EXPECT_EQ(Gems(), 0) << "nothing before the confirmation";
  store->Confirm(false);
  EXPECT_EQ(Gems(), 0) << "a cancelled purchase grants nothing";
  PackageStore::Buy("gem_normal");
  store->Confirm(true);
  EXPECT_EQ(Gems(), table().gem1_amount());
  // One question for the cancelled purchase and one for the confirmed one, so a cancel does not
  // block the next attempt.
  EXPECT_EQ(asked.size(), 2u);
  // A journal opened on the same settings sees the store's entries. None may still wait, or the
  // next start would grant the package again.
  EXPECT_TRUE(eng::StoreJournal(eng::GetSettings()).Pending().empty());
  Restart();
  EXPECT_EQ(Gems(), table().gem1_amount()) << "the grant was saved";
  EXPECT_EQ(PackageStore::SettlePending(), 0) << "and is never granted again";
  EXPECT_EQ(Gems(), table().gem1_amount());
}

TEST_F(PackageStoreTest, WithoutTheSandboxAPurchaseFailsAndGrantsNothing) {
  PackageStore::InstallDesktop("none");
  PackageStore::Buy("gem_special");
  EXPECT_EQ(Gems(), 0);
  // A failed purchase must not use up the larger first grant.
  EXPECT_FALSE(UserData::GetPlayerData().isGemSpecialFirstBuy);
  EXPECT_TRUE(eng::StoreJournal(eng::GetSettings()).Pending().empty());
}

TEST_F(PackageStoreTest, ARunStoppedBetweenRecordAndGrantGrantsOnceAtTheNextStart) {
  // Saves the fixture's record so that Restart has one to load. The journal entry comes after it
  // and is written separately.
  UserData::SaveData();
  eng::StoreJournal journal(eng::GetSettings());
  // The store answered, the journal entry reached the disk, and the run stopped there.
  ASSERT_EQ(journal.Record({"tx-crash", "gem_medium", device.UtcNowTicks()}),
            eng::StoreJournal::RecordResult::Recorded);
  Restart();
  // Loading the record grants nothing by itself. The waiting entry is paid only by SettlePending,
  // which returns how many it granted.
  EXPECT_EQ(Gems(), 0);
  EXPECT_EQ(PackageStore::SettlePending(), 1);
  EXPECT_EQ(Gems(), table().gem3_amount() * table().firstbuy_multi());
  // The second restart checks that both halves reached the disk: the gems in the record and the
  // mark that the entry is settled. Without the mark the next call would return 1 and pay again.
  Restart();
  EXPECT_EQ(Gems(), table().gem3_amount() * table().firstbuy_multi());
  EXPECT_EQ(PackageStore::SettlePending(), 0);
  EXPECT_EQ(Gems(), table().gem3_amount() * table().firstbuy_multi());
}

TEST_F(PackageStoreTest, AReplayedTransactionIdIsRefused) {
  const eng::StoreTransaction t{"tx-7", "ticket_01", device.UtcNowTicks()};
  EXPECT_TRUE(PackageStore::Grant(t));
  EXPECT_FALSE(PackageStore::Grant(t));
  // The id alone decides. A different product under a known id is refused as well.
  EXPECT_FALSE(PackageStore::Grant({"tx-7", "gem_special", device.UtcNowTicks()})) << "same id, other product";
  Restart();
  EXPECT_FALSE(PackageStore::Grant(t)) << "also after a restart";
  // One grant's worth after four attempts.
  EXPECT_EQ(UserData::GetPlayerData().adsTicketNum, table().ticket_amount_ads1());
}

TEST_F(PackageStoreTest, GemPacksDoubleOnlyTheFirstTimeAndTheNormalPackNever) {
  struct Case {
    const char* package;
    int first, second;
  };
  // With a multiple of 2 and a pack of 100, the first purchase adds 200 and the second 100, so the
  // total after both is 300.
  const int m = table().firstbuy_multi();
  for (Case c : {Case{"gem_normal", table().gem1_amount(), table().gem1_amount()},
                 Case{"gem_small", table().gem2_amount() * m, table().gem2_amount()},
                 Case{"gem_medium", table().gem3_amount() * m, table().gem3_amount()},
                 Case{"gem_large", table().gem4_amount() * m, table().gem4_amount()},
                 Case{"gem_special", table().gem5_amount() * m, table().gem5_amount()}}) {
    // Taken anew for each package, so the gems of the earlier ones do not count.
    const int before = Gems();
    // Goes past the store and its journal. No transaction id is involved, so the same package can
    // be granted twice in a row.
    EgyptManager::PurchaseSuccess(c.package);
    EXPECT_EQ(Gems() - before, c.first) << c.package;
    EgyptManager::PurchaseSuccess(c.package);
    EXPECT_EQ(Gems() - before, c.first + c.second) << c.package;
  }
  const int before = Gems();
  EgyptManager::PurchaseSuccess("no_such_pack");
  // An unknown package name is ignored and leaves the gems as they were.
  EXPECT_EQ(Gems(), before);
}

TEST_F(PackageStoreTest, TheSubscriptionRunsFromTheNextDayForItsDaysWithoutServerTime) {
  PlayerStat& p = UserData::GetPlayerData();
  EgyptManager::PurchaseSuccess("gem_subscribe");
  const DateTime today = DateTime(device.LocalNowTicks()).Date();
  EXPECT_TRUE(p.isSubscribed);
  EXPECT_EQ(Gems(), table().Premium_paid());
  EXPECT_EQ(p.nextSubscribedDay, today.AddDays(1)) << "the device's date stands in for the server's";
  // Counted from today and not from the next day. With 30 days bought on 25 December, the first
  // day is 26 December and the last 24 January, which makes 30 with both ends included.
  EXPECT_EQ(p.lastSubscribedDay, today.AddDays(table().Premium_day()));
  EgyptManager::PurchaseSuccess("ticket_02");
  EXPECT_EQ(p.adsTicketNum, table().ticket_amount_ads2());
}

}  // namespace
