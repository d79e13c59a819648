// Giving back the libraries' relocation tables: the pages read again are the file's bytes, and
// everything the loader does afterwards (new libraries, first calls bound lazily) still works.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/LoadedLibraries.h"

namespace {

TEST(LoadedLibraries, RelocationTablesGoBackAndReadTheSameAfterwards) {
  // What the tables hold now, as the loader left them.
  const eng::RelocationRelease first = eng::ListRelocationTables();
  ASSERT_GT(first.libraries, 0) << "this test binary loads libc++ and more; none had a table";
  ASSERT_GE(first.ranges.size(), static_cast<std::size_t>(first.libraries));
  std::vector<std::vector<unsigned char>> before;
  for (auto [start, length] : first.ranges) {
    EXPECT_EQ(start % 4096, 0u);
    EXPECT_EQ(length % 4096, 0u);
    const auto* p = reinterpret_cast<const unsigned char*>(start);
    before.emplace_back(p, p + length);
  }
  const eng::RelocationRelease again = eng::ReleaseRelocationTables();
  ASSERT_EQ(again.ranges, first.ranges) << "the same tables, found the same way";
  EXPECT_EQ(again.bytes(), first.bytes());
  for (std::size_t i = 0; i < again.ranges.size(); ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(again.ranges[i].first);
    EXPECT_EQ(std::memcmp(p, before[i].data(), before[i].size()), 0) << "a page came back changed";
  }
  // A library loaded now is relocated against the others as usual, and its calls work.
  void* z = dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(z, nullptr) << dlerror();
  using Version = const char* (*)();
  auto version = reinterpret_cast<Version>(dlsym(z, "zlibVersion"));
  ASSERT_NE(version, nullptr);
  EXPECT_NE(std::strlen(version()), 0u);
  dlclose(z);
}

}  // namespace
