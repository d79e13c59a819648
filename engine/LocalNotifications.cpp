/*
 * Keeps scheduled notifications in a list and logs each request, in place of a system service.
 * Schedule fills in the channel and due time, TakeDue later removes what has come due, and
 * CancelAll empties the list. GetLocalNotifications returns this version until another is
 * installed.
 */
#include "engine/LocalNotifications.h"

#include <cstdio>

#include "engine/Device.h"
#include "engine/Log.h"

namespace eng {

void LoggedNotifications::Initialize(const std::string& channelId, const std::string& channelName) {
  channel_ = channelId;
  Log::Info("notifications: channel " + channelId + " (" + channelName + ")");
}

void LoggedNotifications::CancelAll() {
  scheduled_.clear();
  ++cancelCount_;
  Log::Info("notifications: cancel all");
}

void LoggedNotifications::Schedule(const ScheduledNotification& n) {
  ScheduledNotification copy = n;
  // Uses the channel from Initialize, so call that first.
  if (copy.channel.empty()) copy.channel = channel_;
  // A due time of 0 means not set; any other value is kept and the delay is only logged.
  if (copy.dueUtcTicks == 0)
    copy.dueUtcTicks = GetDevice().UtcNowTicks() + static_cast<int64_t>(n.delaySeconds * kTicksPerSecond);
  scheduled_.push_back(copy);
  char delay[32];
  std::snprintf(delay, sizeof delay, "%.0f", n.delaySeconds);
  Log::Info(std::string("notifications: in ") + delay + " s: \"" + n.title + "\" / \"" + n.body + "\"");
}

std::vector<ScheduledNotification> LoggedNotifications::TakeDue(int64_t nowUtcTicks) {
  std::vector<ScheduledNotification> due;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->dueUtcTicks <= nowUtcTicks) {
      due.push_back(*it);
      // erase returns the following element, so the iterator must not advance again. Results keep
      // scheduling order, not due order.
      it = scheduled_.erase(it);
    } else {
      ++it;
    }
  }
  return due;
}

namespace {
LocalNotifications* g_service = nullptr;
}

LocalNotifications& GetLocalNotifications() {
  if (g_service) return *g_service;
  static LoggedNotifications fallback;
  return fallback;
}

void SetLocalNotifications(LocalNotifications* service) { g_service = service; }

}  // namespace eng
