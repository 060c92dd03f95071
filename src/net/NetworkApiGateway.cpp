/*
 * Sends REST requests through one session and retries failed connections. `fetch` packs the
 * session, scheduler, queue, request maker and completion into a shared `Call`, then starts `send`
 * on the queue. `send` builds a fresh request and hands it to the session. The session's answer
 * hops back onto the queue, where `handle` classifies it. An error whose code is zero or below
 * goes to `retryOrFail`, which waits the delay for the current attempt and sends again, or ends
 * the call. Every other outcome goes straight to the completion. `decodingError` turns a JSON
 * failure into a coding-domain error.
 */
#include "net/NetworkApiGateway.h"

#include <string>

#include "logging/Logger.h"
#include "net/GatewayError.h"

namespace halvoran::net {
namespace {

constexpr std::string_view kCodingDomain = "NSCocoaErrorDomain";
constexpr std::int64_t kCoderReadCorrupt = 4864;
constexpr std::int64_t kCoderValueNotFound = 4865;
constexpr std::string_view kNoResponse = "Could not get response from the server";

// One call: its attempt number and the wait in progress.
struct Call {
  std::shared_ptr<NetworkURLSession> session;
  platform::SchedulerPtr scheduler;
  platform::QueuePtr queue;
  RequestMaker makeRequest;
  std::function<void(BodyResult)> completion;
  std::size_t attempt = 0;
  platform::Cancellable wait;
};

// A transport error passes through unchanged. An answer without a status fails with the
// no-response text. A status from 400 to 599 becomes an HTTP error that carries the body. Any
// other status yields the body.
BodyResult classify(DataResult answer) {
  if (auto* error = std::get_if<NSError>(&answer)) return std::move(*error);
  auto& data = std::get<DataAnswer>(answer);
  if (!data.response.statusCode) return makeError(std::string(kNoResponse));
  const auto status = *data.response.statusCode;
  if (status >= 400 && status <= 599) return makeHTTPError(std::move(data.body), status);
  return std::move(data.body);
}

void send(const std::shared_ptr<Call>& call);

// `attempt` indexes `kRetryDelays` to pick the wait before the next send. Traced: send 0 fails,
// wait 0 s; send 1 fails, wait 0 s; send 2 fails, wait 3 s; send 3 fails, wait 5 s, after which
// the call fails instead of sending a fifth time.
void retryOrFail(const std::shared_ptr<Call>& call, const NSError& error) {
  logging::Logger::log([&] { return error.localizedDescription(); }, logging::LogType::debug,
                       logging::LogCategory::none, "makeAsyncRequest(_:apiResponse:)");
  auto next = [call] {
    // The wait has fired, so its handle is dropped before anything else runs.
    call->wait = {};
    if (call->attempt == kRetryDelays.size() - 1) {
      call->completion(makeError(std::string(kNoResponse)));
      return;
    }
    ++call->attempt;
    send(call);
  };
  const auto delay = kRetryDelays[call->attempt];
  // A zero delay goes straight onto the queue without asking the scheduler.
  if (delay == delay.zero()) {
    call->queue->async(std::move(next));
  } else {
    call->wait = call->scheduler->after(delay, call->queue, std::move(next));
  }
}

void handle(const std::shared_ptr<Call>& call, DataResult answer) {
  auto result = classify(std::move(answer));
  const auto* error = std::get_if<NSError>(&result);
  // Only errors with a code of zero or below are retried. Successes and errors with a positive
  // code reach the completion at once.
  if (error != nullptr && error->code <= 0) {
    retryOrFail(call, *error);
    return;
  }
  call->completion(std::move(result));
}

void send(const std::shared_ptr<Call>& call) {
  auto request = call->makeRequest();
  // A request that cannot be built ends the call with that error and is never retried.
  if (auto* error = std::get_if<NSError>(&request)) {
    call->completion(std::move(*error));
    return;
  }
  // The session answers on a thread of its own choosing. Hopping back to the queue keeps the
  // handling, retries and completion on the gateway's queue.
  call->session->data(std::get<URLRequest>(request), [call](DataResult answer) {
    call->queue->async(
        [call, answer = std::move(answer)]() mutable { handle(call, std::move(answer)); });
  });
}

}  // namespace

// Missing keys and missing values map to the value-not-found code with the "missing" text. Every
// other kind maps to the read-corrupt code with the "format" text. The decoder's description is
// carried alongside.
NSError decodingError(const model::json::JsonError& error) {
  const bool missing = error.kind == model::json::JsonError::Kind::keyNotFound ||
                       error.kind == model::json::JsonError::Kind::valueNotFound;
  return NSError{std::string(kCodingDomain),
                 missing ? kCoderValueNotFound : kCoderReadCorrupt,
                 {missing ? "The data couldn’t be read because it is missing."
                          : "The data couldn’t be read because it isn’t in the correct format.",
                  error.description()}};
}

NetworkApiGateway::NetworkApiGateway(std::shared_ptr<NetworkURLSession> urlSession,
                                     platform::SchedulerPtr scheduler, platform::QueuePtr queue)
    : urlSession_(std::move(urlSession)),
      scheduler_(std::move(scheduler)),
      queue_(std::move(queue)) {}

void NetworkApiGateway::fetch(RequestMaker makeRequest,
                              std::function<void(BodyResult)> completion) const {
  // The call is shared so that the lambdas queued across async hops keep it alive until the
  // completion runs.
  auto call = std::make_shared<Call>();
  call->session = urlSession_;
  call->scheduler = scheduler_;
  call->queue = queue_;
  call->makeRequest = std::move(makeRequest);
  call->completion = std::move(completion);
  // Even the first send is queued, so `fetch` returns before any request is built.
  queue_->async([call] { send(call); });
}

}  // namespace halvoran::net
