#pragma once

#include <functional>
#include <memory>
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

// What every effect shares: one request built from the container's live environment (the state
// snapshot of this moment included), one ApiService call, and HUD work posted to the main queue.
class EffectRun {
 public:
  EffectRun(const DI& container, const EffectPorts& ports);

  const std::shared_ptr<AppStore>& store() const { return store_; }
  const std::shared_ptr<net::ApiService>& service() const { return service_; }
  const EffectPorts& ports() const { return ports_; }

  std::shared_ptr<net::HalvoranApiRequest> request(net::HTTPMethod method,
                                                   net::ApiEndpoint endpoint,
                                                   net::Parameters params = nullptr) const;

  template <model::json::JsonReadable T>
  void send(net::HTTPMethod method, net::ApiEndpoint endpoint, net::Parameters params, bool silent,
            std::function<void(net::NetworkResponse<T>)> then) const {
    service_->request<T>(request(method, std::move(endpoint), std::move(params)), silent,
                         std::move(then));
  }

  // The request as a JPEG upload of `image` under `field` when there is an image, else as it is.
  template <model::json::JsonReadable T>
  void sendOrUpload(std::shared_ptr<net::HalvoranApiRequest> request, const platform::Bitmap* image,
                    std::string field, bool silent,
                    std::function<void(net::NetworkResponse<T>)> then) const {
    if (image) {
      service_->upload<T>(std::move(request), *image, std::move(field), silent, std::move(then));
    } else {
      service_->request<T>(std::move(request), silent, std::move(then));
    }
  }

  // Unawaited main-queue work on the HUD; nothing when there is no HUD.
  void showProgress() const;
  void dismissProgress() const;
  void showSuccess(std::string text) const;
  // Runs `work` on the main queue (at once when there is none).
  void onMain(std::function<void()> work) const;

 private:
  const DI& container_;
  EffectPorts ports_;
  std::shared_ptr<AppStore> store_;
  std::shared_ptr<net::ApiService> service_;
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
