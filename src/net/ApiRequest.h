#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "net/Endpoint.h"
#include "net/HTTPMethod.h"
#include "net/HTTPParameterEncoding.h"
#include "net/HeaderFields.h"
#include "net/NSError.h"
#include "net/Scope.h"

namespace boost::json {
class object;
}

namespace halvoran::net {

// Parameters of a call; null means none. Shared so that copies of a request stay cheap.
using Parameters = std::shared_ptr<const boost::json::object>;

// The absolute URL of a call, or the request error.
using URLResult = std::variant<std::string, NSError>;

// The error of a request whose URL cannot be made (no API root held, an unusable path value).
NSError makeRequestError();

// The description of one REST call, as the request builder reads it. Everything but the URL is
// fixed when the request is created; the URL is made when the request is built.
class ApiRequest {
 public:
  virtual ~ApiRequest() = default;

  virtual URLResult url() const = 0;

  Scope scope() const { return scope_; }
  HTTPMethod method() const { return method_; }
  const Parameters& params() const { return params_; }
  const HeaderFields& headers() const { return headers_; }
  // The headers of one send: signed requests sign again for the moment they go out.
  virtual HeaderFields headersForSend() const { return headers_; }
  HTTPParameterEncoding encoding() const { return encoding_; }
  const ApiEndpoint& endpoint() const { return endpoint_; }

 protected:
  // GET sends its parameters in the query; every other method sends JSON.
  ApiRequest(HTTPMethod method, ApiEndpoint endpoint, Parameters params, HeaderFields headers)
      : method_(method),
        params_(std::move(params)),
        headers_(std::move(headers)),
        encoding_(method == HTTPMethod::get ? HTTPParameterEncoding::url
                                            : HTTPParameterEncoding::json),
        endpoint_(std::move(endpoint)) {}

 private:
  Scope scope_ = Scope::public_;
  HTTPMethod method_;
  Parameters params_;
  HeaderFields headers_;
  HTTPParameterEncoding encoding_;
  ApiEndpoint endpoint_;
};

}  // namespace halvoran::net
