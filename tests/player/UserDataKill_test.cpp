// A save killed at any moment (kill -9, as a crash or a power cut would) leaves a whole record:
// the one before or the one being written, and a whole backup beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Settings.h"
#include "player/UserData.h"

namespace {

namespace fs = std::filesystem;

TEST(UserDataKillTest, KilledInTheMiddleOfSavingLeavesAWholeRecord) {
  const fs::path dir = fs::temp_directory_path() / ("sandreach_kill_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (int stopAfter : {1, 4, 9, 17, 30}) {
    const std::string path = (dir / ("settings" + std::to_string(stopAfter) + ".db")).string();
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      ::execl(SANDREACH_SAVE_LOOP, SANDREACH_SAVE_LOOP, path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    FILE* lines = ::fdopen(out[0], "r");
    ASSERT_TRUE(lines);
    int last = 0;
    char buf[64];
    while (last < stopAfter && std::fgets(buf, sizeof buf, lines)) std::sscanf(buf, "saved %d", &last);
    ASSERT_EQ(last, stopAfter) << "the helper stopped saving by itself";
    // The helper goes on saving until the kill lands, which on a busy machine may be several
    // saves later. Every line it printed before dying is a save that had returned, so the last
    // line in the pipe tells which save was the last whole one.
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    while (std::fgets(buf, sizeof buf, lines)) {
      int n = 0;
      if (std::sscanf(buf, "saved %d", &n) == 1) last = std::max(last, n);
    }
    std::fclose(lines);
    ASSERT_TRUE(WIFSIGNALED(status));

    eng::Settings settings(path);
    ASSERT_TRUE(settings.IsOpen()) << settings.Error();
    std::string error;
    auto record = UserData::FromStoredText(settings.GetString(UserData::kGameDataKey), &error);
    ASSERT_TRUE(record) << "after save " << last << ": " << error;
    // The last reported save, or the one after it if it was stored before the kill: never an
    // older record, never a mix of two.
    EXPECT_TRUE(record->gem == last || record->gem == last + 1) << "gem " << record->gem << " after save " << last;
    EXPECT_EQ(record->upgradeQuestList, std::vector<int32_t>(static_cast<size_t>(record->gem % 97), record->gem));
    EXPECT_EQ(record->currentGold, Ulimf(Decimal(record->gem)) * Decimal(1000));
    if (record->gem > 1) {
      auto backup = UserData::FromStoredText(settings.GetString(UserData::kBackupKey), &error);
      ASSERT_TRUE(backup) << error;
      EXPECT_EQ(backup->gem, record->gem - 1);
    }
  }
  fs::remove_all(dir);
}

}  // namespace
