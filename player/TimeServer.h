#pragma once
// Server time and the timed-event list.
//
// Time-dependent rewards are scheduled against a clock the player cannot wind forward from the
// device settings: the time is read from the Date header of a public web server, then kept
// running on every fixed step. Pending (time, action) events fire about once a second once that
// clock has passed them. One instance lives for the whole run of the app, on an object that
// survives scene changes.
//
// Threads: the request runs on a worker thread and its outcome is handed back to the main
// thread; the clock, the event list, the routines and every action live on the main thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/DateTime.h"
#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "player/HttpDateClient.h"

class TimeServer : public eng::Behaviour {
 public:
  using Action = std::function<void()>;
  using Job = std::function<void()>;

  // Seconds before the second attempt when the read on focus failed.
  static constexpr float retryDelay = 30.0f;
  // Years of a server's Date taken as plausible; an answer outside is a failed read.
  static constexpr int kEarliestYear = 2020;
  static constexpr int kLatestYear = 2200;
  // Any large site that answers with a correct Date header will do.
  static constexpr const char* kDefaultAddress = "https://www.google.com/";
  // Environment variable that overrides the default address (tests, players behind a proxy).
  static constexpr const char* kAddressEnv = "SANDREACH_TIME_SERVER";

  // How the time server reaches the outside world; tests replace any of these.
  struct Io {
    // The request itself, run on a worker. Default: HttpDateClient::Get with RequestOptions()
    // as they were when the request started.
    std::function<HttpDateResponse(const std::string& url, const std::atomic<bool>& cancel)> fetch;
    // Runs a blocking job away from the main thread. Default: a worker thread of this object,
    // joined (after cancelling its request) when the object goes away.
    std::function<void(Job)> runInBackground;
    // Hands a job to the main thread. Default: the engine's main-thread queue.
    std::function<void(Job)> postToMain;
  };

  TimeServer() : TimeServer(Io{}) {}
  explicit TimeServer(Io io);
  ~TimeServer() override;

  // The one instance, created on first use on an object that survives scene loads. A time server
  // made otherwise (tests) becomes the instance when none exists yet.
  static TimeServer& Instance();
  // The instance if one exists, else null (never creates one).
  static TimeServer* Existing() { return instance_; }

  // Address of the web server whose Date header is read: the one set here (the --time-server
  // launch flag), else the SANDREACH_TIME_SERVER environment variable, else kDefaultAddress.
  static void SetAddress(std::string url);
  static std::string Address();
  // Timeouts and redirect limit of the request (tests shorten them).
  void SetRequestOptions(const HttpDateClient::Options& options) { options_ = options; }
  const HttpDateClient::Options& RequestOptions() const { return options_; }

  bool HasServerTime() const { return hasServerTime_; }
  int64_t ServerTimeTicks() const { return serverTimeTicks_; }
  // The running server time, in the device's local wall-clock time, without a kind flag. Only
  // meaningful while HasServerTime(); callers otherwise use the device's time (see ServerClock).
  DateTime GetCurrentDateTime() const { return DateTime(serverTimeTicks_); }
  // Midnight of the server time's date.
  DateTime GetToday() const { return GetCurrentDateTime().Date(); }

  // Appends an event; the action may be empty (the entry then only occupies a slot until due).
  void AddEventList(DateTime eventProcessTime, Action action);
  void EventClear();
  std::size_t EventCount() const { return eventList_.size(); }

  // Told after every successful retrieval, once the clock is set (the game settles the offline
  // reward again then).
  eng::Event<> serverTimeRetrieved;

  // The retrieval routine: wait `delay` seconds, read the server time once, set or drop the clock.
  eng::Routine RetryGetServerTime(float delay);
  // One fixed step of `unscaledSeconds`: advance the clock and, about once a second, fire the
  // events it has passed. FixedUpdate calls it with the engine's step.
  void Step(float unscaledSeconds);

  void Start() override;
  void FixedUpdate() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnDestroy() override;

 private:
  using Outcome = std::optional<DateTime>;
  // Reads the server time once off the main thread; `done` runs on the main thread with the
  // local date-time, or none after logging the failure. Nothing runs once this object is gone.
  void ReadServerTime(std::function<void(Outcome)> done);
  static Outcome Interpret(const HttpDateResponse& response);
  void OnFocusReadDone(uint64_t focusRead, bool succeeded);
  void SpawnWorker(Job job);
  void JoinWorkers();

  inline static TimeServer* instance_ = nullptr;
  inline static std::string address_;
  inline static std::mutex addressMutex_;

  Io io_;
  HttpDateClient::Options options_;

  int64_t serverTimeTicks_ = 0;
  bool hasServerTime_ = false;
  std::vector<std::pair<int64_t, Action>> eventList_;
  float eventExpireCheckTick_ = 1.0f;
  uint64_t eventClears_ = 0;  // lets a walk notice that an action emptied the list

  eng::RoutineHandle retrieval_;
  uint64_t focusReads_ = 0;  // the newest read on focus; older answers are ignored

  // Shared with the workers, so that going away can cut a pending request short.
  std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };
  std::mutex workersMutex_;
  std::vector<Worker> workers_;
};
