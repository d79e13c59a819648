#pragma once
// The game binary's command line and where its data and stored settings live.
//   --headless           no window; every frame advances a fixed 1/60 s
//   --seconds N          quit after N seconds of game time
//   --screenshot F.png   write the last frame to F.png (headless: drawn offscreen)
//   --data DIR           packaged resources (else $SANDREACH_DATA, data/ beside the binary,
//                        or the source tree's data folder)
//   --settings FILE      stored-settings file (else $SANDREACH_SETTINGS, or
//                        $XDG_DATA_HOME/sandreach/settings.db, ~/.local/share/sandreach/settings.db)
//   --size WxH           window size (default 1280x720)
//   --time-server URL    web server whose Date header gives the server time
//   --script FILE        plays a script of timed input (eng::ScriptPlayer); the run ends with it
//                        unless --seconds is given
//   --script-out DIR     where the script's relative screenshot names go (default: working folder)
//   --dump-state F.json  the game writes its main state to F.json at quit
//   --fail-on-error-log  exit with status 3 when the log holds an error line (tests, CI)
//   --fps N              frame rate cap of a window (default: the stored TargetFrameRate, else 60)
//   --idle-fps N         frames a second drawn while nothing on screen moves (default 1; 0: every
//                        frame)
//   --msaa N             samples of a multisampled frame (default 0: the world's edges are
//                        smoothed by a pass after it is drawn)
//   --store MODE         the store: "none" (default: purchases are not available in this build)
//                        or "sandbox" (test purchases, confirmed locally, nothing charged)
//   --ads MODE           the adverts: "house" (default: the game's own card) or "none" (no fill:
//                        every advert fails)
//   --cloud DIR          folder of the cloud save slots and the local game-services profile
//                        (default: "cloud" beside the settings file); a folder a sync tool carries
#include <string>
#include <vector>

namespace eng {

struct LaunchOptions {
  bool headless = false;
  double seconds = -1.0;
  std::string screenshot;
  std::string dataDir;
  std::string settingsFile;
  std::string timeServer;
  std::string cloudDir;  // empty: "cloud" beside the settings file
  std::string script;
  std::string scriptOut;
  std::string dumpState;
  int width = 1280;
  int height = 720;
  int fps = 0;            // 0: not given
  double idleFps = -1.0;  // < 0: not given
  int msaa = -1;          // < 0: not given (0, the smoothing pass)
  std::string store = "none";
  std::string ads = "house";
  bool help = false;
  bool failOnErrorLog = false;
  std::string error;  // non-empty: the command line was not understood

  static LaunchOptions Parse(const std::vector<std::string>& args);
  static LaunchOptions Parse(int argc, char** argv);
  static std::string Usage();

  // Fills dataDir and settingsFile from the environment and the defaults where the command
  // line left them empty. exePath is argv[0]; sourceDataDir the source tree's data folder.
  void ResolvePaths(const std::string& exePath, const std::string& sourceDataDir);

  static std::string DefaultSettingsFile();
  // The folder of the running executable (empty when it cannot be told).
  static std::string ExecutableDir(const std::string& argv0);
};

}  // namespace eng
