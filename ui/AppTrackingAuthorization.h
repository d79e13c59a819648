#pragma once
// The platform's app-tracking consent request. The desktop has no such prompt: nothing is asked
// and no answer comes.
#include <functional>

class AppTrackingAuthorization {
 public:
  // AppTrackingTransparency.AuthorizationStatus: notDetermined 0, restricted 1, denied 2, authorized 3.
  static void RequestAppTrackingAuthorization(const std::function<void(int status)>& /*onStatus*/) {}
};
