/*
 * Builds a small directory tree for each test, makes its data folder the resource root and checks
 * how names are looked up, loaded, listed and refused. SetUp saves the old root before replacing
 * it and TearDown puts it back, because the root outlives the fixture and later tests would
 * otherwise look in a deleted folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Log::SetConsole(false);
    // The name joins the run's seed and the test's name, so two tests of one run get separate
    // trees; remove_all clears what an earlier run may have left under the same name.
    root_ = fs::temp_directory_path() /
            ("sandreach_res_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "data" / "Data");
    Write("data/Data/sandreach_stat0.xml", "\xEF\xBB\xBF<stat/>");
    Write("data/Data/sandreach_stat0.xml.bak", "old");
    Write("data/Sounds/sfx/ui_button.ogg", "OggS");
    // Sits beside data, not in it: "../secret" leads here if the root is not enforced.
    Write("secret.txt", "outside");
    previous_ = eng::Resources::DataRoot();
    eng::Resources::SetDataRoot(root_ / "data");
  }
  void TearDown() override {
    eng::Resources::SetDataRoot(previous_);
    fs::remove_all(root_);
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  fs::path root_, previous_;
};

TEST_F(ResourcesTest, FindsFilesByPathWithoutExtension) {
  auto text = eng::Resources::LoadText("Data/sandreach_stat0");
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "<stat/>");  // byte-order mark dropped
  EXPECT_EQ(eng::Resources::ResolvePath("Data/sandreach_stat0")->filename(), "sandreach_stat0.xml");
  EXPECT_TRUE(eng::Resources::Exists("Sounds/sfx/ui_button"));
  EXPECT_TRUE(eng::Resources::Exists("Sounds/sfx/ui_button.ogg"));
  EXPECT_EQ(eng::Resources::LoadBytes("Sounds/sfx/ui_button")->size(), 4u);
  EXPECT_FALSE(eng::Resources::Exists("Data/sandreach_stat"));  // a prefix is not a match
  EXPECT_FALSE(eng::Resources::Exists("Data/missing"));
  EXPECT_EQ(eng::Resources::List("Data"),
            (std::vector<std::string>{"Data/sandreach_stat0", "Data/sandreach_stat0.xml"}));
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheDataRoot) {
  // Two entries, with the doubled slash and the leading "./", lead to a file that exists, so
  // failing to load them shows a refusal, not a missing file.
  const char* bad[] = {"../secret",
                       "Data/../../secret",
                       "/etc/passwd",
                       "Data//sandreach_stat0",
                       "./Data/sandreach_stat0",
                       "Data\\sandreach_stat0",
                       "",
                       "C:/x"};
  for (const char* p : bad) {
    EXPECT_FALSE(eng::Resources::IsSafePath(p)) << p;
    EXPECT_FALSE(eng::Resources::LoadText(p)) << p;
  }
  EXPECT_TRUE(eng::Log::RecentContains("resource path refused"));
}

}  // namespace
