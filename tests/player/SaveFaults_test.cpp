// Faults a player's machine meets, each against a real settings file: another program holding
// the file locked, a read-only place, a full disk, a file that is no database, values too large
// or of the wrong kind. In none of them may the player's stored record go out of play.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include <sys/wait.h>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "player/Base64.h"
#include "player/PlayerStatCodec.h"
#include "player/UserData.h"
#include "tests/player/PlayedRecord.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGem = 77;

// A folder of its own; a few hundred kilobytes of tmpfs when the case needs to fill it or make it
// read-only (as root a file mode does not stop writes, a read-only mount does).
class Place {
 public:
  explicit Place(const std::string& name) {
    dir_ = fs::temp_directory_path() / ("sandreach_fault_" + std::to_string(::getpid()) + "_" + name);
    Unmount();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Place() {
    Unmount();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Empty when mounted, else why not.
  std::string MountSmall(int kib) {
    const std::string opts = "size=" + std::to_string(kib) + "k";
    if (::mount("tmpfs", dir_.c_str(), "tmpfs", 0, opts.c_str()) != 0)
      return std::string("cannot mount a small file system here (") + std::strerror(errno) + ")";
    mounted_ = true;
    opts_ = opts;
    return {};
  }
  bool ReadOnly(bool on) {
    return ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | (on ? MS_RDONLY : 0), opts_.c_str()) == 0;
  }
  // Fills every free byte with a filler file.
  void Fill() {
    std::ofstream out(dir_ / "filler", std::ios::binary);
    std::string block(4096, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
    out.close();
    std::ofstream(dir_ / "filler", std::ios::app | std::ios::binary).put('x');
  }
  void Unfill() { fs::remove(dir_ / "filler"); }
  std::string File() const { return (dir_ / "settings.db").string(); }
  const fs::path& Dir() const { return dir_; }

 private:
  void Unmount() {
    if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    mounted_ = false;
  }
  fs::path dir_;
  bool mounted_ = false;
  std::string opts_;
};

// Another program holding the file: its own connection with an exclusive lock for `seconds`.
class LockHolder {
 public:
  LockHolder(const std::string& path, double seconds) {
    std::promise<bool> locked;
    auto taken = locked.get_future();
    thread_ = std::thread([path, seconds, p = std::move(locked)]() mutable {
      sqlite3* db = nullptr;
      bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                sqlite3_exec(db,
                             "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"
                             "INSERT OR REPLACE INTO settings VALUES('holder', 1)",
                             nullptr, nullptr, nullptr) == SQLITE_OK;
      p.set_value(ok);
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    });
    ok_ = taken.get();
  }
  ~LockHolder() { thread_.join(); }
  bool ok() const { return ok_; }

 private:
  std::thread thread_;
  bool ok_ = false;
};

class SaveFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::SetDevice(&device_);
    eng::Log::SetConsole(false);
    eng::Log::ClearRecent();
    subscription_ = eng::Settings::SavingChanged().Subscribe([this](const eng::Settings& s) {
      ++changes_;
      failing_ = !s.SaveProblem().empty();
    });
  }
  void TearDown() override {
    eng::SetSettings(nullptr);  // before the files go; the rest is the shared reset's
    eng::SetSettingsPath("");
    eng::Log::SetConsole(true);
  }
  // A played record (past the tutorial) stored in the file, as the game leaves it at quit.
  static void StorePlayed(const std::string& path, int gem) {
    eng::Settings s(path);
    ASSERT_TRUE(s.IsOpen()) << s.Error();
    eng::SetSettings(&s);
    MakePlayedRecord(gem);
    ASSERT_TRUE(UserData::SaveData());
    eng::SetSettings(nullptr);
    UserData::playerData.reset();
  }
  // The gems of the record stored in the file now, read as a separate program would.
  static int StoredGem(const std::string& path) {
    eng::Settings s(path, eng::Settings::Open::ReadOnly);
    auto record = UserData::FromStoredText(s.GetString(UserData::kGameDataKey));
    return record ? record->gem : -1;
  }
  static bool AnythingAside(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find("unreadable") != std::string::npos) return true;
    return false;
  }

  eng::ManualDevice device_{DateTime::FromParts(2026, 5, 1, 12, 0, 0).Ticks(), 0};
  eng::Event<const eng::Settings&>::Subscription subscription_;
  int changes_ = 0;
  bool failing_ = false;
};

struct FaultCase {
  const char* name;
  bool needsMount;
  // Turns the stored file into the fault; may give back a running holder.
  std::function<std::unique_ptr<LockHolder>(Place&)> make;
  // Ends the fault (nullptr: it does not end).
  std::function<void(Place&)> heal;
  bool playsStoredRecord;  // else a new record (the stored file is no record of ours)
  bool saveFailsAtStart;
  bool putAside;
  int lockWaitMs = 0;  // 0: the game's own wait
};

