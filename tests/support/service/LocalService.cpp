#include "support/service/LocalService.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "support/Layers.h"
#include "support/net/PythonPeer.h"

namespace halvoran::testing_service {
namespace {

// The first line the service prints: its port and credentials.
std::string readLine(int fd) {
  FILE* reader = fdopen(fd, "r");
  if (reader == nullptr) return {};
  std::string line;
  for (int c = std::fgetc(reader); c != EOF && c != '\n'; c = std::fgetc(reader)) {
    line.push_back(static_cast<char>(c));
  }
  std::fclose(reader);
  return line;
}

std::string text(const boost::json::object& ready, const char* key) {
  return std::string(ready.at(key).as_string());
}

}  // namespace

LocalService::LocalService() {
  const auto peer = testing_net::startPeerProcess(
      {std::string(HALVORAN_TEST_SUPPORT_DIR) + "/service/local_service.py"});
  pid_ = peer.pid;
  stdinFd_ = peer.stdinFd;
  const auto line = readLine(peer.stdoutFd);
  if (line.empty()) throw std::runtime_error("local_service.py did not start");
  const auto ready = boost::json::parse(line).as_object();
  port_ = static_cast<int>(ready.at("port").as_int64());
  token_ = text(ready, "token");
  secret_ = text(ready, "secret");
  expiredToken_ = text(ready, "expired_token");
  caDer_ = text(ready, "ca_der");
}

LocalService::~LocalService() {
  if (stdinFd_ >= 0) close(stdinFd_);
  if (pid_ > 0) {
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

}  // namespace halvoran::testing_service
