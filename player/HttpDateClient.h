#pragma once
// One GET request whose only purpose is the Date header of the answer. Runs synchronously on
// the calling thread (the time server calls it from a worker), bounded by its timeouts.
#include <atomic>
#include <optional>
#include <string>

struct HttpDateResponse {
  bool ok = false;                  // a final answer with a non-error status arrived
  long status = 0;                  // status of the final answer, 0 when none arrived
  std::optional<std::string> date;  // that answer's Date header, surrounding blanks removed
  std::string error;                // why the request failed, for the log
};

class HttpDateClient {
 public:
  struct Options {
    long connectTimeoutMs = 4000;
    long totalTimeoutMs = 8000;
    // A home page often redirects once or twice (to a regional or "www" host); more than that
    // is not a time server worth trusting.
    long maxRedirects = 3;
  };

  // Sends the request. Only http and https addresses are accepted; an https address may only be
  // redirected to https, and certificates and host names are always checked. The body is never
  // downloaded: the transfer stops at its first byte, once every header has arrived. `cancel`
  // (optional) aborts the transfer early when it becomes true.
  static HttpDateResponse Get(const std::string& url, const Options& options,
                              const std::atomic<bool>* cancel = nullptr);
  static HttpDateResponse Get(const std::string& url) { return Get(url, Options{}); }
};
