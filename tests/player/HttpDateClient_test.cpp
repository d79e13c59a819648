#include "player/HttpDateClient.h"

#include <gtest/gtest.h>

#include <chrono>

#include "LocalHttpServer.h"

namespace {

const char* kGood = "Tue, 22 Dec 2026 21:07:05 GMT";

// maxRedirects is left at its default, which the redirect test reads back through a fresh Quick().
HttpDateClient::Options Quick() {
  HttpDateClient::Options o;
  o.connectTimeoutMs = 1000;
  o.totalTimeoutMs = 1500;
  return o;
}

TEST(HttpDateClient, ReadsTheDateHeaderOfAGetRequest) {
  LocalHttpServer server(LocalHttpServer::WithDate(kGood));
  auto r = HttpDateClient::Get(server.Url("/"), Quick());
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.date, kGood);
  EXPECT_EQ(server.LastRequestLine(), "GET / HTTP/1.1");
}

TEST(HttpDateClient, AnswerWithoutDateOrInAnotherFormIsPassedOnAsItIs) {
  // A default Answer has status 200 and no headers, so this shows that a missing date alone is not
  // a failure.
  LocalHttpServer server(LocalHttpServer::Answer{});
  auto missing = HttpDateClient::Get(server.Url(), Quick());
  EXPECT_TRUE(missing.ok) << missing.error;
  EXPECT_FALSE(missing.date.has_value());

  // The header name is case-insensitive; the value comes back trimmed and unchanged.
  LocalHttpServer::Answer other;
  other.headers = {"dAtE:   2026-12-22T21:07:05Z  "};
  server.SetAnswer(other);
  auto r = HttpDateClient::Get(server.Url(), Quick());
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.date, "2026-12-22T21:07:05Z");
}

TEST(HttpDateClient, ErrorStatusFails) {
  LocalHttpServer::Answer a = LocalHttpServer::WithDate(kGood);
  // The answer still carries a valid date, so the failure can only come from the status, which
  // stays readable.
  a.status = 500;
  LocalHttpServer server(a);
  auto r = HttpDateClient::Get(server.Url(), Quick());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 500);
}

TEST(HttpDateClient, FollowsAShortRedirectAndUsesTheLastAnswer) {
  LocalHttpServer target(LocalHttpServer::WithDate(kGood));
  LocalHttpServer::Answer hop;
  hop.status = 302;
  // The hop has a date of its own: a client that took it would report 2024 instead of 2026.
  hop.headers = {"Date: Mon, 01 Jan 2024 00:00:00 GMT", "Location: " + target.Url("/home")};
  LocalHttpServer first(hop);
  auto r = HttpDateClient::Get(first.Url(), Quick());
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.date, kGood);

  // A redirect loop ends at the limit as a failure.
  LocalHttpServer::Answer loop;
  loop.status = 302;
  LocalHttpServer looping(loop);
  // Location needs the server's port, known only once it runs, so the looping answer is set
  // afterwards.
  loop.headers = {"Location: " + looping.Url("/again")};
  looping.SetAnswer(loop);
  auto l = HttpDateClient::Get(looping.Url(), Quick());
  EXPECT_FALSE(l.ok);
  // The first request plus one for each redirect followed: a limit of 3 would give 4 requests.
  EXPECT_EQ(looping.RequestCount(), Quick().maxRedirects + 1);
}

TEST(HttpDateClient, OnlyWebAddressesAreAccepted) {
  // The address comes from a setting or the environment: nothing but http(s) may be fetched.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "127.0.0.1"}) {
    auto r = HttpDateClient::Get(url, Quick());
    EXPECT_FALSE(r.ok) << url;
  }
}

TEST(HttpDateClient, RefusedConnectionFails) {
  auto r = HttpDateClient::Get("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/", Quick());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());
}

TEST(HttpDateClient, SilentServerEndsAtTheTimeout) {
  LocalHttpServer::Answer silent;
  silent.neverAnswer = true;
  LocalHttpServer server(silent);
  HttpDateClient::Options o;
  o.connectTimeoutMs = 300;
  o.totalTimeoutMs = 300;
  auto start = std::chrono::steady_clock::now();
  auto r = HttpDateClient::Get(server.Url(), o);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(r.ok);
  EXPECT_LT(took, std::chrono::seconds(5));  // bounded, not a speed target

  // A cancel request ends it sooner still.
  std::atomic<bool> cancel{true};
  // With 60 s allowed, an early end comes from the flag, already set before the call, and not from
  // the timeout.
  o.totalTimeoutMs = 60'000;
  auto c = HttpDateClient::Get(server.Url(), o, &cancel);
  EXPECT_FALSE(c.ok);
}

}  // namespace
