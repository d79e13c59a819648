// The game's answer to saves that fail: the message dialog once per stretch of failing saves, and
// a save tried again every few seconds until one works.
#include "ui/SaveProblemNotice.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/GameObject.h"
#include "player/UserData.h"
#include "tests/ui/UiTestEnv.h"
#include "ui/LocalizationTextSetting.h"
#include "ui/PopupUIController.h"

namespace {

TEST(SaveProblemNotice, TellsThePlayerAndRetriesUntilASaveWorks) {
  uitest::StoredSettings stored;
  uitest::Env env;
  env.MakeManager();
  eng::Settings& settings = *stored.settings;
  settings.SetString("x", "1");
  ASSERT_TRUE(settings.Save());
  auto* notice = eng::GameObject::Create("SaveProblemNotice")->AddComponent<SaveProblemNotice>();
  env.app->Step(0.02);
  EXPECT_FALSE(notice->SavingFails());

  // Another program holds the file, so the record's save fails.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((stored.dir / "settings.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  settings.SetBusyTimeoutMs(0);
  UserData::Initialize();
  UserData::GetPlayerData().gem = 42;
  EXPECT_FALSE(UserData::SaveData());
  EXPECT_TRUE(notice->SavingFails());
  env.app->Step(0.02);
  ASSERT_NE(PopupUIController::Instance, nullptr);
  EXPECT_EQ(PopupUIController::Instance->messageText->GetKey(), SaveProblemNotice::kMessageKey);
  EXPECT_EQ(notice->TimesShown(), 1);

  // Still held at the first retry: no second message.
  for (int i = 0; i < 550; ++i) env.app->Step(0.02);
  EXPECT_TRUE(notice->SavingFails());
  EXPECT_EQ(notice->TimesShown(), 1);

  // Let go: the next retry stores the record without the player doing anything.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  for (int i = 0; i < 550; ++i) env.app->Step(0.02);
  EXPECT_FALSE(notice->SavingFails());
  EXPECT_TRUE(settings.SaveProblem().empty());
  eng::Settings reread((stored.dir / "settings.db").string(), eng::Settings::Open::ReadOnly);
  auto record = UserData::FromStoredText(reread.GetString(UserData::kGameDataKey));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->gem, 42);
  UserData::playerData.reset();
}

}  // namespace
