// The support mail link: subject and body escaped so the mail program gets them as written
// (spaces as %20, line breaks kept), and an address that is not a plain mailbox refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Url.h"

namespace {

TEST(UrlMailTest, SubjectAndBodyAreEscapedAndOnlyPlainAddressesAreOpened) {
  std::vector<std::string> opened;
  eng::Url::SetOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  eng::Log::SetConsole(false);
  EXPECT_TRUE(eng::Url::OpenMail("help@sandreach.example", "Sand reach+1", "\n\nDevice OS : Linux 6.1&x=y"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(
      opened[0],
      "mailto:help@sandreach.example?subject=Sand%20reach%2B1&body=%0A%0ADevice%20OS%20%3A%20Linux%206.1%26x%3Dy");
  EXPECT_EQ(eng::Url::Escape("모래"), "%EB%AA%A8%EB%9E%98");
  for (const char* bad : {"", "nobody", "@example", "a@", "a@b@c", "a@b?cc=x", "a b@c", "a@b/../c", "x@y&z"})
    EXPECT_FALSE(eng::Url::OpenMail(bad, "s", "b")) << bad;
  EXPECT_EQ(opened.size(), 1u);
  eng::Url::SetOpener(nullptr);
  eng::Log::SetConsole(true);
}

}  // namespace
