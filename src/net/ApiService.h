#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "net/CError.h"
#include "net/HalvoranApiRequest.h"
#include "net/Multipart.h"
#include "net/NetworkApiGateway.h"
#include "platform/graphics/Bitmap.h"

namespace halvoran::net {

// The result of a call: the record, or the error value to show.
template <class T>
using NetworkResponse = std::variant<T, CError>;

// The one way the library talks to the REST API. Every operation answers once with the record or
// a CError titled "Oops, something went wrong"; a failure of a call that is not silent is first
// handed to the failure callback (the facade's, which dispatches it to the store).
class ApiService {
 public:
  using FailureCallback = std::function<void(const CError&)>;
  using Languages = std::function<std::vector<std::string>()>;

  // `languages` gives the preferred languages at each call (default: the system's).
  explicit ApiService(std::shared_ptr<NetworkApiGateway> gateway, Languages languages = nullptr);

  void setDefaultFailureCallback(FailureCallback callback);
  FailureCallback defaultFailureCallback() const;
  const std::shared_ptr<NetworkApiGateway>& apiGateway() const { return gateway_; }

  template <model::json::JsonReadable T>
  void request(std::shared_ptr<const ApiRequest> request, bool silent,
               std::function<void(NetworkResponse<T>)> completion) const {
    gateway_->makeAsyncRequest<T>(urlRequestMaker(std::move(request)),
                                  finishing<T>(silent, std::move(completion)));
  }

  // The request as a multipart upload of one JPEG image under `fieldName`, with its parameters.
  template <model::json::JsonReadable T>
  void upload(std::shared_ptr<const HalvoranApiRequest> request, platform::Bitmap image,
              std::string fieldName, bool silent,
              std::function<void(NetworkResponse<T>)> completion) const {
    gateway_->makeAsyncRequest<T>(
        uploadMaker(std::move(request), std::move(image), std::move(fieldName)),
        finishing<T>(silent, std::move(completion)));
  }

  // The request as a multipart upload of PNG images, one part per field name.
  template <model::json::JsonReadable T>
  void uploadPNG(std::shared_ptr<const HalvoranApiRequest> request,
                 std::map<std::string, platform::Bitmap> images, bool silent,
                 std::function<void(NetworkResponse<T>)> completion) const {
    gateway_->makeAsyncRequest<T>(pngUploadMaker(std::move(request), std::move(images)),
                                  finishing<T>(silent, std::move(completion)));
  }

  // The error value of a failed call; reported to the callback unless `silent`.
  CError fail(const NSError& error, bool silent) const;

 private:
  template <class T>
  std::function<void(GatewayResponse<T>)> finishing(
      bool silent, std::function<void(NetworkResponse<T>)> completion) const {
    return [this, silent, completion = std::move(completion)](GatewayResponse<T> response) {
      if (auto* error = std::get_if<NSError>(&response)) {
        completion(fail(*error, silent));
      } else {
        completion(std::move(std::get<T>(response)));
      }
    };
  }

  RequestMaker urlRequestMaker(std::shared_ptr<const ApiRequest> request) const;
  RequestMaker uploadMaker(std::shared_ptr<const HalvoranApiRequest> request,
                           platform::Bitmap image, std::string fieldName) const;
  RequestMaker pngUploadMaker(std::shared_ptr<const HalvoranApiRequest> request,
                              std::map<std::string, platform::Bitmap> images) const;

  std::shared_ptr<NetworkApiGateway> gateway_;
  Languages languages_;
  mutable std::mutex mutex_;
  FailureCallback callback_;
};

}  // namespace halvoran::net
