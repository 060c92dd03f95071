/*
 * Starts and stops the https_peer.py helper. The constructor spawns it through startPeerProcess
 * and reads the port it prints, and the destructor ends and reaps it. makeTestPki runs the
 * certificate script into a folder.
 */
#include "support/net/TlsPeer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "support/Layers.h"
#include "support/net/PythonPeer.h"

namespace halvoran::testing_net {
namespace {

std::string script(const std::string& name) {
  return std::string(HALVORAN_TEST_SUPPORT_DIR) + "/net/" + name;
}

}  // namespace

std::filesystem::path makeTestPki(const std::filesystem::path& folder) {
  const auto command =
      std::string(kPython) + " '" + script("make_test_pki.py") + "' '" + folder.string() + "'";
  // std::system goes through the shell; any nonzero status throws.
  if (std::system(command.c_str()) != 0) throw std::runtime_error("make_test_pki.py failed");
  return folder;
}

HttpPeer::HttpPeer(const std::filesystem::path& files,
                   const std::optional<std::filesystem::path>& cert,
                   const std::optional<std::filesystem::path>& key)
    : tls_(cert.has_value()) {
  std::vector<std::string> args{script("https_peer.py"), files.string()};
  // The TLS arguments are passed only when both cert and key are given.
  if (cert && key) {
    args.push_back(cert->string());
    args.push_back(key->string());
  }
  const auto peer = startPeerProcess(std::move(args));
  pid_ = peer.pid;
  stdinFd_ = peer.stdinFd;
  FILE* reader = fdopen(peer.stdoutFd, "r");
  // The peer's first output is its port number, and a failed read leaves port_ 0; the stream is
  // closed after that one number.
  if (reader == nullptr || std::fscanf(reader, "%d", &port_) != 1) port_ = 0;
  if (reader != nullptr) std::fclose(reader);
  if (port_ == 0) throw std::runtime_error("https_peer.py did not start");
}

HttpPeer::~HttpPeer() {
  // Closing stdin first asks the peer to stop; SIGTERM and waitpid then make sure it is gone and
  // reaped.
  if (stdinFd_ >= 0) close(stdinFd_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
}

std::string HttpPeer::url(const std::string& path, const std::string& host) const {
  return std::string(tls_ ? "https" : "http") + "://" + host + ":" + std::to_string(port_) + "/" +
         path;
}

}  // namespace halvoran::testing_net
