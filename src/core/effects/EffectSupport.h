#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/di/DI.h"
#include "core/di/LiveServices.h"
#include "core/effects/EffectPorts.h"
#include "net/ApiService.h"

// Declared here without the state's headers, so that effects over records whose names the state
// also uses can share this.
namespace halvoran::core {
namespace App {
struct State;
}
template <class S>
class Store;
using AppStore = Store<App::State>;
}  // namespace halvoran::core

namespace halvoran::core {

// Whose answers a run delivers: those that come while the session it began in lasts (every
// effect), or those that come before the next sign-in begins (the requests that finish a log-out,
// sent once the end had begun: they end their own session, never the next one).
enum class Answers { whileItsSessionLasts, untilTheNextSignIn };

// What every effect shares: one request built from the container's live environment (the state
// snapshot of this moment included), one ApiService call, and HUD work posted to the main queue.
//
// A run belongs to the session it began in. Its answer, and whatever it posts to the main queue,
// arrive only while that session lasts: an answer that comes after the session has ended writes
// nothing into the state and shows nothing (no error, no HUD, no navigation), and its callback is
// not called. The session ends for a run as soon as a log-out is dispatched, before the store has
// reduced it: an answer that comes between the two does nothing either, so the host never hears
// of a sign-in or of anything else of a session it has just ended. What an answer dispatches is
// reduced only while the session still lasts at the action's turn, so a log-out dispatched
// meanwhile is never followed by it.
class EffectRun {
 public:
  EffectRun(const DI& container, const EffectPorts& ports,
            Answers answers = Answers::whileItsSessionLasts);

  const std::shared_ptr<AppStore>& store() const { return store_; }
  const std::shared_ptr<net::ApiService>& service() const { return service_; }
  const EffectPorts& ports() const { return ports_; }
  // The number of the session the run began in.
  std::uint64_t session() const { return session_; }

  std::shared_ptr<net::HalvoranApiRequest> request(net::HTTPMethod method,
                                                   net::ApiEndpoint endpoint,
                                                   net::Parameters params = nullptr) const;

  template <model::json::JsonReadable T>
  void send(net::HTTPMethod method, net::ApiEndpoint endpoint, net::Parameters params, bool silent,
            std::function<void(net::NetworkResponse<T>)> then) const {
    call<T>(request(method, std::move(endpoint), std::move(params)), silent, std::move(then));
  }

  // A request made elsewhere (one signed with other credentials, say), answered as every other.
  template <model::json::JsonReadable T>
  void call(std::shared_ptr<const net::ApiRequest> request, bool silent,
            std::function<void(net::NetworkResponse<T>)> then) const {
    service_->request<T>(std::move(request), true, answering<T>(silent, std::move(then)));
  }

  // The request as a JPEG upload of `image` under `field` when there is an image, else as it is.
  template <model::json::JsonReadable T>
  void sendOrUpload(std::shared_ptr<net::HalvoranApiRequest> request, const platform::Bitmap* image,
                    std::string field, bool silent,
                    std::function<void(net::NetworkResponse<T>)> then) const {
    if (!image) return call<T>(std::move(request), silent, std::move(then));
    service_->upload<T>(std::move(request), *image, std::move(field), true,
                        answering<T>(silent, std::move(then)));
  }

  // The request as a multipart upload of PNG images, one part per field name.
  template <model::json::JsonReadable T>
  void uploadPNG(std::shared_ptr<net::HalvoranApiRequest> request,
                 std::map<std::string, platform::Bitmap> images, bool silent,
                 std::function<void(net::NetworkResponse<T>)> then) const {
    service_->uploadPNG<T>(std::move(request), std::move(images), true,
                           answering<T>(silent, std::move(then)));
  }

  // Unawaited main-queue work on the HUD; nothing when there is no HUD.
  void showProgress() const;
  void dismissProgress() const;
  void showSuccess(std::string text) const;
  // Runs `work` on the main queue (at once when there is none), if the run's session still lasts.
  void onMain(std::function<void()> work) const;
  // Runs `work` now if the run's session still lasts, every action it dispatches on the way
  // reduced only while the session lasts at that action's turn; does nothing otherwise.
  void deliver(const std::function<void()>& work) const;

 private:
  // The ApiService is always asked silently: a failure of a loud call is reported here, inside the
  // delivery, so that an error of an ended session never reaches the state.
  template <class T>
  std::function<void(net::NetworkResponse<T>)> answering(
      bool silent, std::function<void(net::NetworkResponse<T>)> then) const {
    return [run = *this, silent, then = std::move(then)](net::NetworkResponse<T> response) {
      run.deliver([&] {
        const auto* error = std::get_if<net::CError>(&response);
        if (error && !silent) run.reportFailure(*error);
        then(std::move(response));
      });
    };
  }
  void reportFailure(const net::CError& error) const;
  bool answerable() const;
  bool sessionLasts() const;

  const DI& container_;
  EffectPorts ports_;
  std::shared_ptr<AppStore> store_;
  std::shared_ptr<net::ApiService> service_;
  std::uint64_t session_;
  // The store's count of log-outs asked for when the run began.
  std::uint64_t endings_;
  Answers answers_;
  // The token and credential of the secure store when the run began: a sign-in begins by handing
  // over others.
  std::shared_ptr<const net::HalvoranJWT> token_;
  std::shared_ptr<const net::SDKCredential> credential_;
};

// The id of the open conversation's stream; empty when none is open.
std::string activeStreamId(const AppStore& store);

// Calls a result callback when one was given.
template <class Callback, class... Args>
void answer(const Callback& callback, Args&&... args) {
  if (callback) callback(std::forward<Args>(args)...);
}

// The record of a successful call, else nothing.
template <class T>
std::optional<T> recordOf(net::NetworkResponse<T>&& response) {
  if (auto* record = std::get_if<T>(&response)) return std::move(*record);
  return std::nullopt;
}

}  // namespace halvoran::core
