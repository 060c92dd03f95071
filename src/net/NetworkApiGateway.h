#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <variant>

#include "model/json/Decode.h"
#include "net/NSError.h"
#include "net/NetworkURLSession.h"
#include "net/RequestBuilder.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Scheduler.h"

namespace halvoran::net {

// The outcome of a gateway call: the record, or the error as the platform reports it.
template <class T>
using GatewayResponse = std::variant<T, NSError>;

// Makes the request of one send. Called again before every retry, so that each send carries a
// request token made for the moment it goes out.
using RequestMaker = std::function<URLRequestResult()>;

// The body of an answer that classified as a success, or the error that ended the call.
using BodyResult = std::variant<Bytes, NSError>;

// Waits before the second, third and fourth send, and after the fourth failure.
inline constexpr std::array<std::chrono::seconds, 4> kRetryDelays{
    std::chrono::seconds{0}, std::chrono::seconds{0}, std::chrono::seconds{3},
    std::chrono::seconds{5}};

// A failed decode as an error of the platform's coding domain (a positive code).
NSError decodingError(const model::json::JsonError& error);

// The REST transport over one shared session. An answer with a status of 400 to 599 fails with
// the HTTP error; any other answer is decoded (an empty body gives the record's empty value). A
// failure of the connection (code 0 or below) is sent again, up to four sends, after the waits
// above on the scheduler; no thread waits. Results are delivered on `queue`.
class NetworkApiGateway {
 public:
  NetworkApiGateway(std::shared_ptr<NetworkURLSession> urlSession, platform::SchedulerPtr scheduler,
                    platform::QueuePtr queue);

  const std::shared_ptr<NetworkURLSession>& urlSession() const { return urlSession_; }

  // Sends, classifies and retries; the body of the answer, undecoded.
  void fetch(RequestMaker makeRequest, std::function<void(BodyResult)> completion) const;

  template <model::json::JsonReadable T>
  void makeAsyncRequest(RequestMaker makeRequest,
                        std::function<void(GatewayResponse<T>)> completion) const {
    fetch(std::move(makeRequest), [completion = std::move(completion)](BodyResult result) {
      completion(decodeBody<T>(std::move(result)));
    });
  }

  template <model::json::JsonReadable T>
  void makeAsyncRequest(URLRequest request,
                        std::function<void(GatewayResponse<T>)> completion) const {
    makeAsyncRequest<T>([request = std::move(request)] { return URLRequestResult(request); },
                        std::move(completion));
  }

  template <model::json::JsonReadable T>
  static GatewayResponse<T> decodeBody(BodyResult result) {
    if (auto* error = std::get_if<NSError>(&result)) return std::move(*error);
    const auto& body = std::get<Bytes>(result);
    auto decoded = model::json::decodeBody<T>(
        std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    if (!decoded) return decodingError(decoded.error());
    return std::move(decoded).value();
  }

 private:
  std::shared_ptr<NetworkURLSession> urlSession_;
  platform::SchedulerPtr scheduler_;
  platform::QueuePtr queue_;
};

}  // namespace halvoran::net
