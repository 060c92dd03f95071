/*
 * Drives the ws_peer.py WebSocket helper. The constructor spawns it and reads its port, and a
 * reader thread queues each JSON object the peer prints. command writes orders to its stdin, and
 * take waits, pumping the caller's work, until an event of a given name is queued. mutex_ guards
 * the queue shared by the thread and take.
 */
#include "support/realtime/WsPeer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <cstdio>
#include <stdexcept>

#include "support/net/PythonPeer.h"

namespace halvoran::test_support {

WsPeer::WsPeer(const std::filesystem::path& cert, const std::filesystem::path& key, int port) {
  const auto peer = testing_net::startPeerProcess(
      {std::string(HALVORAN_TEST_SUPPORT_DIR) + "/realtime/ws_peer.py", cert.string(), key.string(),
       std::to_string(port)});
  pid_ = peer.pid;
  stdinFd_ = peer.stdinFd;
  FILE* reader = fdopen(peer.stdoutFd, "r");
  // The first number printed is the port the peer listens on; without it construction fails.
  if (reader == nullptr || std::fscanf(reader, "%d", &port_) != 1) port_ = 0;
  if (port_ == 0) {
    if (reader != nullptr) std::fclose(reader);
    throw std::runtime_error("ws_peer.py did not start");
  }
  // The thread owns the stream and runs until the peer's stdout reaches end of file.
  reader_ = std::thread([this, reader] {
    char line[65536];
    while (std::fgets(line, sizeof line, reader) != nullptr) {
      boost::system::error_code error;
      auto value = boost::json::parse(line, error);
      if (error || !value.is_object()) continue;
      const std::lock_guard lock(mutex_);
      events_.push_back(std::move(value.as_object()));
    }
    std::fclose(reader);
  });
}

WsPeer::~WsPeer() {
  // The reader stops only at end of file, so the peer is ended and reaped before the join; joining
  // first would block while the peer lives.
  if (stdinFd_ >= 0) close(stdinFd_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (reader_.joinable()) reader_.join();
}

std::string WsPeer::url(const std::string& host) const {
  return "wss://" + host + ":" + std::to_string(port_) + "/ws";
}

void WsPeer::command(const boost::json::object& order) {
  const auto line = boost::json::serialize(order) + "\n";
  if (write(stdinFd_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    throw std::runtime_error("ws_peer.py does not listen");
  }
}

std::optional<boost::json::object> WsPeer::take(const std::string& name,
                                                const std::function<void()>& pump,
                                                std::chrono::milliseconds timeout) {
  std::optional<boost::json::object> found;
  pumpUntil(
      pump,
      [&] {
        const std::lock_guard lock(mutex_);
        for (auto it = events_.begin(); it != events_.end(); ++it) {
          // The first matching event is removed; earlier events of other names stay queued for
          // later calls.
          if (it->at("event").as_string() == name) {
            found = std::move(*it);
            events_.erase(it);
            return true;
          }
        }
        return false;
      },
      timeout);
  return found;
}

bool pumpUntil(const std::function<void()>& pump, const std::function<bool()>& done,
               std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // The pump runs before each check, so the condition is tested at least once even with a zero
    // timeout; a 100 ms timeout allows roughly 50 rounds of 2 ms sleeps.
    pump();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace halvoran::test_support