TEST_F(SaveFaultsTest, NoFaultAtStartTakesThePlayersRecordOutOfPlay) {
  const FaultCase cases[] = {
      {"locked for three seconds", false,
       [](Place& p) {
         auto holder = std::make_unique<LockHolder>(p.File(), 3.0);
         EXPECT_TRUE(holder->ok());
         return holder;
       },
       nullptr, true, false, false},
      // Held past the wait: the stored values are read as they stand and saving resumes once
      // the other program lets go (the holder ends when the start is over).
      {"locked longer than the wait", false,
       [](Place& p) {
         auto holder = std::make_unique<LockHolder>(p.File(), 3.0);
         EXPECT_TRUE(holder->ok());
         return holder;
       },
       [](Place&) {}, true, true, false, 500},
      {"read-only place", true,
       [](Place& p) {
         EXPECT_TRUE(p.ReadOnly(true));
         return nullptr;
       },
       [](Place& p) { EXPECT_TRUE(p.ReadOnly(false)); }, true, true, false},
      {"full disk", true,
       [](Place& p) {
         p.Fill();
         return nullptr;
       },
       [](Place& p) { p.Unfill(); }, true, true, false},
      {"not a database", false,
       [](Place& p) {
         std::ofstream(p.File(), std::ios::trunc) << "someone else's file, not a settings database";
         return nullptr;
       },
       nullptr, false, false, true},
      {"not a database in a read-only place", true,
       [](Place& p) {
         std::ofstream(p.File(), std::ios::trunc) << "someone else's file, not a settings database";
         EXPECT_TRUE(p.ReadOnly(true));
         return nullptr;
       },
       nullptr, false, true, false},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    Place place(std::string(c.name).substr(0, 12) + std::to_string(&c - cases));
    if (c.needsMount) {
      const std::string why = place.MountSmall(512);
      if (!why.empty()) {
        std::printf("[  SKIPPED ] case \"%s\": %s\n", c.name, why.c_str());
        continue;
      }
    }
    StorePlayed(place.File(), kGem);
    auto contents = [&] {
      std::ifstream in(place.File(), std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string before;
    changes_ = 0;
    failing_ = false;
    eng::Log::ClearRecent();
    eng::Settings::SetLockWaitMs(c.lockWaitMs);
    {
      std::unique_ptr<LockHolder> holder = c.make(place);
      before = contents();
      // The game's start: the settings file is opened by the first reader, then the record loads.
      eng::SetSettingsPath(place.File());
      UserData::LoadData();
    }
    const PlayerStat& p = UserData::GetPlayerData();
    if (c.playsStoredRecord)
      EXPECT_EQ(p.gem, kGem);
    else
      EXPECT_FALSE(p.isTutorialClear);
    EXPECT_EQ(AnythingAside(place.Dir()), c.putAside);
    EXPECT_EQ(failing_, c.saveFailsAtStart);
    EXPECT_EQ(!eng::GetSettings().SaveProblem().empty(), c.saveFailsAtStart);
    if (c.saveFailsAtStart) {
      EXPECT_GE(changes_, 1);
      EXPECT_TRUE(eng::Log::RecentContains("Progress cannot be saved"));
      if (c.lockWaitMs == 0) {  // a lock has ended with the start; the other faults last
        UserData::GetPlayerData().gem = kGem + 1;
        EXPECT_FALSE(UserData::SaveData());
      }
    }
    if (!c.putAside && !c.playsStoredRecord) {
      // The file that could not be read stays exactly as it was.
      EXPECT_TRUE(contents() == before);
    }
    if (c.heal) {
      c.heal(place);
      UserData::GetPlayerData().gem = kGem + 2;
      EXPECT_TRUE(UserData::SaveData()) << eng::GetSettings().Error();
      EXPECT_FALSE(failing_);
      EXPECT_TRUE(eng::GetSettings().SaveProblem().empty());
      eng::SetSettingsPath("");
      EXPECT_EQ(StoredGem(place.File()), kGem + 2);
    } else if (!c.saveFailsAtStart) {
      UserData::GetPlayerData().gem = kGem + 3;
      EXPECT_TRUE(UserData::SaveData()) << eng::GetSettings().Error();
      eng::SetSettingsPath("");
      EXPECT_EQ(StoredGem(place.File()), kGem + 3);
    }
    eng::SetSettingsPath("");
    UserData::playerData.reset();
    eng::Settings::SetLockWaitMs(0);
  }
}

// The disk filling up while the game runs: the save fails and says so, the record in play and
// the one stored stay as they were, and the first save after space is freed stores it all.
TEST_F(SaveFaultsTest, ADiskThatFillsDuringPlayLosesNothing) {
  Place place("fullplay");
  const std::string why = place.MountSmall(512);
  if (!why.empty()) GTEST_SKIP() << why;
  StorePlayed(place.File(), kGem);
  eng::SetSettingsPath(place.File());
  UserData::LoadData();
  ASSERT_TRUE(eng::GetSettings().SaveProblem().empty()) << eng::GetSettings().SaveProblem();
  place.Fill();
  // A large change, so the write-ahead log must grow.
  PlayerStat& p = UserData::GetPlayerData();
  p.gem = kGem + 10;
  p.upgradeQuestList.assign(60000, 7);
  EXPECT_FALSE(UserData::SaveData());
  EXPECT_TRUE(failing_);
  EXPECT_EQ(UserData::GetPlayerData().gem, kGem + 10);
  place.Unfill();
  EXPECT_TRUE(UserData::SaveData()) << eng::GetSettings().Error();
  EXPECT_FALSE(failing_);
  eng::SetSettingsPath("");
  EXPECT_EQ(StoredGem(place.File()), kGem + 10);
}

// Values in the file that the game cannot take as they are: each stays in the file whole, the
// rest loads, and a new save never writes over it.
struct ValueCase {
  const char* name;
  const char* key;    // where the odd value is stored
  const char* value;  // SQL giving it
  const char* kind;   // its typeof() in the file
  bool playsStoredRecord;
};

std::string Sql(sqlite3* db, const std::string& query) {
  std::string out;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    out = t ? t : "";
  }
  sqlite3_finalize(st);
  return out;
}

std::string RunSaveTool(const std::string& args, int* code) {
  std::string out;
  FILE* p = ::popen((std::string(SANDREACH_SAVE_TOOL) + " " + args + " 2>&1").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int status = ::pclose(p);
  *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST_F(SaveFaultsTest, AValueThatCannotBeTakenStaysWholeAndTheRestLoads) {
  // 65 MB: over the 64 MB a single value may have.
  const std::string big = "printf('%.*c', 68157440, 'A')";
  const ValueCase cases[] = {
      {"an oversized value beside the record", "Notes", "", "text", true},
      {"an oversized record", UserData::kGameDataKey, "", "text", false},
      {"a record stored as a blob", UserData::kGameDataKey, "x'00010203deadbeef'", "blob", false},
      {"a record stored as a number", UserData::kGameDataKey, "12345", "integer", false},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.name);
    Place place("value" + std::to_string(&c - cases));
    StorePlayed(place.File(), kGem);
    const std::string value = *c.value ? c.value : big;
    {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(place.File().c_str(), &db), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(
                    db, ("INSERT OR REPLACE INTO settings VALUES('" + std::string(c.key) + "', " + value + ")").c_str(),
                    nullptr, nullptr, nullptr),
                SQLITE_OK)
          << sqlite3_errmsg(db);
      sqlite3_close(db);
    }
    const bool oversized = !*c.value;
    if (oversized) {
      // The save tool reads the file too, and names what it skipped.
      int code = 0;
      const std::string out = RunSaveTool("check " + place.File(), &code);
      EXPECT_NE(out.find(std::string(c.key) + ": "), std::string::npos) << out;
      EXPECT_NE(out.find("68157440 bytes"), std::string::npos) << out;
      EXPECT_EQ(code, c.playsStoredRecord ? 0 : 1) << out;
    }
    eng::Log::ClearRecent();
    eng::SetSettingsPath(place.File());
    UserData::LoadData();
    if (c.playsStoredRecord) {
      EXPECT_EQ(UserData::GetPlayerData().gem, kGem);
      EXPECT_EQ(eng::GetSettings().SkippedKeys().count(c.key), 1u);
    } else {
      EXPECT_FALSE(UserData::GetPlayerData().isTutorialClear);
      EXPECT_TRUE(eng::Log::RecentContains("kept whole under \"GameDataUnreadable1\""));
    }
    UserData::GetPlayerData().gem = 5;
    ASSERT_TRUE(UserData::SaveData()) << eng::GetSettings().Error();
    eng::SetSettingsPath("");
    UserData::playerData.reset();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(place.File().c_str(), &db), SQLITE_OK);
    const std::string keptAt = c.playsStoredRecord ? c.key : "GameDataUnreadable1";
    const std::string where = " FROM settings WHERE key = '" + keptAt + "'";
    EXPECT_EQ(Sql(db, "SELECT typeof(value)" + where), c.kind);
    if (oversized)
      EXPECT_EQ(Sql(db, "SELECT length(value)" + where), "68157440");
    else
      EXPECT_EQ(Sql(db, "SELECT hex(value)" + where), Sql(db, "SELECT hex(" + value + ")"));
    sqlite3_close(db);
    EXPECT_EQ(StoredGem(place.File()), 5);
  }
}

}  // namespace
