// The small local services: analytics lines beside the settings, and reminders that come due
// while the game runs shown in the game.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "engine/LocalNotifications.h"
#include "engine/Settings.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiTestEnv.h"
#include "ui/AnalyticsManager.h"
#include "ui/InterfaceShell.h"
#include "ui/LocalPushManager.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/PopupUIController.h"

namespace {

std::vector<nlohmann::json> Lines(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  // parse throws on a broken line, so each line has to be a complete JSON value by itself.
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(AnalyticsManagerTest, EventsAreJsonLinesBesideTheSettingsUntilSwitchedOff) {
  uitest::StoredSettings stored;
  uitest::Env env;
  const std::string path = AnalyticsManager::FilePath();
  EXPECT_EQ(path, (stored.dir / "analytics.jsonl").string());
  AnalyticsManager::GemSpendItem("Gold_4Hours");
  AnalyticsManager::AdTypeLogEvent("Nile");
  AnalyticsManager::AnimalLogEvent(AnimalType::Giraffe, 3);
  AnalyticsManager::HomingPigeon(2);
  auto lines = Lines(path);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["event"], "GemSpend_Gold_4Hours");
  // The stamp is fixed because the time comes from the test environment's clock and not from the
  // real one.
  EXPECT_EQ(lines[0]["time"], "2026-01-01T00:00:00Z");  // invariant form, UTC
  EXPECT_EQ(lines[1]["event"], "Ad_Nile");
  EXPECT_EQ(lines[1]["alsoSecondService"], true);
  // The animal's name is the parameter's key and the number its value.
  EXPECT_EQ(lines[2]["params"]["Giraffe"], 3);
  EXPECT_EQ(lines[3]["params"]["Count"], 2);

  AnalyticsManager::SetEnabled(false);
  stored.Reopen();  // the choice is stored
  EXPECT_FALSE(AnalyticsManager::Enabled());
  AnalyticsManager::TutorialEndLogEvent();
  // The event sent after switching off adds no line, and the four older ones stay in the file.
  EXPECT_EQ(Lines(path).size(), 4u);
}

TEST(LocalPushManagerTest, ChannelCancelAndADueReminderShownInTheGame) {
  uitest::StoredSettings stored;
  uitest::Env env;
  env.MakeManager();
  InterfaceShell::Install();
  eng::LoggedNotifications service;
  // The service is local to this test and set for the whole process, so it is taken out again at
  // the end.
  eng::SetLocalNotifications(&service);
  LocalPushManager& push = LocalPushManager::SharedInstance();
  push.InitializePushNotification();
  EXPECT_EQ(service.channel(), LocalPushManager::kChannelId);
  // Setting up cancels once, which clears reminders left from an earlier run before new ones are
  // added.
  EXPECT_EQ(service.cancelCount(), 1);
  push.SendPushNotification("Your villages are full", "Come back", 60.0);
  ASSERT_EQ(service.Scheduled().size(), 1u);

  env.device.AdvanceSeconds(59);
  push.ShowDue();
  // One second short of the 60. The popup may not have been created at all yet, so a null Instance
  // counts as not shown.
  EXPECT_TRUE(PopupUIController::Instance == nullptr || !PopupUIController::Instance->gameObject()->activeSelf());
  // 59 + 2 = 61 s, now past due. ShowDue is not called by hand this time: the running frames have
  // to find the reminder.
  env.device.AdvanceSeconds(2);
  for (int i = 0; i < 70; ++i) env.app->Step();  // the once-a-second check finds it
  ASSERT_NE(PopupUIController::Instance, nullptr);
  EXPECT_TRUE(PopupUIController::Instance->gameObject()->activeSelf());
  EXPECT_EQ(PopupUIController::Instance->titleText->text()->text(), "Your villages are full");
  EXPECT_TRUE(service.Scheduled().empty());  // shown once

  // An hour away, so it can leave the list just through the cancel and not by being shown.
  push.SendPushNotification("later", "", 3600.0);
  push.CancelAllNotification();
  EXPECT_TRUE(service.Scheduled().empty());
  eng::SetLocalNotifications(nullptr);
}

}  // namespace
