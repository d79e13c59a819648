/*
 * Serves prepared HTTP answers on loopback from one background thread. The constructor binds,
 * listens and opens the wake pipe before it starts the thread, so the port is known and
 * connections queue as soon as it returns. The thread waits on the listening socket and the pipe
 * together and finishes with one connection before it accepts the next. The mutex guards the
 * answer and the last request line, which the test thread also uses. The destructor wakes the
 * thread, joins it and only then closes the descriptors.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// Port 0 lets the system pick a free port, which PortOf then reads back. The caller owns the
// returned descriptor.
int BindLoopback(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket");
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    throw std::runtime_error("bind");
  }
  return fd;
}

int PortOf(int fd) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

void SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that has
    // hung up into an error return instead of a SIGPIPE that would end the test process.
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace

LocalHttpServer::LocalHttpServer(Answer answer) : answer_(std::move(answer)) {
  listenFd_ = BindLoopback(0);
  if (::listen(listenFd_, 16) != 0) throw std::runtime_error("listen");
  port_ = PortOf(listenFd_);
  if (::pipe2(wakeFds_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  thread_ = std::thread([this] { Run(); });
}

LocalHttpServer::~LocalHttpServer() {
  // The byte is never read, so the pipe stays readable and wakes a poll in Serve as well as the
  // next one in Run.
  char x = 1;
  (void)!::write(wakeFds_[1], &x, 1);
  thread_.join();
  for (int fd : silent_) ::close(fd);
  ::close(listenFd_);
  ::close(wakeFds_[0]);
  ::close(wakeFds_[1]);
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::SetAnswer(Answer answer) {
  std::lock_guard lock(mutex_);
  answer_ = std::move(answer);
}

std::string LocalHttpServer::LastRequestLine() const {
  std::lock_guard lock(mutex_);
  return lastRequestLine_;
}

int LocalHttpServer::ClosedPort() {
  int fd = BindLoopback(0);
  int port = PortOf(fd);
  ::close(fd);
  return port;
}

void LocalHttpServer::Run() {
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    if (fds[0].revents & POLLIN) {
      int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) Serve(fd);
    }
  }
}

void LocalHttpServer::Serve(int fd) {
  // Read up to the blank line that ends the request head (a GET has no body).
  std::string request;
  char buf[2048];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    pollfd p[2] = {{fd, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    // Silence for 2 s, a stop or a closed connection ends the reading, and whatever has arrived by
    // then counts as the request.
    if (::poll(p, 2, 2000) <= 0 || p[1].revents) break;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    request.append(buf, static_cast<size_t>(n));
  }
  Answer answer;
  {
    std::lock_guard lock(mutex_);
    lastRequestLine_ = request.substr(0, request.find("\r\n"));
    // Copied so that the lock is not held while sending, and a SetAnswer meanwhile affects only
    // later requests.
    answer = answer_;
  }
  // Counted before anything is sent, so a client that has its answer finds its request included.
  ++requests_;
  if (answer.neverAnswer) {
    // The descriptor now belongs to silent_ and stays open until the destructor, while the thread
    // goes on to accept others.
    silent_.push_back(fd);
    return;
  }
  std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) + "\r\n";
  for (const auto& h : answer.headers) out += h + "\r\n";
  out += "Content-Length: " + std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body;
  SendAll(fd, out);
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
}
