/*
 * Loads the picture at a web address into an image view and hands the work between queues. `load`
 * gives each load a new token and stores it per view in running_, then queues the job under its
 * cache key in waiting_. Only the first job of a key schedules `fetch` on the work queue, which
 * answers from the cache or downloads; the answer is checked and decoded on the work queue, stored
 * in the cache, and `deliver` posts it to the main queue. There every job waiting for the key is
 * passed to `land`, which shows the outcome only while the job's token is still its view's running
 * one.
 */
#include "uikit/images/RemoteImageLoader.h"

#include <chrono>
#include <variant>

#include "core/images/ImageCache.h"
#include "logging/Logger.h"
#include "net/CurlSession.h"
#include "net/GatewayError.h"
#include "platform/graphics/ImageDecoding.h"
#include "platform/ui/view/ImageView.h"
#include "uikit/images/ImageAddress.h"

namespace halvoran::uikit {

// One load: which view it is for and what it fetches.
struct RemoteImageLoader::Job {
  // Matched against running_ in `land`: a later load of the same view gets a higher token, so this
  // job's outcome is dropped.
  std::uint64_t token = 0;
  // Used only as the key into running_ and never dereferenced, so it may outlive the view.
  const ui::ImageView* view = nullptr;
  // The view is reached only through this weak reference, so a queued job keeps no view alive.
  std::weak_ptr<ui::ImageView> viewRef;
  std::string address;
  std::string cacheKey;
  Completion completion;
};

// A decoded picture, or why there is none.
struct RemoteImageLoader::Outcome {
  // The string is the failure reason that `land` logs.
  std::variant<ui::Image, std::string> value;
};

namespace {

using Outcome = RemoteImageLoader::Outcome;

// A file that is no picture we show fails as the image error, with the reason.
std::variant<core::ImageCache::Picture, std::string> decoded(std::span<const std::uint8_t> bytes) {
  auto result = platform::decodeImage(bytes);
  if (auto* failure = std::get_if<platform::DecodeFailure>(&result)) {
    const auto error = net::makeImageError();
    return error.localizedDescription() + " (" + std::to_string(error.code) +
           "): " + failure->reason;
  }
  // The bitmap becomes one shared const picture that the cache and every waiting view hold.
  return std::make_shared<const platform::Bitmap>(std::get<platform::Bitmap>(std::move(result)));
}

// The failure an answer stands for, if any.
std::optional<std::string> answerFailure(const net::DataResult& result) {
  if (const auto* error = std::get_if<net::NSError>(&result)) {
    return "download failed (" + std::to_string(error->code) + ")";
  }
  const auto& status = std::get<net::DataAnswer>(result).response.statusCode;
  // A response with no status code fails.
  if (!status) return std::string("not an HTTP answer");
  // Only 2xx passes: for example, 304 and 404 both fail with the status in the reason.
  if (*status < 200 || *status > 299) return "HTTP status " + std::to_string(*status);
  return std::nullopt;
}

void logFailure(const std::string& address, const std::string& reason) {
  logging::Logger::log(
      [&] {
        return "Could not load the picture at " + loggableImageAddress(address) + ": " + reason;
      },
      logging::LogType::error, logging::LogCategory::networking, "RemoteImageLoader");
}

}  // namespace

std::shared_ptr<net::NetworkURLSession> RemoteImageLoader::makeSession(
    std::shared_ptr<net::TrustEvaluator> trust) {
  net::CurlSession::Limits limits;
  limits.httpsOnly = true;
  limits.maxRedirects = kMaxRedirects;
  limits.maxBodySize = core::ImageCache::kMaxImageSize;
  return std::make_shared<net::CurlSession>(std::move(trust), "com.halvoran.imageLoader", limits);
}

RemoteImageLoader::RemoteImageLoader(std::shared_ptr<core::ImageCache> cache,
                                     std::shared_ptr<net::NetworkURLSession> session,
                                     platform::QueuePtr mainQueue, platform::QueuePtr workQueue)
    : cache_(std::move(cache)),
      session_(std::move(session)),
      main_(std::move(mainQueue)),
      work_(std::move(workQueue)) {}

void RemoteImageLoader::load(const std::shared_ptr<ui::ImageView>& view, const std::string& address,
                             const std::string& cacheKey, Completion completion) {
  if (!view) return;
  // The pre-increment makes every token distinct; the first load gets 1.
  auto job = std::make_shared<Job>(
      Job{++lastToken_, view.get(), view, address, cacheKey, std::move(completion)});
  // Overwriting an earlier token of this view is what makes `land` ignore the earlier load's
  // outcome.
  running_[view.get()] = job->token;
  // Emptied at once, so the old picture does not stay up while the new one loads.
  view->setImage(std::nullopt);
  // Plain http would send the picture and its signed address in the clear: no request at all.
  if (!isSecureImageAddress(address)) {
    // Even a refusal lands later on the main queue, so the completion never runs inside `load`.
    main_->async([weak = weak_from_this(), job] {
      if (const auto self = weak.lock())
        self->land(*job, {std::string("only https addresses are loaded")});
    });
    return;
  }
  // Views of one picture wait for one fetch and share the picture it decodes.
  auto& waiting = waiting_[job->cacheKey];
  waiting.push_back(job);
  // Later jobs of the same key only wait; the fetch already scheduled delivers to them too.
  if (waiting.size() > 1) return;
  // If the loader is not owned by a shared_ptr, weak_from_this is empty, the lock fails and
  // nothing is fetched.
  work_->async([weak = weak_from_this(), job] {
    if (const auto self = weak.lock()) self->fetch(job);
  });
}

void RemoteImageLoader::cancel(const ui::ImageView& view) {
  // Only the token goes: the fetch goes on and still fills the cache and other views of the key,
  // while `land` skips this view's job.
  running_.erase(&view);
}

void RemoteImageLoader::fetch(const std::shared_ptr<Job>& job) {
  // A damaged cache entry is no picture, and is fetched again.
  if (auto picture = cache_->picture(job->cacheKey)) {
    // Called on the work queue; `deliver` moves the outcome to the main queue.
    deliver(job->cacheKey, {ui::Image::bitmap(std::move(picture))});
    return;
  }
  download(job);
}

void RemoteImageLoader::download(const std::shared_ptr<Job>& job) {
  net::URLRequest request;
  request.url = job->address;
  request.timeoutInterval = std::chrono::duration<double>(kIdleTimeoutSeconds);
  session_->data(request, [weak = weak_from_this(), job](net::DataResult result) {
    const auto self = weak.lock();
    if (!self) return;
    // Decoding is kept off the session's thread, which serves every other download.
    self->work_->async([weak, job, result = std::move(result)] {
      const auto self = weak.lock();
      if (!self) return;
      if (auto failure = answerFailure(result)) {
        self->deliver(job->cacheKey, {std::move(*failure)});
        return;
      }
      // The body is decoded first and only then moved into the cache.
      auto& body = std::get<net::DataAnswer>(result).body;
      auto picture = decoded(body);
      if (auto* failure = std::get_if<std::string>(&picture)) {
        self->deliver(job->cacheKey, {std::move(*failure)});
        return;
      }
      auto& pixels = std::get<core::ImageCache::Picture>(picture);
      self->cache_->store(std::move(body), job->cacheKey, pixels);
      self->deliver(job->cacheKey, {ui::Image::bitmap(std::move(pixels))});
    });
  });
}

void RemoteImageLoader::deliver(const std::string& cacheKey, Outcome outcome) {
  main_->async([weak = weak_from_this(), cacheKey, outcome = std::move(outcome)] {
    const auto self = weak.lock();
    if (!self) return;
    const auto found = self->waiting_.find(cacheKey);
    if (found == self->waiting_.end()) return;
    // The jobs are taken out and the entry erased before landing, so a completion that loads the
    // same key again starts a new fetch instead of joining a finished one.
    const auto jobs = std::move(found->second);
    self->waiting_.erase(found);
    for (const auto& job : jobs) self->land(*job, outcome);
  });
}

void RemoteImageLoader::land(const Job& job, const Outcome& outcome) {
  const auto found = running_.find(job.view);
  if (found == running_.end() || found->second != job.token) return;  // replaced or cancelled
  running_.erase(found);
  const auto* image = std::get_if<ui::Image>(&outcome.value);
  // Failures of replaced or cancelled jobs are never logged; each job that does land logs at most
  // once.
  if (image == nullptr) logFailure(job.address, std::get<std::string>(outcome.value));
  const auto view = job.viewRef.lock();
  // A destroyed view is skipped, yet the completion still runs.
  if (view) view->setImage(image ? std::optional<ui::Image>(*image) : std::nullopt);
  if (job.completion) job.completion(image ? std::optional<ui::Image>(*image) : std::nullopt);
}

}  // namespace halvoran::uikit
