#include "engine/MainThread.h"

#include "engine/Application.h"
#include "engine/Log.h"

namespace eng {
namespace {
// The thread that first asked; the application is made on the main thread.
const std::thread::id g_mainThread = std::this_thread::get_id();
}  // namespace

void MainThread::Post(std::function<void()> work) {
  Application* app = Application::Current();
  if (!app) {
    Log::Warning("work posted to the main thread with no application running was dropped");
    return;
  }
  app->dispatcher().Post(std::move(work));
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == g_mainThread; }

}  // namespace eng
