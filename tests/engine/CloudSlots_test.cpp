/*
 * Runs the folder-backed slot store on a real temporary directory and checks saving, replacing,
 * loading and the failures. Each test makes a Folder first and puts the store in a cloud directory
 * below it. Results come through callbacks that the tests read right after the call, so they rely
 * on the callback having run before it returns.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/CloudSlots.h"

namespace {

namespace fs = std::filesystem;

// Process id and test name keep parallel runs apart. The directory is cleared but not made, and
// its name needs a running test, so a Folder has to be created inside a test body.
struct Folder {
  fs::path dir = fs::temp_directory_path() / ("sandreach_cloud_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  Folder() { fs::remove_all(dir); }
  ~Folder() { fs::remove_all(dir); }
};

// An empty result can mean an empty slot or a failed load; the flag tells them apart. It is only
// set to true here, so the caller starts it at false.
std::vector<uint8_t> LoadOrEmpty(eng::CloudSlots& slots, const std::string& name, bool* failed = nullptr) {
  std::vector<uint8_t> got;
  slots.Load(
      name, false, [&](std::vector<uint8_t> b) { got = std::move(b); },
      [&] {
        if (failed) *failed = true;
      });
  return got;
}

TEST(FolderCloudSlots, SavesReplacesAndLoadsWholeSlotsLeavingNoTemporaryFile) {
  Folder f;
  eng::FolderCloudSlots slots(f.dir / "cloud");  // made on the first save
  bool failed = false;
  EXPECT_TRUE(LoadOrEmpty(slots, "EgyptData", &failed).empty());
  EXPECT_TRUE(failed);
  std::vector<bool> done;
  const std::vector<uint8_t> big(100000, 7), small{1, 2, 3};
  slots.Save("EgyptData", big, false, [&](bool ok) { done.push_back(ok); });
  slots.Save("EgyptData", small, true, [&](bool ok) { done.push_back(ok); });
  EXPECT_EQ(done, (std::vector<bool>{true, true}));
  EXPECT_EQ(LoadOrEmpty(slots, "EgyptData"), small);  // the shorter copy replaced the longer whole
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(f.dir / "cloud")) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  // The slot and its description (when and how much play), nothing half-written.
  EXPECT_EQ(files, (std::vector<std::string>{"EgyptData", "EgyptData.info"}));
  eng::CloudSlots::SlotInfo info;
  slots.Save("EgyptData", small, {"2026/12/25 10:00:00", 3600}, false, nullptr);
  slots.Info(
      "EgyptData", false, [&](eng::CloudSlots::SlotInfo i) { info = i; }, nullptr);
  EXPECT_EQ(info.savedAt, "2026/12/25 10:00:00");
  EXPECT_EQ(info.playedSeconds, 3600);
}

TEST(FolderCloudSlots, ANameWithAPathIsRefusedAndWritesNothing) {
  Folder f;
  eng::FolderCloudSlots slots(f.dir / "cloud");
  for (const char* bad : {"../EgyptData", "a/b", "/tmp/x", "", ".", ".."}) {
    // Starts at true, so a callback that never comes fails the test too.
    bool ok = true;
    slots.Save(bad, {1}, false, [&](bool r) { ok = r; });
    EXPECT_FALSE(ok) << bad;
    bool failed = false;
    LoadOrEmpty(slots, bad, &failed);
    EXPECT_TRUE(failed) << bad;
  }
  // This is where ../EgyptData would land from the cloud directory.
  EXPECT_FALSE(fs::exists(f.dir / "EgyptData"));
}

TEST(FolderCloudSlots, AFolderThatCannotBeMadeFailsTheSave) {
  Folder f;
  fs::create_directories(f.dir);
  std::ofstream(f.dir / "cloud") << "a file where the folder should be";
  eng::FolderCloudSlots slots(f.dir / "cloud");
  bool ok = true;
  slots.Save("EgyptData", {1, 2}, false, [&](bool r) { ok = r; });
  EXPECT_FALSE(ok);
}

}  // namespace
