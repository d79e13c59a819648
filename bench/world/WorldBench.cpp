// Builds the late-game map (every plot at its last stage, the pyramid complete, eight animals,
// forty villagers) from the game scene file and draws it at 1280x720 with the real renderer on
// an offscreen GL ES context.
//
//   bench_world                         run the benchmark (figures per frame in the counters)
//   bench_world --screenshot out.png    write one frame as PNG instead
//               [--night] [--time T]    (T: time of day 0..1, 0.5 noon, 0 the night's) [--title] (title view)
//               [--msaa N]              (a multisampled frame of N samples instead of the smoothing pass)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/SceneLoader.h"
#include "engine/render/WorldRenderer.h"
#include "game/CameraMoveController.h"
#include "game/DayNightController.h"
#include "game/WorldPreview.h"
#include "game/WorldSceneComponents.h"

namespace {

struct World {
  std::unique_ptr<eng::Application> app;
  eng::WorldRenderer* renderer = nullptr;
  bool ok = false;
};

World MakeWorld(bool night, bool title, float timeOfDay = -1.0f, int msaaSamples = 0) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  World w;
  eng::AppConfig cfg;
  cfg.video = eng::AppConfig::Video::Offscreen;
  cfg.width = 1280;
  cfg.height = 720;
  cfg.vsync = false;
  cfg.maxFps = 0;
  cfg.msaaSamples = msaaSamples;  // 0: the smoothing pass instead
  w.app = std::make_unique<eng::Application>(cfg);
  eng::Resources::SetDataRoot(SANDREACH_DATA_DIR);
  if (!w.app->Init()) return w;
  std::string error;
  WorldSceneOptions scene;
  scene.startTitleHandOver = false;
  if (!BuildWorldScene(scene, &error)) {
    std::fprintf(stderr, "scene: %s\n", error.c_str());
    return w;
  }
  if (timeOfDay < 0.0f) timeOfDay = night ? 0.0f : 0.5f;  // midnight: the moon alone, no dusk in it
  if (eng::GameObject* dn = eng::GameObject::Find("DayNight", true))
    if (auto* d = dn->GetComponent<DayNightController>()) {
      d->cycleNormalizeTime = timeOfDay;
      d->dayNightMode = DayNightTestMode::DayNightFix;
      d->ApplyLight(timeOfDay);
      d->CheckDayNight(true);
      night = d->CurrentDayNightState == DayNightState::Night;
    }
  // The scene's own starts come first (the pyramid and the ship take the record's state there),
  // then the late-game picture over them.
  w.app->Step();
  WorldPreviewOptions opt;
  opt.night = night;
  opt.ingameCamera = !title;
  WorldPreview::ShowLateGame(opt);
  // The rig was placed by hand: its drag target goes with it.
  if (eng::GameObject* rig = eng::GameObject::Find("CameraRoot/CameraRig", true))
    if (auto* cam = rig->GetComponent<CameraMoveController>()) {
      cam->targetPos = rig->transform().localPosition();
      cam->targetZoom = cam->CurrentZoom();
    }
  w.renderer = eng::WorldRenderer::Install(*w.app);
  w.ok = true;
  return w;
}

// Late-game frames drawn and read back (which waits for each to finish); `redrawShadows` draws
// the shadow map again every frame.
void RunLateGameFrames(benchmark::State& state, bool redrawShadows) {
  World w = MakeWorld(false, false, -1.0f, static_cast<int>(state.range(0)));
  if (!w.ok) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  w.app->Step();
  std::vector<uint8_t> px;
  int wd = 0, ht = 0;
  // CPU of every thread of the process: llvmpipe draws on a pool of its own.
  const double cpu0 = eng::Application::ProcessCpuSeconds();
  for (auto _ : state) {
    if (redrawShadows) w.renderer->InvalidateShadows();
    w.app->Step();
    w.app->ReadLastFrame(px, wd, ht);
  }
  state.counters["all_threads_cpu_ms"] =
      (eng::Application::ProcessCpuSeconds() - cpu0) * 1000.0 / std::max<int64_t>(1, state.iterations());
  const auto& s = w.renderer->stats();
  state.counters["shadow_triangles"] = static_cast<double>(s.shadowTriangles);
  if (redrawShadows) return;
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["triangles"] = static_cast<double>(s.triangles);
  state.counters["instances"] = s.instances;
  state.counters["shadow_passes"] = static_cast<double>(s.shadowPasses);
}

void BM_LateGameFrame(benchmark::State& state) { RunLateGameFrames(state, false); }
// The argument: samples of a multisampled frame (0: the smoothing pass, as the game draws).
BENCHMARK(BM_LateGameFrame)->ArgName("msaa")->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The worst frame: the shadow map drawn again every time (the sun moved a step, a building
// changed, the view moved).
void BM_LateGameFrameShadowRedrawn(benchmark::State& state) { RunLateGameFrames(state, true); }
BENCHMARK(BM_LateGameFrameShadowRedrawn)->ArgName("msaa")->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  std::string shot;
  bool night = false, title = false;
  float timeOfDay = -1.0f;
  int msaa = 0;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
      shot = argv[++i];
    } else if (!std::strcmp(argv[i], "--night")) {
      night = true;
    } else if (!std::strcmp(argv[i], "--time") && i + 1 < argc) {
      timeOfDay = static_cast<float>(std::atof(argv[++i]));
    } else if (!std::strcmp(argv[i], "--msaa") && i + 1 < argc) {
      msaa = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--title")) {
      title = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (!shot.empty()) {
    World w = MakeWorld(night, title, timeOfDay, msaa);
    if (!w.ok) return 1;
    for (int i = 0; i < 3; ++i) w.app->Step();
    bool ok = w.app->SaveScreenshotNow(shot);
    std::printf("%s\n%s\n", ok ? shot.c_str() : "screenshot failed", w.renderer->StatsLine().c_str());
    return ok ? 0 : 1;
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
