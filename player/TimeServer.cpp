#include "player/TimeServer.h"

#include <cstdlib>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Time.h"
#include "player/HttpDate.h"

TimeServer::TimeServer(Io io) : io_(std::move(io)) {
  if (!instance_) instance_ = this;
  if (!io_.runInBackground) io_.runInBackground = [this](Job job) { SpawnWorker(std::move(job)); };
  if (!io_.postToMain) io_.postToMain = [](Job job) { eng::MainThread::Post(std::move(job)); };
}

TimeServer::~TimeServer() {
  JoinWorkers();
  if (instance_ == this) instance_ = nullptr;
}

TimeServer& TimeServer::Instance() {
  if (!instance_) {
    eng::GameObject* holder = eng::GameObject::Create("TimeServer");
    eng::GameObject::DontDestroyOnLoad(holder);
    instance_ = holder->AddComponent<TimeServer>();
  }
  return *instance_;
}

void TimeServer::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
  JoinWorkers();
}

void TimeServer::SetAddress(std::string url) {
  std::lock_guard lock(addressMutex_);
  address_ = std::move(url);
}

std::string TimeServer::Address() {
  {
    std::lock_guard lock(addressMutex_);
    if (!address_.empty()) return address_;
  }
  const char* env = std::getenv(kAddressEnv);
  if (env && *env) return env;
  return kDefaultAddress;
}

void TimeServer::AddEventList(DateTime eventProcessTime, Action action) {
  eventList_.emplace_back(eventProcessTime.Ticks(), std::move(action));
}

void TimeServer::EventClear() {
  eventList_.clear();
  ++eventClears_;
}

void TimeServer::Step(float unscaledSeconds) {
  if (!hasServerTime_) return;
  // Computed in single precision and truncated, as the clock has always advanced.
  const int64_t step = static_cast<int64_t>(unscaledSeconds * 10'000'000.0f);
  // The kept clock never runs past the last date a date-time can hold.
  serverTimeTicks_ = step > DateTime::MaxTicks - serverTimeTicks_ ? DateTime::MaxTicks : serverTimeTicks_ + step;
  eventExpireCheckTick_ -= unscaledSeconds;
  if (eventExpireCheckTick_ >= 0.0f) return;
  eventExpireCheckTick_ = 1.0f;
  // Newest first. Events added by an action land behind the walk and wait for the next one.
  const uint64_t clears = eventClears_;
  for (std::size_t i = eventList_.size(); i-- > 0;) {
    if (eventList_[i].first >= serverTimeTicks_) continue;
    // A copy: the action may add events and so move the list.
    Action action = eventList_[i].second;
    if (action) action();
    if (clears != eventClears_) return;  // the action emptied the list (a cloud take-over)
    eventList_.erase(eventList_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void TimeServer::FixedUpdate() {
  // The clock follows real time, so the step is taken without the game's time scale.
  const float scale = eng::Time::timeScale;
  Step(scale > 0.0f ? eng::Time::fixedDeltaTime / scale : eng::Time::fixedDeltaTime);
}

void TimeServer::Start() {
  // The engine reports focus changes only; an app that starts with focus has gained it too.
  if (focusReads_ == 0 && eng::Application::Current() && eng::Application::Current()->hasFocus())
    OnApplicationFocus(true);
}

void TimeServer::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) return;
  // A pending attempt gives way to this focus gain at once, not only when its read is answered:
  // otherwise a slow answer would let the old retry run its own read in the meantime.
  StopCoroutine(retrieval_);
  const uint64_t read = ++focusReads_;
  ReadServerTime([this, read](Outcome value) { OnFocusReadDone(read, value.has_value()); });
}

void TimeServer::OnFocusReadDone(uint64_t focusRead, bool succeeded) {
  if (focusRead != focusReads_) return;  // focus came back again meanwhile; its read decides
  // The first read only tells how soon to try; the routine's own read sets the clock.
  StopCoroutine(retrieval_);
  retrieval_ = StartCoroutine(RetryGetServerTime(succeeded ? 0.0f : retryDelay));
}

eng::Routine TimeServer::RetryGetServerTime(float delay) {
  co_await eng::WaitForSeconds(delay);
  struct Pending {
    bool done = false;
    Outcome value;
  };
  auto pending = std::make_shared<Pending>();
  ReadServerTime([pending](Outcome value) {
    pending->done = true;
    pending->value = value;
  });
  // A named awaiter whose condition holds a plain pointer (`pending` outlives it): GCC 12
  // destroys temporaries of a co_await operand twice, which would drop a shared_ptr copy twice.
  eng::WaitUntil answered([p = pending.get()] { return p->done; });
  co_await answered;
  if (!pending->value) {
    // Events stop and the clock stands still until a later success.
    hasServerTime_ = false;
    co_return;
  }
  hasServerTime_ = true;
  serverTimeTicks_ = pending->value->Ticks();
  eng::Log::Info("ServerTime Get Success : " + GetCurrentDateTime().Format("yyyy/MM/dd HH:mm:ss"));
  serverTimeRetrieved.Invoke();
}

void TimeServer::ReadServerTime(std::function<void(Outcome)> done) {
  std::weak_ptr<bool> alive = AliveToken();
  auto fetch = io_.fetch;
  if (!fetch) {
    fetch = [options = options_](const std::string& url, const std::atomic<bool>& cancel) {
      return HttpDateClient::Get(url, options, &cancel);
    };
  }
  auto post = io_.postToMain;
  auto cancel = cancel_;
  io_.runInBackground([alive, fetch, post, cancel, done = std::move(done), url = Address()]() mutable {
    HttpDateResponse response = fetch(url, *cancel);
    post([alive, done = std::move(done), response = std::move(response)] {
      auto token = alive.lock();
      if (!token || !*token) return;  // the time server went away while the request ran
      done(Interpret(response));
    });
  });
}

TimeServer::Outcome TimeServer::Interpret(const HttpDateResponse& response) {
  Outcome value;
  bool implausible = false;
  if (response.ok && response.date) {
    // A date no server of today gives (a clock at year 1 or 9999) is no time at all: taken, it
    // would let every timed reward pass or none ever come.
    std::optional<DateTime> utc = HttpDate::ParseRfc1123(*response.date);
    implausible = utc && (utc->Year() < kEarliestYear || utc->Year() > kLatestYear);
    if (utc && !implausible) value = HttpDate::ParseRfc1123ToLocal(*response.date);
  }
  if (!value) {
    eng::Log::Info("Server Time Get Failed");
    std::string why = !response.ok     ? response.error
                      : !response.date ? std::string("no Date header")
                      : implausible    ? "Date header outside " + std::to_string(kEarliestYear) + "-" +
                                          std::to_string(kLatestYear) + ": \"" + *response.date + "\""
                                    : "Date header in another form: \"" + *response.date + "\"";
    eng::Log::Debug("time server: " + why);
  }
  return value;
}

void TimeServer::SpawnWorker(Job job) {
  std::lock_guard lock(workersMutex_);
  // Reap the workers whose request is over, so a long session does not pile up threads.
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->finished->load()) {
      it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([job = std::move(job), finished] {
    job();
    finished->store(true);
  });
  workers_.push_back(Worker{std::move(thread), std::move(finished)});
}

void TimeServer::JoinWorkers() {
  cancel_->store(true);
  std::vector<Worker> workers;
  {
    std::lock_guard lock(workersMutex_);
    workers.swap(workers_);
  }
  for (auto& w : workers)
    if (w.thread.joinable()) w.thread.join();
}
