/*
 * Fetches a page with libcurl only as far as its headers and keeps the Date of the last answer.
 * Get wires three callbacks to one Transfer on its stack: OnHeader collects the date, OnBody stops
 * the transfer on purpose, and OnProgress watches the cancel flag. Get then has to tell that
 * deliberate stop from a real failure before it judges the status.
 */
#include "player/HttpDateClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string_view>

namespace {

struct Transfer {
  std::optional<std::string> date;
  bool bodyStarted = false;
  const std::atomic<bool>* cancel = nullptr;
};

// Only s is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  // Every answer of a redirect chain starts with its status line; only the last one counts.
  if (StartsWithNoCase(line, "http/")) {
    // Without this, a final answer that has no Date would keep the one from the redirect before
    // it.
    t->date.reset();
  } else if (StartsWithNoCase(line, "date:") && !t->date) {
    t->date = std::string(Trim(line.substr(5)));
  }
  // Any other count would make libcurl abort the transfer.
  return size * count;
}

size_t OnBody(char*, size_t, size_t, void* user) {
  // All headers are in by now; the page itself is of no use.
  static_cast<Transfer*>(user)->bodyStarted = true;
  // Taking none of the bytes makes libcurl end with CURLE_WRITE_ERROR, which Get accepts because
  // bodyStarted is set.
  return 0;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  // A nonzero result aborts the transfer; without a cancel flag it runs until it ends or times
  // out.
  return (t->cancel && t->cancel->load()) ? 1 : 0;
}

void GlobalInitOnce() {
  static std::once_flag once;
  // Get may run on several worker threads at once, and libcurl's global setup should happen a
  // single time before any handle is made.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpDateResponse HttpDateClient::Get(const std::string& url, const Options& options, const std::atomic<bool>* cancel) {
  HttpDateResponse out;
  GlobalInitOnce();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) {
    out.error = "cannot create request";
    return out;
  }
  const bool https = StartsWithNoCase(url, "https://");
  if (!https && !StartsWithNoCase(url, "http://")) {
    out.error = "not an http or https address";
    return out;
  }

  Transfer t;
  t.cancel = cancel;
  char errbuf[CURL_ERROR_SIZE] = {};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, options.maxRedirects);
  // Once the request starts on https, a redirect down to plain http is refused.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
  // A server on this machine is never reached through a proxy from the environment.
  if (StartsWithNoCase(url, "http://127.0.0.1") || StartsWithNoCase(url, "http://localhost") ||
      StartsWithNoCase(url, "http://[::1]"))
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // called from worker threads
  curl_easy_setopt(c, CURLOPT_USERAGENT, "Sandreach");
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  // Progress calls are off by default; without this line OnProgress would not run and cancel would
  // have no effect.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);

  CURLcode rc = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &out.status);
  // An answer without a body ends in CURLE_OK, one with a body in the write error OnBody provokes.
  // A write error with bodyStarted unset still counts as a failure.
  const bool complete = rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && t.bodyStarted);
  if (!complete) {
    out.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    return out;
  }
  // Moved before the status check, so a 404 still hands over its date, though with ok false.
  out.date = std::move(t.date);
  // A 3xx passes, such as a redirect left unfollowed because maxRedirects is 0. Since ok says
  // nothing about the date, callers must test that separately.
  if (out.status < 200 || out.status >= 400) {
    out.error = "status " + std::to_string(out.status);
    return out;
  }
  out.ok = true;
  return out;
}
