// The desktop store and the transaction journal: each purchase ends in exactly one answer, and a
// completed transaction is recorded before its grant, granted once, and never again when its id
// comes back.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/Device.h"
#include "engine/Settings.h"
#include "engine/StoreDesktop.h"
#include "engine/StoreJournal.h"

namespace {

// One call of a store callback, copied so that it can be checked after the purchase has ended.
struct Answer {
  eng::PurchaseResult result;
  eng::StoreTransaction transaction;
  std::string message;
};

// Keeps the answers in the order they arrive. Their count matters as much as their content: a
// purchase answered twice, or not at all, shows in the size.
struct Recorder {
  std::vector<Answer> answers;
  eng::Store::Done done() {
    // The callback captures this, so a Recorder must outlive the purchases it was passed to.
    return [this](eng::PurchaseResult r, const eng::StoreTransaction& t, const std::string& m) {
      answers.push_back({r, t, m});
    };
  }
};

TEST(StoreDesktopTest, WithoutTheSandboxEveryPurchaseFailsSayingWhy) {
  // The product is in the list, so the failure below comes from the mode and not from an unknown
  // id.
  eng::StoreDesktop store(eng::StoreDesktop::Mode::Unavailable, {{"gem_small", "$4.99"}});
  Recorder r;
  store.Purchase("gem_small", r.done());
  ASSERT_EQ(r.answers.size(), 1u);
  EXPECT_EQ(r.answers[0].result, eng::PurchaseResult::Failed);
  EXPECT_EQ(r.answers[0].message, "purchases are not available in this build");
  EXPECT_TRUE(r.answers[0].transaction.id.empty());
  EXPECT_FALSE(store.IsPurchasing());
}

TEST(StoreDesktopTest, TheSandboxCompletesOnlyWhatIsConfirmed) {
  eng::ManualDevice device;
  // With this device installed, the time stamped on a transaction can be compared exactly with the
  // device's clock.
  eng::SetDevice(&device);
  eng::StoreDesktop store(eng::StoreDesktop::Mode::Sandbox, {{"gem_small", "$4.99"}, {"ticket_01", "$2.99"}});
  std::vector<std::string> asked;
  // A sandbox purchase needs a listener to stay open. With none it is cancelled at once, as the
  // next test shows.
  auto sub =
      store.confirmationAsked.Subscribe([&](const eng::StoreProduct& p) { asked.push_back(p.id + " " + p.price); });
  Recorder r;

  store.Purchase("gem_small", r.done());
  EXPECT_TRUE(store.IsPurchasing());
  EXPECT_TRUE(r.answers.empty()) << "nothing is decided before the player answers";
  ASSERT_EQ(asked, std::vector<std::string>{"gem_small $4.99"});
  // A second purchase while the first waits is refused at once; the first still waits.
  store.Purchase("ticket_01", r.done());
  ASSERT_EQ(r.answers.size(), 1u);
  EXPECT_EQ(r.answers[0].result, eng::PurchaseResult::Failed);
  store.Confirm(true);
  // Answers come in the order of the decisions, not of the purchases: index 0 is the refused
  // ticket_01, index 1 the gem_small that was asked for first.
  ASSERT_EQ(r.answers.size(), 2u);
  EXPECT_EQ(r.answers[1].result, eng::PurchaseResult::Completed);
  EXPECT_EQ(r.answers[1].transaction.product, "gem_small");
  EXPECT_FALSE(r.answers[1].transaction.id.empty());
  EXPECT_EQ(r.answers[1].transaction.utcTicks, device.UtcNowTicks());

  // The confirmed purchase has ended, so the store accepts a new one, and declining it gives
  // Cancelled rather than Failed.
  store.Purchase("ticket_01", r.done());
  store.Confirm(false);
  ASSERT_EQ(r.answers.size(), 3u);
  EXPECT_EQ(r.answers[2].result, eng::PurchaseResult::Cancelled);
  store.Confirm(true);  // no purchase open: nothing happens
  EXPECT_EQ(r.answers.size(), 3u);

  // The same product is bought again, so the ids compared below cannot differ merely because the
  // products do.
  store.Purchase("gem_small", r.done());
  store.Confirm(true);
  ASSERT_EQ(r.answers.size(), 4u);
  EXPECT_NE(r.answers[3].transaction.id, r.answers[1].transaction.id) << "every completed purchase has its own id";

  store.Purchase("no_such_pack", r.done());
  EXPECT_EQ(r.answers.back().result, eng::PurchaseResult::Failed);
  // The device is a local variable, so the global pointer to it has to be cleared before the test
  // returns.
  eng::SetDevice(nullptr);
}

TEST(StoreDesktopTest, ASandboxPurchaseNobodyCanConfirmIsCancelled) {
  eng::StoreDesktop store(eng::StoreDesktop::Mode::Sandbox);
  Recorder r;
  // Nobody subscribes to confirmationAsked, so the purchase is answered inside this call instead
  // of waiting for a Confirm that would not come.
  store.Purchase("gem_small", r.done());
  ASSERT_EQ(r.answers.size(), 1u);
  EXPECT_EQ(r.answers[0].result, eng::PurchaseResult::Cancelled);
}

// Gives each test a settings file on disk that can be closed and reopened to act out a restart. A
// journal works on the Settings object it was built with, and Reopen replaces that object, so the
// tests build a new StoreJournal after each Reopen.
class StoreJournalTest : public ::testing::Test {
 protected:
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sandreach-journal-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::unique_ptr<eng::Settings> settings;
  void SetUp() override {
    std::filesystem::create_directories(dir);
    Reopen();
  }
  void TearDown() override {
    // The database is closed before its directory is deleted.
    settings.reset();
    // With an error code, a failed removal does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // A restart: everything not saved is gone.
  void Reopen() {
    // Without this line, make_unique would open the new connection while the old one was still
    // open, since the assignment releases the old object last.
    settings.reset();
    settings = std::make_unique<eng::Settings>((dir / "settings.db").string());
    ASSERT_TRUE(settings->IsOpen()) << settings->Error();
  }
  static eng::StoreTransaction T(const char* id, const char* product, int64_t ticks) { return {id, product, ticks}; }
};

TEST_F(StoreJournalTest, ARecordedTransactionIsOnDiskBeforeTheGrantAndPendingUntilMarked) {
  {
    eng::StoreJournal j(*settings);
    // The later transaction goes in first, at 200 ticks before 100, so the oldest-first order
    // checked below cannot be the order of insertion.
    EXPECT_EQ(j.Record(T("tx-1", "gem_small", 200)), eng::StoreJournal::RecordResult::Recorded);
    EXPECT_EQ(j.Record(T("tx-0", "ticket_01", 100)), eng::StoreJournal::RecordResult::Recorded);
  }
  // The test itself has not called Save, so whatever is found after this was written to disk by
  // Record.
  Reopen();  // the run stopped before granting
  eng::StoreJournal j(*settings);
  auto pending = j.Pending();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].id, "tx-0") << "oldest first";
  EXPECT_EQ(pending[0].product, "ticket_01");
  EXPECT_EQ(pending[1].id, "tx-1");
  EXPECT_EQ(pending[1].utcTicks, 200);

