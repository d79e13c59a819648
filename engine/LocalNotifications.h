#pragma once
// Local notifications scheduled on the device. Phones hand them to the system; the desktop
// build has no notification centre, so it writes what it would schedule to the developer log
// and keeps the list, which is also what tests read.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct ScheduledNotification {
  std::string title;
  std::string body;
  double delaySeconds = 0;  // from the moment it was scheduled, on the device clock
  std::string channel;
  int64_t dueUtcTicks = 0;  // when it fires (set when it is scheduled)
};

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  virtual void Initialize(const std::string& channelId, const std::string& channelName) = 0;
  virtual void CancelAll() = 0;
  virtual void Schedule(const ScheduledNotification& notification) = 0;
  // The notifications due by `nowUtcTicks` that the system would show while the game is running
  // and did not (a desktop has no notification centre), taken off the list. Phones: none.
  virtual std::vector<ScheduledNotification> TakeDue(int64_t /*nowUtcTicks*/) { return {}; }
};

// The desktop implementation: logs and remembers.
class LoggedNotifications final : public LocalNotifications {
 public:
  void Initialize(const std::string& channelId, const std::string& channelName) override;
  void CancelAll() override;
  void Schedule(const ScheduledNotification& notification) override;
  std::vector<ScheduledNotification> TakeDue(int64_t nowUtcTicks) override;

  const std::vector<ScheduledNotification>& Scheduled() const { return scheduled_; }
  int cancelCount() const { return cancelCount_; }
  const std::string& channel() const { return channel_; }

 private:
  std::vector<ScheduledNotification> scheduled_;
  int cancelCount_ = 0;
  std::string channel_;
};

// The notifications service the game uses (a LoggedNotifications unless one is installed).
LocalNotifications& GetLocalNotifications();
// Installs a service (not owned); nullptr goes back to the default.
void SetLocalNotifications(LocalNotifications* service);

}  // namespace eng
