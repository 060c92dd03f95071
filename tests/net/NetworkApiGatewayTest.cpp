/*
 * Tests NetworkApiGateway against a scripted fake URL session on a manually driven runtime, so
 * retries and delays run on virtual time. Each call hands the gateway a request maker and a
 * completion, then drives the runtime until the completion has fired. The cases cover how status
 * classes and bodies map to data, HTTP errors or decoding errors, and the retry schedule for
 * connection failures. They also cover debug-only logging of those failures and requests that
 * cannot be built.
 */
#include <gtest/gtest.h>

#include <optional>

#include "model/Encounter.h"
#include "net/EmptyApiResponse.h"
#include "net/GatewayError.h"
#include "net/NetworkApiGateway.h"
#include "net/URLError.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/net/FakeURLSession.h"

namespace halvoran::net {
namespace {

using namespace std::chrono_literals;
using testing_net::connectionFailure;
using testing_net::FakeURLSession;
using testing_net::httpAnswer;

// A request with only its URL set. The fake session answers from its script, not from the address.
URLRequest requestTo(std::string url) {
  URLRequest request;
  request.url = std::move(url);
  return request;
}

class GatewayTest : public ::testing::Test {
 protected:
  template <class T>
  std::optional<GatewayResponse<T>> call(RequestMaker maker = nullptr) {
    // Default maker: a fixed, buildable request, for tests that care only about the answer.
    if (!maker) maker = [] { return URLRequestResult(requestTo("https://api.test/x")); };
    std::optional<GatewayResponse<T>> result;
    gateway_.makeAsyncRequest<T>(std::move(maker),
                                 [&](GatewayResponse<T> answer) { result = std::move(answer); });
    runtime_->runUntilIdle();
    return result;
  }

  std::shared_ptr<platform::Runtime> runtime_ = platform::Runtime::makeManual();
  std::shared_ptr<FakeURLSession> session_ = std::make_shared<FakeURLSession>(runtime_);
  // Declared after session_ and runtime_, so both exist when the gateway is built from them.
  NetworkApiGateway gateway_{session_, runtime_->scheduler(), runtime_->globalQueue()};
};

// Every answer class against an empty, a blank and a JSON body: statuses 400 to 599 fail with the
// status, whatever the body; every other status decodes (an empty body gives the empty value, a
// blank one is not JSON). None of them is sent twice.
TEST_F(GatewayTest, AnswerClassesAcrossBodies) {
  enum class Expect { data, httpError, decodingError };
  struct Case {
    std::int64_t status;
    const char* body;
    Expect expect;
  };
  const Case cases[] = {
      {204, "", Expect::data},           {204, " ", Expect::decodingError},
      {204, "{}", Expect::data},         {304, "", Expect::data},
      {304, " ", Expect::decodingError}, {304, "{}", Expect::data},
      {399, "", Expect::data},           {399, " ", Expect::decodingError},
      {399, "{}", Expect::data},         {400, "", Expect::httpError},
      {400, " ", Expect::httpError},     {400, "{}", Expect::httpError},
      {404, "", Expect::httpError},      {404, " ", Expect::httpError},
      {404, "{}", Expect::httpError},    {599, "", Expect::httpError},
      {599, " ", Expect::httpError},     {599, "{}", Expect::httpError},
      {600, "", Expect::data},           {600, " ", Expect::decodingError},
      {600, "{}", Expect::data},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " '" + c.body + "'");
    // A fresh session and gateway per case keep the request count at one per case and stop
    // leftover script entries from leaking between cases.
    session_ = std::make_shared<FakeURLSession>(runtime_);
    gateway_ = NetworkApiGateway(session_, runtime_->scheduler(), runtime_->globalQueue());
    session_->script(httpAnswer(c.status, c.body));
    const auto result = call<EmptyApiResponse>();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(session_->requests().size(), 1U);
    // Null means the call produced data rather than an error.
    const auto* error = std::get_if<NSError>(&*result);
    switch (c.expect) {
      case Expect::data:
        EXPECT_EQ(error, nullptr);
        break;
      case Expect::httpError:
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->domain, kApiGatewayDomain);
        // An HTTP error carries the status itself as its code, e.g. 404 for a 404 answer.
        EXPECT_EQ(error->code, c.status);
        break;
      case Expect::decodingError:
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->domain, "NSCocoaErrorDomain");
        // Decoding errors come from the JSON layer in the Cocoa error domain with a positive code.
        EXPECT_GT(error->code, 0);
        break;
    }
  }
}

TEST_F(GatewayTest, EmptyBodyGivesTheRecordsEmptyValueAndJsonOfTheWrongShapeFails) {
  session_->script(httpAnswer(200));
  // An empty 200 body decodes to a default Encounter.
  const auto empty = call<Encounter>();
  ASSERT_TRUE(empty && std::holds_alternative<Encounter>(*empty));
  EXPECT_TRUE(std::get<Encounter>(*empty).uuid.empty());
  // The default Encounter has a patient object even though no JSON supplied one.
  EXPECT_NE(std::get<Encounter>(*empty).patient, nullptr);

  session_->script(httpAnswer(200, "[1, 2]"));
  const auto wrong = call<Encounter>();
  ASSERT_TRUE(wrong && std::holds_alternative<NSError>(*wrong));
  EXPECT_EQ(std::get<NSError>(*wrong).domain, "NSCocoaErrorDomain");
  // A decoding failure is not retried: two calls give exactly two sends.
  EXPECT_EQ(session_->requests().size(), 2U);
}

