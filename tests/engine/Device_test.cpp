/*
 * Checks that SystemDevice derives its language name from the locale variables again on each
 * query, since one device object answers for every LANG value in the table.
 */
#include "engine/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(SystemDevice, LanguageComesFromTheLocaleVariables) {
  const char* saved = std::getenv("LANG");
  // Copied because a later setenv may invalidate the pointer getenv returned.
  std::string keep = saved ? saved : "";
  // By POSIX rules these two outrank LANG, so they must be out of the way.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  struct Case {
    const char* lang;
    const char* name;
  };
  const Case cases[] = {
      {"ko_KR.UTF-8", "Korean"},
      {"ja_JP.UTF-8", "Japanese"},
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_TW.UTF-8", "ChineseTraditional"},
      {"zh_HK", "ChineseTraditional"},
      {"zh", "Chinese"},
      {"th_TH.UTF-8", "Thai"},
      {"sv_SE.UTF-8", "Swedish"},
      {"C", "English"},
      {"xx_YY", "Unknown"},
  };
  eng::SystemDevice device;
  for (const auto& c : cases) {
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(device.SystemLanguage(), c.name) << c.lang;
  }
  if (saved)
    setenv("LANG", keep.c_str(), 1);
  else
    unsetenv("LANG");
}
