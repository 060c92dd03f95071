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
  if (std::system(command.c_str()) != 0) throw std::runtime_error("make_test_pki.py failed");
  return folder;
}

HttpPeer::HttpPeer(const std::filesystem::path& files,
                   const std::optional<std::filesystem::path>& cert,
                   const std::optional<std::filesystem::path>& key)
    : tls_(cert.has_value()) {
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
  std::vector<std::string> args{kPython, script("https_peer.py"), files.string()};
  if (cert && key) {
    args.push_back(cert->string());
    args.push_back(key->string());
  }
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[1]);
    close(out[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(kPython, argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  stdinFd_ = in[1];
  FILE* reader = fdopen(out[0], "r");
  if (reader == nullptr || std::fscanf(reader, "%d", &port_) != 1) port_ = 0;
  if (reader != nullptr) std::fclose(reader);
  if (port_ == 0) throw std::runtime_error("https_peer.py did not start");
}

HttpPeer::~HttpPeer() {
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
