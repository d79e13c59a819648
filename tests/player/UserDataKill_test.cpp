// A save killed at any moment (kill -9, as a crash or a power cut would) leaves a whole record:
// the one before or the one being written, and a whole backup beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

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
    // The helper is already writing the next save when its line arrives.
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::fclose(lines);
    ASSERT_EQ(last, stopAfter) << "the helper stopped saving by itself";
    ASSERT_TRUE(WIFSIGNALED(status));

    eng::Settings settings(path);
    ASSERT_TRUE(settings.IsOpen()) << settings.Error();
    std::string error;
    auto record = UserData::FromStoredText(settings.GetString(UserData::kGameDataKey), &error);
    ASSERT_TRUE(record) << "after save " << last << ": " << error;
    EXPECT_TRUE(record->gem == last || record->gem == last + 1) << "gem " << record->gem << " after save " << last;
    EXPECT_EQ(record->upgradeQuestList.size(), static_cast<size_t>(record->gem % 97));
    if (record->gem > 1) {
      auto backup = UserData::FromStoredText(settings.GetString(UserData::kBackupKey), &error);
      ASSERT_TRUE(backup) << error;
      EXPECT_EQ(backup->gem, record->gem - 1);
    }
  }
  fs::remove_all(dir);
}

}  // namespace
