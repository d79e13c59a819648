#pragma once
// The platform's advert service: a rewarded advert (watched to the end, it earns a reward) and an
// interstitial one, each loaded ahead and then shown. What happens is told through the events of
// each kind, always on the main thread and never from inside the call that caused it. A platform
// without adverts has none installed.
#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"

namespace eng {

enum class AdvertKind { Rewarded = 0, Interstitial = 1 };

class AdvertService {
 public:
  struct AdapterStatus {
    std::string name, state, description;
  };
  struct Events {
    Event<> loaded;
    Event<const std::string&> loadFailed;  // the reason (no fill, no network)
    Event<const std::string&> showFailed;
    Event<> opened;
    Event<> rewardEarned;  // rewarded only, before closed
    Event<> closed;
  };

  virtual ~AdvertService() = default;
  // Brings the service up; done gets one status per adapter.
  virtual void Initialize(std::function<void(const std::vector<AdapterStatus>&)> done) = 0;
  // Loads one advert of the kind (a no-op while one is loaded or loading).
  virtual void Load(AdvertKind kind) = 0;
  virtual bool IsLoaded(AdvertKind kind) const = 0;
  // Shows the loaded advert; without one, showFailed follows.
  virtual void Show(AdvertKind kind) = 0;
  // An advert is on screen.
  virtual bool IsShowing() const = 0;

  Events& events(AdvertKind kind) { return events_[static_cast<int>(kind)]; }

 private:
  Events events_[2];
};

// The service of this run; null when the platform has none. Not owned.
AdvertService* GetAdverts();
void SetAdverts(AdvertService* service);

}  // namespace eng
