// A tiny HTTP/1.0 server on 127.0.0.1 for the remote configuration tests. Each path has a canned
// answer; "hang" answers accept the request and never reply until the server stops.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Requests are handled one after another on the server's own thread, while the test thread calls
// route() and targets(); mutex_ guards the two containers they share.
class LoopbackHttpServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    bool hang = false;
  };

  LoopbackHttpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero here, so the system picks a free one and getsockname() reads it back
    // for url().
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Listening starts before the constructor returns, so a client may connect at once, even if
    // the thread has not yet reached poll().
    listen(listener_, 16);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (pipe(stop_) != 0) stop_[0] = stop_[1] = -1;
    thread_ = std::thread([this] { serve(); });
  }
  // The byte wakes poll(). The join must come before the closes, since the thread uses these
  // descriptors and fills held_ until it ends.
  ~LoopbackHttpServer() {
    const char byte = 1;
    if (write(stop_[1], &byte, 1) != 1) return;  // cannot happen with a live pipe
    thread_.join();
    for (int fd : held_) close(fd);
    close(listener_);
    close(stop_[0]);
    close(stop_[1]);
  }

  void route(const std::string& path, Answer answer) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(answer);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Request targets received so far ("/config?user.id=7").
  std::vector<std::string> targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
  }

 private:
  void serve() {
    while (true) {
      pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) continue;
      // Looked at before the listener, so that waiting connections do not put off the stop.
      if (fds[1].revents) return;
      const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) answer(client);
    }
  }
  void answer(int client) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = read(client, buffer, sizeof buffer);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t start = request.find(' ') + 1;
    // From "GET /config?user.id=7 HTTP/1.0" this takes "/config?user.id=7"; routes are looked up
    // without the query, as "/config".
    const std::string target = request.substr(start, request.find(' ', start) - start);
    const std::string path = target.substr(0, target.find('?'));
    Answer answer{404, "not found", false};
    {
      std::lock_guard lock(mutex_);
      // Recorded before any reply, so a test can learn from targets() that even a hanging request
      // has arrived.
      targets_.push_back(target);
      if (const auto it = routes_.find(path); it != routes_.end()) answer = it->second;
    }
    if (answer.hang) {
      // Left open, so the client sees neither data nor an end of the connection.
      held_.push_back(client);
      return;
    }
    // No Content-Length: the body ends when the connection closes, as a careless server does.
    std::string reply =
        "HTTP/1.0 " + std::to_string(answer.status) + " X\r\nContent-Type: application/json\r\n\r\n" + answer.body;
    for (std::size_t sent = 0; sent < reply.size();) {
      // A client may hang up early, for instance when the body is too large; without MSG_NOSIGNAL
      // the resulting SIGPIPE would end the test process.
      const ssize_t n = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    close(client);
  }

  int listener_ = -1;
  int stop_[2] = {-1, -1};
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, Answer> routes_;
  std::vector<std::string> targets_;
  std::vector<int> held_;  // server thread only
  std::thread thread_;
};
