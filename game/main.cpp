// The sandreach binary: reads the command line, finds the data and the stored settings, makes
// the application (a window, or headless) and runs it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Application.h"
#include "engine/CloudSlots.h"
#include "engine/GameObject.h"
#include "engine/GameServices.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/ScriptPlayer.h"
#include "engine/Settings.h"
#include "engine/ShaderProgram.h"
#include "game/CISceneManager.h"
#include "game/GameScenes.h"
#include "game/SceneLoadManager.h"
#include "game/StateDump.h"
#include "player/TimeServer.h"
#include "shop/AdvertManager.h"
#include "shop/PackageStore.h"

namespace {

// The window's frame rate cap, 30 or 60 (the default), kept in the stored settings.
constexpr const char* kTargetFrameRateKey = "TargetFrameRate";
// Frames a second while nothing on screen moves.
constexpr double kIdleFps = 1.0;

// Stored settings live in one file per player; the log and the desktop's cloud slots with the
// local game-services profile (the folder "cloud", or cloudDir) go beside it. The log opens
// first, so that whatever opening the settings file has to say is in it.
void ConnectStoredSettings(const std::string& settingsFile, const std::string& cloudDir) {
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::path(settingsFile).parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  const std::string log = (dir / "sandreach.log").string();
  if (!eng::Log::OpenFile(log)) eng::Log::Warning("the log file " + log + " cannot be written; see the console");
  eng::SetSettingsPath(settingsFile);
  const std::filesystem::path cloudFolder = cloudDir.empty() ? dir / "cloud" : std::filesystem::path(cloudDir);
  static eng::FolderCloudSlots cloud(cloudFolder);
  eng::SetCloudSlots(&cloud);
  static eng::LocalGameServices services(cloudFolder);
  eng::SetGameServices(&services);
  eng::SetShaderCacheDir((dir / "shader-cache").string());
}

}  // namespace

int main(int argc, char** argv) {
  eng::LaunchOptions options = eng::LaunchOptions::Parse(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "sandreach: %s\n%s", options.error.c_str(), eng::LaunchOptions::Usage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(eng::LaunchOptions::Usage().c_str(), stdout);
    return 0;
  }
  // A script that cannot be read stops the run before anything starts. It outlives the
  // application, which calls it every frame.
  eng::ScriptPlayer script;
  if (!options.script.empty() && !script.Load(options.script)) {
    std::fprintf(stderr, "sandreach: %s\n", script.error().c_str());
    return 3;
  }
  options.ResolvePaths(argc > 0 ? argv[0] : "", SANDREACH_SOURCE_DATA_DIR);
  eng::Resources::SetDataRoot(options.dataDir);
  ConnectStoredSettings(options.settingsFile, options.cloudDir);
  if (!options.timeServer.empty()) TimeServer::SetAddress(options.timeServer);
  PackageStore::InstallDesktop(options.store);
  AdvertManager::InstallDesktopService(options.ads);
  eng::Log::Info("data: " + options.dataDir + ", settings: " + options.settingsFile);

  eng::AppConfig config;
  config.width = options.width;
  config.height = options.height;
  if (options.msaa >= 0) config.msaaSamples = options.msaa;
  if (options.headless) {
    // A headless run (a server, a test) has no sound card to talk to; without this SDL would try
    // the system's sound servers and leave their files in the home folder.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // No window; a screenshot still needs real drawing, which SDL's offscreen driver gives.
    const bool draws = !options.screenshot.empty() || script.takesScreenshots();
    config.video = draws ? eng::AppConfig::Video::Offscreen : eng::AppConfig::Video::None;
    config.frameStep = 1.0 / 60.0;
    config.drawOnDemand = true;
  } else {
    config.video = eng::AppConfig::Video::Window;
    config.frameStep = 0.0;
    config.maxFps = options.fps > 0 ? options.fps : eng::GetSettings().GetInt(kTargetFrameRateKey, 60);
    if (config.maxFps < 1) config.maxFps = 60;
    config.idleFps = options.idleFps >= 0 ? options.idleFps : kIdleFps;
  }
  eng::Application app(config);
  if (!app.Init()) return 1;
  app.SetScreenshotAtQuit(options.screenshot);
  app.MarkStartupScene(SceneLoadManager::kGameScene,
                       (CISceneManager::kFirstWaitSeconds + CISceneManager::kChangeDelaySeconds) * 1000.0);
  GameScenes::Register();
  if (!options.dumpState.empty()) StateDump::Install(options.dumpState);
  // Without --seconds the run ends with the script; with it, it lasts that long either way.
  if (!options.script.empty()) {
    script.SetOutputDir(options.scriptOut);
    script.Start(app, options.seconds < 0);
  }
  eng::SceneManager::LoadScene(SceneLoadManager::kTitleScene);
  int rc = app.Run(options.seconds);
  if (script.started() && !script.finished() && !script.failed())
    eng::Log::Warning("script: the run ended at line " + std::to_string(script.currentLine()) +
                      " before the script did");
  if (script.failed()) {
    std::fprintf(stderr, "sandreach: %s\n", script.error().c_str());
    rc = 3;
  }
  if (!StateDump::ok() && rc == 0) rc = 1;
  // A caught exception or a failed load is only logged and the game goes on; a test run asks for
  // such a run to count as failed.
  if (rc == 0 && options.failOnErrorLog && eng::Log::ErrorCount() > 0) {
    std::fprintf(stderr, "sandreach: %zu error line(s) in the log (--fail-on-error-log)\n", eng::Log::ErrorCount());
    rc = 3;
  }
  return rc;
}
