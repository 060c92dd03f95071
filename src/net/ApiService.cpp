/*
 * Builds the request makers that the gateway runs for plain calls and multipart uploads, and turns
 * failed calls into the CError shown to the user. A maker captures the request and the languages
 * function and builds the URL request only when the gateway calls it, so the languages are read
 * then. Upload makers build that URL request first and wrap it in a multipart form. The failure
 * callback is guarded by mutex_ and copied out before use.
 */
#include "net/ApiService.h"

#include "net/NetTexts.h"
#include "platform/foundation/SystemFacts.h"

namespace halvoran::net {
namespace {

// A multipart form made of the request's own URL request.
template <class Make>
RequestMaker multipartMaker(RequestMaker base, Make make) {
  // An error from building the URL request stops before the form is made; either error becomes the
  // maker's result.
  return [base = std::move(base), make = std::move(make)]() -> URLRequestResult {
    auto built = base();
    if (auto* error = std::get_if<NSError>(&built)) return std::move(*error);
    auto form = make(std::get<URLRequest>(built));
    if (auto* error = std::get_if<NSError>(&form)) return std::move(*error);
    return std::move(std::get<URLRequest>(form));
  };
}

}  // namespace

ApiService::ApiService(std::shared_ptr<NetworkApiGateway> gateway, Languages languages)
    : gateway_(std::move(gateway)), languages_(std::move(languages)) {
  // Without a languages function, the system's preferred languages are read afresh for every
  // request.
  if (!languages_) languages_ = [] { return platform::systemFacts().preferredLanguages; };
}

void ApiService::setDefaultFailureCallback(FailureCallback callback) {
  const std::lock_guard lock(mutex_);
  callback_ = std::move(callback);
}

ApiService::FailureCallback ApiService::defaultFailureCallback() const {
  const std::lock_guard lock(mutex_);
  return callback_;
}

CError ApiService::fail(const NSError& error, bool silent) const {
  auto value = CError::make(net_texts::oopsSomethingWentWrong(), error);
  if (!silent) {
    // The callback is copied out under the lock and called after it is released, so a callback
    // that sets a new one does not deadlock.
    if (const auto callback = defaultFailureCallback()) callback(value);
  }
  return value;
}

RequestMaker ApiService::urlRequestMaker(std::shared_ptr<const ApiRequest> request) const {
  return [request = std::move(request), languages = languages_] {
    return buildURLRequest(*request, languages());
  };
}

RequestMaker ApiService::uploadMaker(std::shared_ptr<const HalvoranApiRequest> request,
                                     platform::Bitmap image, std::string fieldName) const {
  // The parameters are read before the request is moved into the URL maker, because the moved-from
  // pointer is null afterwards.
  auto params = request->params();
  return multipartMaker(
      urlRequestMaker(std::move(request)),
      [image = std::move(image), fieldName = std::move(fieldName), params = std::move(params)](
          const URLRequest& built) { return multipartRequest(built, image, fieldName, params); });
}

RequestMaker ApiService::pngUploadMaker(std::shared_ptr<const HalvoranApiRequest> request,
                                        std::map<std::string, platform::Bitmap> images) const {
  auto params = request->params();
  return multipartMaker(
      urlRequestMaker(std::move(request)),
      [images = std::move(images), params = std::move(params)](const URLRequest& built) {
        return multipartRequest(built, images, params);
      });
}

}  // namespace halvoran::net