TEST_F(GatewayTest, NonHttpAnswerFailsAtOnceWithCodeOne) {
  session_->script(DataAnswer{Bytes{'x'}, URLResponse{std::nullopt}});
  const auto result = call<EmptyApiResponse>();
  ASSERT_TRUE(result && std::holds_alternative<NSError>(*result));
  // An answer with no HTTP response is not retried; it fails with this fixed message.
  EXPECT_EQ(std::get<NSError>(*result), makeError("Could not get response from the server"));
  EXPECT_EQ(session_->requests().size(), 1U);
}

// Connection failures are sent again after 0, 0 and 3 s; the fourth failure ends the call 5 s
// later with code 1. Positive codes end it at once. Each send gets a freshly made request.
TEST_F(GatewayTest, RetrySequencesOnVirtualTime) {
  struct Case {
    const char* name;
    std::vector<DataResult> script;
    std::vector<platform::Duration> sendTimes;
    platform::Duration endsAt;
    std::optional<std::int64_t> errorCode;  // none: data
  };
  // In the four-failure case the sends are 0 s apart for the first three and 3 s later for the
  // fourth. The fourth failure then waits 5 s, so the call ends at 3 + 5 = 8 s.
  const std::vector<Case> cases = {
      {"four failures",
       {connectionFailure(), connectionFailure(-1001), connectionFailure(-999),
        connectionFailure()},
       {0s, 0s, 0s, 3s},
       8s,
       1},
      {"one time-out then success",
       {connectionFailure(-1001), httpAnswer(200, "{}")},
       {0s, 0s},
       0s,
       std::nullopt},
      {"three failures then success",
       {connectionFailure(), connectionFailure(), connectionFailure(), httpAnswer(200)},
       {0s, 0s, 0s, 3s},
       3s,
       std::nullopt},
      {"a positive connection code", {connectionFailure(7)}, {0s}, 0s, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runtime_ = platform::Runtime::makeManual();
    session_ = std::make_shared<FakeURLSession>(runtime_);
    gateway_ = NetworkApiGateway(session_, runtime_->scheduler(), runtime_->globalQueue());
    // Answers are queued in order; each send takes the next one.
    for (const auto& answer : c.script) session_->script(answer);
    int made = 0;
    std::optional<GatewayResponse<EmptyApiResponse>> result;
    std::optional<platform::Duration> endedAt;
    // The maker counts its calls and puts the count in the URL, which shows that every send builds
    // a new request.
    gateway_.makeAsyncRequest<EmptyApiResponse>(
        [&made] {
          ++made;
          return URLRequestResult(requestTo("https://api.test/" + std::to_string(made)));
        },
        [&](GatewayResponse<EmptyApiResponse> answer) {
          result = std::move(answer);
          // Records the virtual time of completion, compared with endsAt below.
          endedAt = runtime_->scheduler()->uptime();
        });
    runtime_->runUntilIdle();
    // Steps virtual time one second at a time, up to 10 s, which covers the 8 s longest schedule.
    // It stops as soon as the completion fires.
    for (int second = 0; second < 10 && !result; ++second) runtime_->advance(1s);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*endedAt, c.endsAt);
    std::vector<platform::Duration> gaps;
    const auto sent = session_->sendTimes();
    for (std::size_t i = 0; i < sent.size(); ++i)
      gaps.push_back(i == 0 ? sent[0] : sent[i] - sent[i - 1]);
    EXPECT_EQ(gaps, c.sendTimes);
    EXPECT_EQ(made, static_cast<int>(sent.size()));
    // The last request sent has the last count, so no earlier request was reused for a retry.
    EXPECT_EQ(session_->requests().back().url, "https://api.test/" + std::to_string(made));
    if (c.errorCode) {
      ASSERT_TRUE(std::holds_alternative<NSError>(*result));
      EXPECT_EQ(std::get<NSError>(*result).code, *c.errorCode);
    } else {
      EXPECT_TRUE(std::holds_alternative<EmptyApiResponse>(*result));
    }
  }
}

TEST_F(GatewayTest, ConnectionFailuresAreLoggedAtDebugOnly) {
  // The same failure followed by success is run at info and at debug level; only debug captures
  // the one failure message.
  for (const auto level : {HalvoranLogLevel::info, HalvoranLogLevel::debug}) {
    // Captures log output at the given level for this loop pass only.
    test_support::CapturedLog log(level);
    session_->script(connectionFailure());
    session_->script(httpAnswer(200));
    ASSERT_TRUE(call<EmptyApiResponse>().has_value());
    EXPECT_EQ(log.messages().size(), level == HalvoranLogLevel::debug ? 1U : 0U);
  }
}

TEST_F(GatewayTest, ARequestThatCannotBeBuiltFailsWithoutASend) {
  const NSError buildError{"com.halvoran.HalvoranApiRequest", 0, {}};
  // The maker returns an error instead of a request. The gateway must pass that error through
  // unchanged.
  const auto result = call<EmptyApiResponse>([&] { return URLRequestResult(buildError); });
  ASSERT_TRUE(result && std::holds_alternative<NSError>(*result));
  EXPECT_EQ(std::get<NSError>(*result), buildError);
  EXPECT_TRUE(session_->requests().empty());
}

}  // namespace
}  // namespace halvoran::net
