// The save tool as players and support staff run it: show, export, import and check, with the
// exit codes and messages of its errors.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "player/UserData.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int code = -1;
  std::string out;  // stdout and stderr together
};

// The shell behind popen splits args, so paths in it must hold no spaces or shell characters. The
// code stays -1 when the tool cannot be started or ends by a signal, which matches none of the
// exit codes the tests expect (0, 1 or 2).
ToolRun Tool(const std::string& args) {
  ToolRun r;
  FILE* p = ::popen((std::string(SANDREACH_SAVE_TOOL) + " " + args + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // Reading to the end comes first: a tool still writing to a full pipe would never exit, and
  // pclose waits for that exit. Files the tool wrote are therefore complete once Tool returns.
  int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class SaveToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart. Tests in one process share the name, so the folder
    // is emptied before each.
    dir_ = fs::temp_directory_path() / ("sandreach_tool_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    eng::Log::SetConsole(false);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string P(const char* name) { return (dir_ / name).string(); }
  // A record the game keeps at start.
  static std::string Played(int gem) {
    // This replaces the record held by UserData, so each call starts fresh. Text returned earlier
    // is a separate string: the one with 11 gems survives the later call for 22.
    UserData::Initialize();
    PlayerStat& p = UserData::GetPlayerData();
    for (auto& [k, v] : p.villageState) v.state = Building_Direction::Build_Complete;
    for (auto& [k, v] : p.specialBuildingState) v.state = Building_Direction::Build_Complete;
    p.isTutorialClear = true;
    p.gem = gem;
    return UserData::ToStoredText(p);
  }
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // tool is run on it.
  void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
  fs::path dir_;
};

TEST_F(SaveToolTest, ShowsExportsImportsAndChecks) {
  const std::string first = Played(11);
  {
    eng::Settings s(P("game.db"));
    s.SetString(UserData::kGameDataKey, first);
    ASSERT_TRUE(s.Save());
  }
  // show: from the settings file and from the pasted text alike.
  Write(P("pasted.txt"), Played(22) + "\n");
  ToolRun shown = Tool("show " + P("game.db"));
  ASSERT_EQ(shown.code, 0) << shown.out;
  // Since both output streams are merged, a stray log line would break the parse as well as a
  // wrong value.
  EXPECT_EQ(nlohmann::json::parse(shown.out)["gem"], 11);
  ToolRun fromText = Tool("show --compact " + P("pasted.txt"));
  ASSERT_EQ(fromText.code, 0) << fromText.out;
  EXPECT_EQ(nlohmann::json::parse(fromText.out)["gem"], 22);

  // export gives the stored text.
  ToolRun exported = Tool("export " + P("game.db"));
  ASSERT_EQ(exported.code, 0);
  EXPECT_EQ(exported.out, first + "\n");

  // import: stored, the old record kept as the backup, and check is happy with the file.
  ToolRun imported = Tool("import " + P("game.db") + " " + P("pasted.txt"));
  ASSERT_EQ(imported.code, 0) << imported.out;
  {
    eng::Settings s(P("game.db"));
    EXPECT_EQ(UserData::FromStoredText(s.GetString(UserData::kGameDataKey))->gem, 22);
    EXPECT_EQ(s.GetString(UserData::kBackupKey), first);
  }
  ToolRun checked = Tool("check " + P("game.db"));
  EXPECT_EQ(checked.code, 0) << checked.out;
  EXPECT_NE(checked.out.find("GameDataBackup: readable"), std::string::npos) << checked.out;
  // The main record now has 22 gems, so 11 can only come from the backup key.
  ToolRun backup = Tool("show --key GameDataBackup " + P("game.db"));
  EXPECT_EQ(nlohmann::json::parse(backup.out)["gem"], 11);
}

TEST_F(SaveToolTest, ErrorsSayWhatIsWrongAndExitNonZero) {
  Write(P("broken.txt"), "AAEAAAD/////AQAAAAAAAAAM");
  Write(P("empty.txt"), "  \n");
  UserData::Initialize();
  // Turned into text before Played(5) below resets the shared record and marks the tutorial as
  // finished.
  Write(P("fresh.txt"), UserData::ToStoredText(UserData::GetPlayerData()));  // tutorial not finished
  {
    eng::Settings s(P("game.db"));
    s.SetString(UserData::kGameDataKey, Played(5));
    ASSERT_TRUE(s.Save());
  }
  struct Case {
    std::string args;
    int code;
    const char* says;
  };
  // Code 2 means the command or file cannot be used at all, code 1 that the content was refused.
  // The same broken.txt gives 1 for show, which accepts pasted text, but 2 for export, which needs
  // a settings file.
  const Case cases[] = {
      {"", 2, "usage"},
      {"frobnicate x", 2, "usage"},
      {"show " + P("missing.db"), 2, "cannot open"},
      {"show " + P("broken.txt"), 1, "not a readable record"},
      {"show " + P("empty.txt"), 1, "empty"},
      {"show --key Nothing " + P("game.db"), 1, "no record under \"Nothing\""},
      {"export " + P("broken.txt"), 2, "not a settings file"},
      {"import " + P("game.db") + " " + P("broken.txt"), 1, "cannot be read"},
      {"import " + P("game.db") + " " + P("fresh.txt"), 1, "tutorial"},
      {"check " + P("broken.txt"), 1, "unreadable"},
      {"check " + P("fresh.txt"), 1, "start over"},
  };
  for (const Case& c : cases) {
    ToolRun r = Tool(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << ": " << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
  }
  // The refused imports left the file as it was.
  eng::Settings s(P("game.db"));
  EXPECT_EQ(UserData::FromStoredText(s.GetString(UserData::kGameDataKey))->gem, 5);
  // A successful import stores the old record under this key, so its absence shows that the
  // refusals came before any backup was written.
  EXPECT_FALSE(s.HasKey(UserData::kBackupKey));
}

}  // namespace
