#pragma once

#include <sys/types.h>

#include <boost/json/object.hpp>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "support/Layers.h"

namespace halvoran::test_support {

// One run of ws_peer.py (see there for its events and commands): a WebSocket server over TLS on
// 127.0.0.1 with the certificate and key given, on `port` or a free one. Stopped (and waited
// for) when this goes.
class WsPeer {
 public:
  WsPeer(const std::filesystem::path& cert, const std::filesystem::path& key, int port = 0);
  ~WsPeer();
  WsPeer(const WsPeer&) = delete;
  WsPeer& operator=(const WsPeer&) = delete;

  int port() const { return port_; }
  // "wss://<host>:<port>/ws"
  std::string url(const std::string& host = "127.0.0.1") const;

  void command(const boost::json::object& order);

  // Takes the first event named `name` not taken yet, waiting for it up to `timeout` while
  // `pump` runs between looks (the test's manual runtime); none when none came.
  std::optional<boost::json::object> take(
      const std::string& name, const std::function<void()>& pump = [] {},
      std::chrono::milliseconds timeout = std::chrono::seconds(20));

 private:
  void readEvents(int fd);

  pid_t pid_ = -1;
  int stdinFd_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::deque<boost::json::object> events_;
  std::thread reader_;
};

// Runs `pump` until `done` holds or `timeout` passes; true when it holds.
bool pumpUntil(const std::function<void()>& pump, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(20));

}  // namespace halvoran::test_support
