/*
 * Runs the Python helpers for network tests. runPeerScript feeds a script its input from a
 * temporary file and collects its stdout and exit code. startPeerProcess spawns a long-running
 * peer wired to two pipes, and readNetFixture reads files from the same support folder.
 */
#include "support/net/PythonPeer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/Layers.h"

namespace halvoran::testing_net {
namespace {

std::string supportDir() {
  return std::string(HALVORAN_TEST_SUPPORT_DIR) + "/net/";
}

// A temporary file holding `text`, removed with the object.
class TempInput {
 public:
  explicit TempInput(const std::string& text) {
    // mkstemp replaces the trailing XXXXXX in place, so the buffer must be writable and hold the
    // 24-character template plus its terminator.
    std::array<char, 32> name{"/tmp/halvoran-net-XXXXXX"};
    const int fd = mkstemp(name.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    path_ = name.data();
    close(fd);
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~TempInput() { std::remove(path_.c_str()); }
  TempInput(const TempInput&) = delete;
  TempInput& operator=(const TempInput&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

bool pythonAvailable() {
  static const bool available = access(kPython, X_OK) == 0;
  return available;
}

PythonRun runPeerScript(const std::string& script, const std::string& input) {
  const TempInput stdinFile(input);
  const std::string command =
      std::string(kPython) + " '" + supportDir() + script + "' < '" + stdinFile.path() + "'";
  PythonRun run;
  FILE* pipe = popen(command.c_str(), "r");
  // Without a pipe the result keeps exitCode -1 and empty output.
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    run.output.append(buffer.data(), n);
  }
  const int status = pclose(pipe);
  // A script ended by a signal reports -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string readNetFixture(const std::string& name) {
  std::ifstream in(supportDir() + "fixtures/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + name);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Spawned, not forked: a forked child of this many-threaded process would run code (the
// allocator among it) whose locks another thread may have held at the fork, and hang there.
PeerProcess startPeerProcess(std::vector<std::string> args) {
  int in[2];
  int out[2];
  // O_CLOEXEC keeps these ends out of the peer. The dup2 copies on its stdin and stdout are new
  // descriptors without that flag, so only they survive exec, and closing stdinFd gives the peer
  // end of file.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  // kPython becomes argv[0]; argv points into args, which must outlive the spawn.
  args.insert(args.begin(), kPython);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  PeerProcess peer;
  const int failed = posix_spawn(&peer.pid, kPython, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child's ends are closed whatever happened, so the parent keeps only its own ends and sees
  // end of file when the peer exits.
  close(in[0]);
  close(out[1]);
  if (failed != 0) {
    close(in[1]);
    close(out[0]);
    throw std::runtime_error("could not start " + std::string(kPython));
  }
  peer.stdinFd = in[1];
  peer.stdoutFd = out[0];
  return peer;
}

}  // namespace halvoran::testing_net
