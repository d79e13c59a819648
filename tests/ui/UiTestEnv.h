#pragma once
// What every interface test needs: an application with no window, the shipped data, stored
// settings in a temporary file, a hand-driven device, and the localisation manager.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/ui/FontAsset.h"
#include "ui/LocalizationParsingManager.h"

namespace uitest {

inline std::filesystem::path TempDir(const std::string& tag) {
  auto dir = std::filesystem::temp_directory_path() /
             ("sandreach_ui_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(std::rand()));
  std::filesystem::create_directories(dir);
  return dir;
}

// Settings that outlive one application (a restart keeps the stored choice).
struct StoredSettings {
  std::filesystem::path dir = TempDir("settings");
  std::unique_ptr<eng::Settings> settings;
  StoredSettings() { Reopen(); }
  ~StoredSettings() {
    eng::SetSettings(nullptr);
    settings.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Reopen() {
    eng::SetSettings(nullptr);
    settings.reset();
    settings = std::make_unique<eng::Settings>((dir / "settings.db").string());
    eng::SetSettings(settings.get());
  }
};

struct Env {
  eng::ManualDevice device;
  std::unique_ptr<eng::Application> app;

  explicit Env(std::string language = "English", eng::AppConfig config = {}) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    eng::Log::SetConsole(false);
    device.SetLanguage(std::move(language));
    eng::SetDevice(&device);
    eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
    eng::FontAsset::ClearCache();
    app = std::make_unique<eng::Application>(config);
  }
  ~Env() {
    app.reset();
    eng::SetDevice(nullptr);
  }
  LocalizationParsingManager* MakeManager() {
    auto* go = eng::GameObject::Create("LocalizationParsingManager");
    return go->AddComponent<LocalizationParsingManager>();
  }
};

}  // namespace uitest
