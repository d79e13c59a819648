/*
 * Checks command line parsing and the choice of file paths. Parse turns a list of arguments into
 * an options object and reports a bad argument through its error text, so callers must look at
 * error before using the other fields. ResolvePaths is a second step that fills in the paths no
 * flag has set, from the environment first and then from defaults.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/LaunchOptions.h"

namespace {

TEST(LaunchOptionsTest, ParsesTheFlags) {
  // Mixes the two accepted spellings, a value as the next argument and a value after an equals
  // sign.
  auto o = eng::LaunchOptions::Parse({"--headless", "--seconds", "2.5", "--screenshot=out.png", "--data", "d",
                                      "--settings", "s.db", "--size", "640x360", "--time-server", "http://127.0.0.1:9/",
                                      "--script", "play.txt", "--script-out=shots", "--dump-state", "state.json",
                                      "--fail-on-error-log"});
  EXPECT_TRUE(o.error.empty()) << o.error;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.failOnErrorLog);
  // Off unless asked for, so error lines alone do not fail an ordinary run.
  EXPECT_FALSE(eng::LaunchOptions::Parse({"--headless"}).failOnErrorLog);
  EXPECT_DOUBLE_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.settingsFile, "s.db");
  EXPECT_EQ(o.width, 640);
  EXPECT_EQ(o.height, 360);
  EXPECT_EQ(o.timeServer, "http://127.0.0.1:9/");
  EXPECT_EQ(o.script, "play.txt");
  EXPECT_EQ(o.scriptOut, "shots");
  EXPECT_EQ(o.dumpState, "state.json");
  EXPECT_EQ(o.fps, 0);  // not given: the stored setting or 60
  // Negative marks idleFps and msaa as not given, because 0 is a value the user may choose for
  // either, as the next case shows.
  EXPECT_LT(o.idleFps, 0.0);
  EXPECT_LT(o.msaa, 0);
  auto pace = eng::LaunchOptions::Parse({"--fps", "30", "--idle-fps=0", "--msaa", "0"});
  EXPECT_TRUE(pace.error.empty()) << pace.error;
  EXPECT_EQ(pace.fps, 30);
  EXPECT_DOUBLE_EQ(pace.idleFps, 0.0);
  EXPECT_EQ(pace.msaa, 0);
  // The store refuses and the adverts are the house card unless told otherwise.
  EXPECT_EQ(o.store, "none");
  EXPECT_EQ(o.ads, "house");
  auto services = eng::LaunchOptions::Parse({"--store", "sandbox", "--ads=none"});
  EXPECT_TRUE(services.error.empty()) << services.error;
  EXPECT_EQ(services.store, "sandbox");
  EXPECT_EQ(services.ads, "none");
  EXPECT_TRUE(o.cloudDir.empty());  // not given: "cloud" beside the settings file
  EXPECT_EQ(eng::LaunchOptions::Parse({"--cloud", "/sync/sandreach"}).cloudDir, "/sync/sandreach");
  EXPECT_EQ(eng::LaunchOptions::Parse({"--cloud=shared"}).cloudDir, "shared");

  // Each entry must be refused: a value missing or empty, text where a number belongs, a number
  // out of range, a word outside the accepted set, or an unknown flag. The limits differ by flag:
  // 0 is refused for --fps but accepted for --idle-fps, and --fps takes whole numbers only, so
  // 29.5 fails.
  const std::vector<std::vector<std::string>> bad = {{"--seconds"},
                                                     {"--seconds", "soon"},
                                                     {"--seconds", "-1"},
                                                     {"--size", "big"},
                                                     {"--bogus"},
                                                     {"--screenshot="},
                                                     {"--script"},
                                                     {"--script="},
                                                     {"--dump-state"},
                                                     {"--script-out="},
                                                     {"--fps", "0"},
                                                     {"--fps", "29.5"},
                                                     {"--fps"},
                                                     {"--idle-fps", "-2"},
                                                     {"--idle-fps", "slow"},
                                                     {"--msaa", "3"},
                                                     {"--msaa"},
                                                     {"--store", "real"},
                                                     {"--store"},
                                                     {"--ads", "some"},
                                                     {"--ads"},
                                                     {"--cloud"},
                                                     {"--cloud="}};
  // The message prints only the flag name, so entries that share a flag look alike when one fails.
  for (const auto& args : bad) EXPECT_FALSE(eng::LaunchOptions::Parse(args).error.empty()) << args[0];
}

TEST(LaunchOptionsTest, PathsComeFromFlagsThenEnvironmentThenDefaults) {
  ::setenv("SANDREACH_DATA", "/env/data", 1);
  ::setenv("SANDREACH_SETTINGS", "/env/settings.db", 1);
  // Both variables are set at this point, so keeping these values proves that a flag outranks the
  // environment.
  auto flags = eng::LaunchOptions::Parse({"--data", "mine", "--settings", "my.db"});
  flags.ResolvePaths("", "/src/data");
  EXPECT_EQ(flags.dataDir, "mine");
  EXPECT_EQ(flags.settingsFile, "my.db");
  auto env = eng::LaunchOptions::Parse(std::vector<std::string>{});
  // With no flags, the same call takes both paths from the variables.
  env.ResolvePaths("", "/src/data");
  EXPECT_EQ(env.dataDir, "/env/data");
  EXPECT_EQ(env.settingsFile, "/env/settings.db");

  ::unsetenv("SANDREACH_DATA");
  ::unsetenv("SANDREACH_SETTINGS");
  ::setenv("XDG_DATA_HOME", "/xdg", 1);
  // Parsed afresh, since the earlier object already holds resolved paths that would count as
  // given.
  auto def = eng::LaunchOptions::Parse(std::vector<std::string>{});
  def.ResolvePaths("", "/src/data");  // the test binary has no data/ beside it
  // With neither flag nor variable, the data directory falls back to the second argument.
  EXPECT_EQ(def.dataDir, "/src/data");
  // The settings file goes under XDG_DATA_HOME when that is set.
  EXPECT_EQ(def.settingsFile, "/xdg/sandreach/settings.db");
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "/home/player", 1);
  // Without XDG_DATA_HOME the base becomes .local/share under HOME, the default that the XDG
  // convention gives.
  EXPECT_EQ(eng::LaunchOptions::DefaultSettingsFile(), "/home/player/.local/share/sandreach/settings.db");
}

}  // namespace
