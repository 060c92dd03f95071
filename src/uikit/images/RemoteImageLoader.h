#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dispatch/Queue.h"
#include "uikit/images/ImageLoader.h"

namespace halvoran::core {
class ImageCache;
}  // namespace halvoran::core
namespace halvoran::net {
class NetworkURLSession;
class TrustEvaluator;
}  // namespace halvoran::net

namespace halvoran::uikit {

// The loader over HTTPS and an image cache. The caches are looked up and pictures decoded on the
// work queue; downloads run on the session's thread; every view is touched on the main queue only.
// Loads of one cache key that overlap share one fetch, and every view of a picture shows the one
// decoded copy that the cache keeps. Each failure (an address that is not https, a failed
// download, an HTTP error status, and as the image error: bytes that are no PNG or JPEG, a
// damaged picture or one with too many pixels) leaves the view empty and writes one log line
// that names the address without its query.
class RemoteImageLoader final : public ImageLoader,
                                public std::enable_shared_from_this<RemoteImageLoader> {
 public:
  static constexpr long kMaxRedirects = 5;
  static constexpr double kIdleTimeoutSeconds = 30;

  // The session pictures download through: https only (redirects too), at most kMaxRedirects
  // redirects, bodies bounded by the cache's largest picture. The handshake is judged by `trust`
  // when given, else by the system's roots and the host name.
  static std::shared_ptr<net::NetworkURLSession> makeSession(
      std::shared_ptr<net::TrustEvaluator> trust = nullptr);

  RemoteImageLoader(std::shared_ptr<core::ImageCache> cache,
                    std::shared_ptr<net::NetworkURLSession> session, platform::QueuePtr mainQueue,
                    platform::QueuePtr workQueue);

  void load(const std::shared_ptr<ui::ImageView>& view, const std::string& address,
            const std::string& cacheKey, Completion completion = {}) override;
  void cancel(const ui::ImageView& view) override;

  struct Job;
  struct Outcome;

 private:
  void fetch(const std::shared_ptr<Job>& job);
  void download(const std::shared_ptr<Job>& job);
  // Lands `outcome` in every view waiting for `cacheKey`.
  void deliver(const std::string& cacheKey, Outcome outcome);
  void land(const Job& job, const Outcome& outcome);

  const std::shared_ptr<core::ImageCache> cache_;
  const std::shared_ptr<net::NetworkURLSession> session_;
  const platform::QueuePtr main_;
  const platform::QueuePtr work_;
  // The token of each view's running load; main thread only.
  std::unordered_map<const ui::ImageView*, std::uint64_t> running_;
  // The loads waiting for each cache key's fetch, the first of which started it; main thread only.
  std::unordered_map<std::string, std::vector<std::shared_ptr<Job>>> waiting_;
  std::uint64_t lastToken_ = 0;
};

}  // namespace halvoran::uikit
