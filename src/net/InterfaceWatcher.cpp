/*
 * Watches the kernel's routing notices on a background thread. start opens a netlink socket and an
 * eventfd and runs watch on a new thread that polls both. stop writes to the eventfd to wake that
 * thread, joins it and then closes both descriptors. A mutex keeps start and stop from
 * overlapping.
 */
#include "net/InterfaceWatcher.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>

namespace halvoran::net {
namespace {

// A file descriptor, closed with its holder.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  // Moving into a holder closes the descriptor it had before; a self-move leaves it untouched.
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }

  int get() const noexcept { return fd_; }
  bool valid() const noexcept { return fd_ >= 0; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// A routing socket that hears of links and addresses coming and going.
FileDescriptor openRouteNotices() {
  // The socket is non-blocking so that drain's reading loop ends with an error once the queue is
  // empty instead of waiting.
  FileDescriptor fd(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE));
  if (!fd.valid()) return fd;
  sockaddr_nl address{};
  address.nl_family = AF_NETLINK;
  address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
  // A failed bind leaves an invalid holder, which start treats as having no watcher.
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    fd.reset();
  }
  return fd;
}

// Reads every notice queued now; true when there was any. A queue that overflowed lost notices,
// which counts as a change too.
bool drain(int fd) {
  std::array<char, 8192> buffer{};
  bool any = false;
  for (;;) {
    const auto got = ::recv(fd, buffer.data(), buffer.size(), 0);
    // ENOBUFS reports lost notices; reading on after it reaches whatever is still queued.
    if (got > 0 || (got < 0 && errno == ENOBUFS)) {
      any = true;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return any;
  }
}

class NetlinkWatcher final : public InterfaceWatcher {
 public:
  ~NetlinkWatcher() override { stop(); }

  void start(std::function<void()> changed) override {
    const std::lock_guard lock(mutex_);
    // A second start while the thread runs changes nothing.
    if (thread_.joinable()) return;
    socket_ = openRouteNotices();
    wake_ = FileDescriptor(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    // Without both descriptors no thread starts, so changed is never called; stop still closes
    // whichever one was opened.
    if (!socket_.valid() || !wake_.valid()) return;
    thread_ = std::thread([this, changed = std::move(changed)] { watch(changed); });
  }

  void stop() override {
    const std::lock_guard lock(mutex_);
    if (thread_.joinable()) {
      const std::uint64_t one = 1;
      [[maybe_unused]] const auto written = ::write(wake_.get(), &one, sizeof one);
      thread_.join();
    }
    // The descriptors are closed only after the join, so the thread never polls a descriptor that
    // is already closed.
    socket_.reset();
    wake_.reset();
  }

 private:
  void watch(const std::function<void()>& changed) const {
    std::array<pollfd, 2> fds{{{socket_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}}};
    for (;;) {
      if (::poll(fds.data(), fds.size(), -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      // Any event on the eventfd means stop asked the thread to end.
      if (fds[1].revents != 0 || (fds[0].revents & POLLNVAL) != 0) return;
      // An overflow shows as an error that the next read reports (and clears).
      if (drain(socket_.get())) changed();
    }
  }

  std::mutex mutex_;
  FileDescriptor socket_;
  FileDescriptor wake_;
  std::thread thread_;
};

}  // namespace

std::shared_ptr<InterfaceWatcher> makeNetlinkWatcher() {
  return std::make_shared<NetlinkWatcher>();
}

}  // namespace halvoran::net
