/*
 * Runs the settings store against real database files. Values set in memory reach the disk only
 * through Save, and a Save that fails leaves both the file and the pending changes as they were.
 * The fixture gives each test its own directory. Persistence is checked by opening another
 * eng::Settings on the same path, because the first object would answer from its own unsaved
 * state.
 */
#include "engine/Settings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test processes that run at the same time out
    // of each other's files.
    dir_ = fs::temp_directory_path() / ("sandreach_settings_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that stopped before TearDown may have left a directory under the same name, and an old
    // settings.db would change the results.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "settings.db").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
  std::string path_;
};

TEST_F(SettingsTest, ValuesSurviveReopenOnlyAfterSave) {
  {
    eng::Settings s(path_);
    ASSERT_TRUE(s.IsOpen()) << s.Error();
    s.SetString("GameData", "AAEAAAD/////");
    s.SetInt("IsBgmMute", 1);
    s.SetInt("LocalizationIndex", -1);
    // Despite its key, this value is set before Save and does reach the file. Only Unsaved2 comes
    // too late.
    s.SetString("Unsaved", "x");
    EXPECT_TRUE(s.HasUnsavedChanges());
    ASSERT_TRUE(s.Save()) << s.Error();
    EXPECT_FALSE(s.HasUnsavedChanges());
    s.SetString("Unsaved2", "lost");  // never flushed
  }
  eng::Settings s(path_);
  ASSERT_TRUE(s.IsOpen());
  EXPECT_EQ(s.GetString("GameData"), "AAEAAAD/////");
  EXPECT_EQ(s.GetInt("IsBgmMute"), 1);
  // The default 7 differs from the stored -1, so a lost value would show up as 7.
  EXPECT_EQ(s.GetInt("LocalizationIndex", 7), -1);
  EXPECT_EQ(s.GetString("Unsaved"), "x");
  EXPECT_FALSE(s.HasKey("Unsaved2"));
}

TEST_F(SettingsTest, DefaultsKindsAndDeletes) {
  eng::Settings s(path_);
  EXPECT_EQ(s.GetString("missing", "dflt"), "dflt");
  EXPECT_EQ(s.GetInt("missing", -1), -1);
  s.SetInt("n", 5);
  s.SetString("t", "True");
  // A key of the other kind reads as the default, as the engine's stored settings always did.
  EXPECT_EQ(s.GetString("n", "d"), "d");
  // The text "True" is not converted to a number, so the caller's 3 comes back.
  EXPECT_EQ(s.GetInt("t", 3), 3);
  EXPECT_TRUE(s.IsInt("n"));
  EXPECT_TRUE(s.IsString("t"));
  ASSERT_TRUE(s.Save());
  // "n" is already in the file from the Save above, so the next Save has to remove a stored entry,
  // not just drop a pending one.
  s.DeleteKey("n");
  s.SetString("t", "");  // an empty string is a value, not a delete
  ASSERT_TRUE(s.Save());
  eng::Settings again(path_);
  EXPECT_FALSE(again.HasKey("n"));
  EXPECT_TRUE(again.HasKey("t"));
  EXPECT_EQ(again.GetString("t", "d"), "");
}

TEST_F(SettingsTest, KeysAndValuesAreDataNeverSql) {
  const std::string nasty = "x'); DROP TABLE settings; --";
  // The length 5 is needed: built from the literal alone, the string would stop at the zero byte
  // and hold only "a".
  std::string binary("a\0b\xff\n", 5);
  {
    eng::Settings s(path_);
    s.SetString(nasty, nasty);
    s.SetString("binary", binary);
    ASSERT_TRUE(s.Save()) << s.Error();
  }
  eng::Settings s(path_);
  EXPECT_EQ(s.GetString(nasty), nasty);
  EXPECT_EQ(s.GetString("binary"), binary);
}

TEST_F(SettingsTest, FailedCommitChangesNothingAndKeepsChangesPending) {
  eng::Settings s(path_);
  s.SetString("GameData", "old");
  s.SetString("GameDataBackup", "older");
  ASSERT_TRUE(s.Save());

  // Another connection holds the write lock, so our transaction cannot commit.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // The lock is released further down on this same thread, so waiting for it could not succeed.
  s.SetBusyTimeoutMs(0);
  s.SetString("GameData", "new");
  s.SetString("GameDataBackup", "old");
  EXPECT_FALSE(s.Save());
  EXPECT_FALSE(s.Error().empty());
  EXPECT_TRUE(s.HasUnsavedChanges());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  {
    eng::Settings view(path_);
    // Neither key may show its new value: a half-written pair would leave the data and its backup
    // out of step.
    EXPECT_EQ(view.GetString("GameData"), "old");
    EXPECT_EQ(view.GetString("GameDataBackup"), "older");
  }
  ASSERT_TRUE(s.Save()) << s.Error();  // the pending pair goes in together once the lock is free
  eng::Settings view(path_);
  EXPECT_EQ(view.GetString("GameData"), "new");
  EXPECT_EQ(view.GetString("GameDataBackup"), "old");
}

TEST_F(SettingsTest, UnreadableOrMissingFilesAreReportedAndNeverOverwritten) {
  {
    // ExistingOnly must not create the file as a side effect, which the exists check below
    // confirms.
    eng::Settings s(path_, eng::Settings::Open::ExistingOnly);
    EXPECT_FALSE(s.IsOpen());
    EXPECT_NE(s.Error().find("no such settings file"), std::string::npos);
    EXPECT_FALSE(fs::exists(path_));
  }
  { std::ofstream(path_) << "this is not a database, but it is someone's file"; }
  eng::Settings s(path_);
  EXPECT_FALSE(s.IsOpen());
  EXPECT_FALSE(s.Error().empty());
  s.SetString("GameData", "x");
  EXPECT_FALSE(s.Save());
  std::ifstream in(path_);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "this is not a database, but it is someone's file");
}

TEST_F(SettingsTest, GameInstancePutsAnUnreadableFileAside) {
  { std::ofstream(path_) << "garbage"; }
  eng::SetSettingsPath(path_);
  // The garbage file is moved to the .unreadable name, and a new, usable database takes its place
  // at the same path.
  eng::Settings& s = eng::GetSettings();
  EXPECT_TRUE(s.IsOpen()) << s.Error();
  s.SetInt("TermsAgree", 1);
  EXPECT_TRUE(s.Save());
  EXPECT_TRUE(fs::exists(path_ + ".unreadable"));
  eng::SetSettingsPath("");

  eng::Settings memoryOnly("");
  EXPECT_FALSE(memoryOnly.Save());
}

}  // namespace
