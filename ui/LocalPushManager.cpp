/*
 * Schedules device notifications and shows those that fall due while the game runs in a popup.
 * InitializePushNotification registers the channel, cancels what was scheduled before and starts a
 * frame check that calls ShowDue about once a second.
 */
#include "ui/LocalPushManager.h"

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/LocalNotifications.h"
#include "engine/Time.h"
#include "ui/LocalizationParsingManager.h"
#include "ui/PopupUIController.h"

namespace {

LocalPushManager* g_instance = nullptr;

// Falls back to the key itself when there is no language manager or no entry.
std::string Loc(const std::string& key) {
  auto* m = LocalizationParsingManager::instance();
  auto s = m ? m->LocalizationText(key) : std::nullopt;
  return s ? *s : key;
}

}  // namespace

LocalPushManager& LocalPushManager::SharedInstance() {
  if (!g_instance) g_instance = new LocalPushManager();
  return *g_instance;
}

// The next SharedInstance call makes a new manager, which has no frame check until
// InitializePushNotification runs on it.
void LocalPushManager::Reset() {
  delete g_instance;
  g_instance = nullptr;
}

void LocalPushManager::InitializePushNotification() {
  eng::LocalNotifications& service = eng::GetLocalNotifications();
  service.Initialize(kChannelId, kChannelName);
  service.CancelAll();
  if (eng::Application* app = eng::Application::Current())
    frames_ = app->frameStarted.Subscribe([this] {
      // Unscaled time keeps the check running at its usual pace when game time is slowed or
      // paused.
      if (eng::Time::unscaledTime < nextCheck_) return;
      nextCheck_ = eng::Time::unscaledTime + 1.0;
      ShowDue();
    });
}

void LocalPushManager::SendPushNotification(const std::string& title, const std::string& body, double intervalSeconds) {
  eng::ScheduledNotification n;
  n.title = title;
  n.body = body;
  n.delaySeconds = intervalSeconds;
  n.channel = kChannelId;
  eng::GetLocalNotifications().Schedule(n);
}

void LocalPushManager::CancelAllNotification() { eng::GetLocalNotifications().CancelAll(); }

void LocalPushManager::ShowDue() {
  auto due = eng::GetLocalNotifications().TakeDue(eng::GetDevice().UtcNowTicks());
  if (due.empty()) return;
  // The latest one says it all: reminders of the same kind replace each other.
  if (PopupUIController* popup = PopupUIController::Get())
    popup->SetOnUI(due.back().title, due.back().body, Loc("Button_confirm"), nullptr);
}
