#pragma once
// The HTTP Date header in its one fixed form, "ddd, dd MMM yyyy HH:mm:ss 'GMT'" (RFC 1123):
// English names, two-digit fields, single spaces, nothing before or after. Anything else is
// refused rather than guessed, so a server answering in another form gives no time at all.
#include <optional>
#include <string>
#include <string_view>

#include "core/DateTime.h"

class HttpDate {
 public:
  // Universal time of the header value (kind Utc), or none when the text is not exactly that form
  // or names an impossible date, time or weekday.
  static std::optional<DateTime> ParseRfc1123(std::string_view text);
  // The same instant in the device's local time zone (kind Local).
  static std::optional<DateTime> ParseRfc1123ToLocal(std::string_view text);
  // Header value for a universal time, the inverse of ParseRfc1123 (used by tests and tools).
  static std::string FormatRfc1123(DateTime utc);
};