  j.MarkGranted("tx-0");
  EXPECT_EQ(j.Pending().size(), 1u);
  Reopen();  // the mark was never saved: still pending, so the grant (saved with it) is redone
  EXPECT_EQ(eng::StoreJournal(*settings).Pending().size(), 2u);

  eng::StoreJournal again(*settings);
  again.MarkGranted("tx-0");
  again.MarkGranted("tx-1");
  // MarkGranted changes only the settings in memory. This Save makes both marks last, together
  // with anything else the caller changed alongside them.
  ASSERT_TRUE(settings->Save());
  Reopen();
  eng::StoreJournal after(*settings);
  EXPECT_TRUE(after.Pending().empty());
  // A granted entry leaves the pending list but stays on record, which is how a returning id is
  // recognised after a restart.
  EXPECT_TRUE(after.IsGranted("tx-0"));
  EXPECT_TRUE(after.IsGranted("tx-1"));
}

TEST_F(StoreJournalTest, AReplayedOrUnusableIdIsRefused) {
  eng::StoreJournal j(*settings);
  ASSERT_EQ(j.Record(T("tx-9", "gem_small", 1)), eng::StoreJournal::RecordResult::Recorded);
  // The id is refused even while its first transaction is still pending, so one purchase cannot be
  // queued twice.
  EXPECT_EQ(j.Record(T("tx-9", "gem_small", 1)), eng::StoreJournal::RecordResult::Replayed);
  j.MarkGranted("tx-9");
  // The product and the ticks differ here. The id alone decides whether a transaction is a replay.
  EXPECT_EQ(j.Record(T("tx-9", "gem_special", 5)), eng::StoreJournal::RecordResult::Replayed);
  for (const char* bad : {"", "a|b", "with space", "new\nline"})
    EXPECT_EQ(j.Record(T(bad, "gem_small", 1)), eng::StoreJournal::RecordResult::BadId) << bad;
  // tx-9 is granted and the bad ids were not stored, so nothing is left to grant.
  EXPECT_TRUE(j.Pending().empty());
  EXPECT_TRUE(j.IsGranted("tx-9"));
}

TEST_F(StoreJournalTest, AnUnreadableEntryIsLeftAloneAndNeverGranted) {
  // Puts a value the journal cannot read under a key of its own, as if the entry for the id "odd"
  // were damaged.
  settings->SetString(std::string(eng::StoreJournal::kKeyPrefix) + "odd", "something else");
  eng::StoreJournal j(*settings);
  EXPECT_TRUE(j.Pending().empty());
  // The id counts as taken although its entry cannot be read, so Record does not overwrite it and
  // no grant follows.
  EXPECT_EQ(j.Record(T("odd", "gem_small", 1)), eng::StoreJournal::RecordResult::Replayed);
}

}  // namespace
