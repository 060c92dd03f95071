/*
 * Starts local_service.py as a child process with flags built from Options and reads its first
 * stdout line, a JSON object with the port, credentials, CA path and log path. It also parses that
 * log, one JSON line for each request, into ReceivedRequest values. The destructor closes the
 * child's stdin and then blocks until the child has exited.
 */
#include "support/service/LocalService.h"

#include <signal.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "net/Base64.h"
#include "support/Layers.h"
#include "support/net/PythonPeer.h"

namespace halvoran::testing_service {
namespace {

// The first line the service prints: its port and credentials.
std::string readLine(int fd) {
  // fdopen takes over the descriptor, and the fclose below closes it, so nothing more is read from
  // the service's stdout after this line.
  FILE* reader = fdopen(fd, "r");
  if (reader == nullptr) return {};
  std::string line;
  // The newline is not kept, and reading also stops at end of file, so a child that exits before
  // printing anything gives an empty string.
  for (int c = std::fgetc(reader); c != EOF && c != '\n'; c = std::fgetc(reader)) {
    line.push_back(static_cast<char>(c));
  }
  std::fclose(reader);
  return line;
}

std::string text(const boost::json::object& ready, const char* key) {
  return std::string(ready.at(key).as_string());
}

std::vector<std::string> commandLine(const LocalService::Options& options) {
  std::vector<std::string> args{std::string(HALVORAN_TEST_SUPPORT_DIR) +
                                "/service/local_service.py"};
  // Each failing pair becomes three arguments, for example {"DELETE", "sessions"} becomes "--fail
  // DELETE sessions".
  for (const auto& [method, path] : options.fail) {
    args.insert(args.end(), {"--fail", method, path});
  }
  if (options.surveyStream) args.insert(args.end(), {"--survey-stream", *options.surveyStream});
  for (const auto& stream : options.listedStreams) {
    args.insert(args.end(), {"--listed-stream", stream});
  }
  if (options.payor) args.insert(args.end(), {"--payor", *options.payor});
  return args;
}

ReceivedRequest requestOf(const boost::json::object& line) {
  ReceivedRequest request;
  request.method = text(line, "method");
  request.path = text(line, "path");
  request.query = text(line, "query");
  // Headers come as an array of two-element arrays, so their order and any repeated names are
  // kept.
  for (const auto& pair : line.at("headers").as_array()) {
    const auto& both = pair.as_array();
    request.headers.emplace_back(both.at(0).as_string(), both.at(1).as_string());
  }
  // The body arrives as Base64 text. Text that does not decode throws instead of giving an empty
  // body.
  auto body = base64::decodeStrict(text(line, "body"));
  if (!body) throw std::runtime_error("a received body is not Base64");
  request.body = std::move(*body);
  return request;
}

}  // namespace

std::optional<std::string> ReceivedRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // Names match only when their lengths are equal and the bytes agree ignoring case, so
    // "content-type" finds "Content-Type". The first match in the list wins.
    if (key.size() == name.size() && strncasecmp(key.data(), name.data(), key.size()) == 0) {
      return value;
    }
  }
  return std::nullopt;
}

LocalService::LocalService() : LocalService(Options{}) {}

LocalService::LocalService(Options options) {
  const auto peer = testing_net::startPeerProcess(commandLine(options));
  pid_ = peer.pid;
  stdinFd_ = peer.stdinFd;
  const auto line = readLine(peer.stdoutFd);
  // An empty line means the child printed nothing before ending, so no port or credentials can be
  // read.
  if (line.empty()) throw std::runtime_error("local_service.py did not start");
  const auto ready = boost::json::parse(line).as_object();
  // at() throws if the object has no "port" key, and as_int64 throws if the value is not an
  // integer.
  port_ = static_cast<int>(ready.at("port").as_int64());
  token_ = text(ready, "token");
  secret_ = text(ready, "secret");
  expiredToken_ = text(ready, "expired_token");
  caDer_ = text(ready, "ca_der");
  received_ = text(ready, "received");
}

std::string LocalService::documentURL(const std::string& name) const {
  return "https://127.0.0.1:" + std::to_string(port_) + "/documents/" + name;
}

// Each line is written whole before its request is answered; a line still being written (a
// request not yet answered) has no end yet and is left for the next call.
std::vector<ReceivedRequest> LocalService::received() const {
  std::ifstream in(received_, std::ios::binary);
  std::vector<ReceivedRequest> out;
  std::string line;
  while (std::getline(in, line)) {
    // getline sets eof only when it reads a last line that has no newline, so a line still being
    // written is dropped. After a complete last line, getline instead fails on the next call and
    // the loop ends.
    if (in.eof()) break;
    out.push_back(requestOf(boost::json::parse(line).as_object()));
  }
  return out;
}

LocalService::~LocalService() {
  // The child's stdin is closed before waitpid, which blocks until the child exits.
  if (stdinFd_ >= 0) close(stdinFd_);
  if (pid_ > 0) {
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

}  // namespace halvoran::testing_service
