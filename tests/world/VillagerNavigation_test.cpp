// The streets' navigation mesh kept in a file: taken back for the same streets, built again for
// other streets or when the file is damaged, and the same mesh either way.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "world/VillagerNavigation.h"

namespace {

namespace fs = std::filesystem;
using Strips = std::vector<VillagerNavigation::Strip>;

const Strips kCross = {{{-20.0f, 0.0f}, {20.0f, 0.0f}, 3.0f}, {{0.0f, -15.0f}, {0.0f, 15.0f}, 2.0f}};

// What a mesh answers: where points near and beside the streets land, and which lie on it.
std::vector<float> Answers(const VillagerNavigation& nav) {
  std::vector<float> out;
  for (float x = -22.0f; x <= 22.0f; x += 1.7f)
    for (float z = -16.0f; z <= 16.0f; z += 1.3f) {
      glm::vec3 at(0.0f);
      const bool near = nav.NearestOnMesh({x, 0.0f, z}, 3.0f, &at);
      out.insert(out.end(), {near ? 1.0f : 0.0f, at.x, at.z, nav.OnMesh({x, 0.0f, z}) ? 1.0f : 0.0f});
    }
  return out;
}

class NavigationCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("sandreach_nav_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    file_ = (dir_ / "navmesh.bin").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  // A mesh over the strips, with or without the cache file; expects it built.
  std::vector<float> Build(const Strips& strips, bool* fromCache, const std::string& file) {
    VillagerNavigation nav;
    nav.cacheFile = file;
    std::string error;
    EXPECT_TRUE(nav.Build(strips, &error)) << error;
    *fromCache = nav.fromCache();
    return Answers(nav);
  }
  fs::path dir_;
  std::string file_;
};

TEST_F(NavigationCacheTest, TheSameStreetsTakeTheKeptMeshAndAnythingElseBuildsIt) {
  bool cached = true;
  const std::vector<float> plain = Build(kCross, &cached, "");
  EXPECT_FALSE(cached);
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_EQ(Build(kCross, &cached, file_), plain);
  EXPECT_FALSE(cached) << "nothing was kept yet";
  ASSERT_TRUE(fs::exists(file_));
  EXPECT_EQ(Build(kCross, &cached, file_), plain);
  EXPECT_TRUE(cached) << "the kept mesh was not taken";
  // The same streets in another order are the same streets.
  EXPECT_EQ(Build(Strips(kCross.rbegin(), kCross.rend()), &cached, file_), plain);
  EXPECT_TRUE(cached) << "the streets' order made them new";

  // Other streets: built again (and kept in place of the old ones).
  Strips wider = kCross;
  wider[1].width = 2.5f;
  const std::vector<float> other = Build(wider, &cached, file_);
  EXPECT_FALSE(cached);
  EXPECT_NE(other, plain);
  EXPECT_EQ(Build(wider, &cached, file_), other);
  EXPECT_TRUE(cached);
}

TEST_F(NavigationCacheTest, ADamagedOrMissingFileIsBuiltAgain) {
  bool cached = false;
  const std::vector<float> plain = Build(kCross, &cached, file_);
  const auto size = fs::file_size(file_);
  ASSERT_GT(size, 64u);
  struct Case {
    const char* what;
    std::streamoff at;  // where a byte is changed; -1 cuts the file in half
  };
  for (const Case& c : {Case{"a changed byte of the mesh", static_cast<std::streamoff>(size) - 9},
                        Case{"a changed key", 8}, Case{"a cut file", -1}}) {
    if (c.at < 0) {
      fs::resize_file(file_, size / 2);
    } else {
      std::fstream f(file_, std::ios::in | std::ios::out | std::ios::binary);
      f.seekg(c.at);
      const char b = static_cast<char>(f.get() ^ 0x5a);
      f.seekp(c.at);
      f.put(b);
    }
    EXPECT_EQ(Build(kCross, &cached, file_), plain) << c.what;
    EXPECT_FALSE(cached) << c.what;
    EXPECT_EQ(fs::file_size(file_), size) << c.what << ": not kept again";
  }
  // A place the file cannot be written: built every time, nothing else changes.
  EXPECT_EQ(Build(kCross, &cached, (dir_ / "missing" / "navmesh.bin").string()), plain);
  EXPECT_FALSE(cached);
}

}  // namespace
