#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the time-server tests: it listens on a free port,
// reads each request and gives the answer the test set (or none at all), one connection at a
// time, closing after each answer.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
 public:
  struct Answer {
    int status = 200;
    std::vector<std::string> headers;  // "Name: value" lines
    std::string body = "<html>ok</html>";
    bool neverAnswer = false;  // read the request, then stay silent with the line open
  };

  static Answer WithDate(std::string value) {
    Answer a;
    a.headers.push_back("Date: " + std::move(value));
    return a;
  }

  explicit LocalHttpServer(Answer answer);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path = "/") const;
  void SetAnswer(Answer answer);
  int RequestCount() const { return requests_.load(); }
  std::string LastRequestLine() const;

  // A port on 127.0.0.1 that nothing listens on (bound, then released), for refused connections.
  static int ClosedPort();

 private:
  void Run();
  void Serve(int fd);

  int listenFd_ = -1;
  int wakeFds_[2] = {-1, -1};
  int port_ = 0;
  mutable std::mutex mutex_;
  Answer answer_;
  std::string lastRequestLine_;
  std::vector<int> silent_;  // connections kept open without an answer
  std::atomic<int> requests_{0};
  std::thread thread_;
};
