/*
 * Exercises ApiService's request path through NetworkApiGateway and a scripted fake URL session on
 * a manual clock: how failures reach the default failure callback, how transport failures are
 * retried, and how each send is signed. The fixture places a token and a signing credential in a
 * fake secure store that the request environment reads. call sends one GET to the profile endpoint
 * and drives the runtime until a result arrives, advancing the clock so retry delays elapse.
 */
#include <gtest/gtest.h>

#include "net/ApiService.h"
#include "net/EmptyApiResponse.h"
#include "support/Layers.h"
#include "support/net/FakeURLSession.h"
#include "support/net/TokenFixtures.h"

namespace halvoran::net {
namespace {

using testing_net::connectionFailure;
using testing_net::httpAnswer;

class ApiServiceTest : public ::testing::Test {
 protected:
  ApiServiceTest() {
    // The token's root URL is the address that endpoints resolve against.
    store_->jwt_ = std::make_shared<const HalvoranJWT>(
        testing_net::tokenWithRoot("https://api.example.test/"));
    store_->credential_ = std::make_shared<const SDKCredential>(
        SDKCredential{testing_net::fixtureSharedSecret(), testing_net::signerCertificate()});
    environment_.secStore = store_;
    // The request takes its dates from the runtime's manual clock, so signing times follow that
    // clock.
    environment_.dateProvider = runtime_->dateProvider();
  }

  // A new request is built for each call, with no body.
  std::shared_ptr<const ApiRequest> get() const {
    return std::make_shared<HalvoranApiRequest>(HTTPMethod::get, Endpoint::profile(), nullptr,
                                                std::nullopt, environment_);
  }

  std::optional<NetworkResponse<EmptyApiResponse>> call(bool silent) {
    std::optional<NetworkResponse<EmptyApiResponse>> result;
    service_.request<EmptyApiResponse>(
        get(), silent, [&](NetworkResponse<EmptyApiResponse> r) { result = std::move(r); });
    // Queued work runs first; the clock then steps one second at a time, at most ten times, so
    // delayed retries fire, and a result still absent after that comes back as nullopt.
    runtime_->runUntilIdle();
    for (int i = 0; i < 10 && !result; ++i) runtime_->advance(std::chrono::seconds(1));
    return result;
  }

  std::shared_ptr<platform::Runtime> runtime_ = platform::Runtime::makeManual();
  std::shared_ptr<testing_net::FakeSecStore> store_ = std::make_shared<testing_net::FakeSecStore>();
  RequestEnvironment environment_;
  std::shared_ptr<testing_net::FakeURLSession> session_ =
      std::make_shared<testing_net::FakeURLSession>(runtime_);
  ApiService service_{
      std::make_shared<NetworkApiGateway>(session_, runtime_->scheduler(), runtime_->globalQueue()),
      [] { return std::vector<std::string>{"en-US"}; }};
};

// The failure callback sees each failure of a loud call once, before it returns, and the very
// value returned; silent calls and successes never reach it.
TEST_F(ApiServiceTest, SilentAndLoudFailures) {
  struct Case {
    const char* name;
    DataResult answer;
    bool silent;
    bool callbackSet;
    int callbacks;
  };
  // A loud 404 calls back once; the same failure sent silently, a success, or no callback set
  // (nullptr) calls back zero times.
  const std::vector<Case> cases = {
      {"success, loud", httpAnswer(200, "{}"), false, true, 0},
      {"success, silent", httpAnswer(200, "{}"), true, true, 0},
      {"404, loud", httpAnswer(404, R"({"error_message":"gone"})"), false, true, 1},
      {"404, silent", httpAnswer(404, R"({"error_message":"gone"})"), true, true, 0},
      {"404, before configuration", httpAnswer(404), false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CError> seen;
    service_.setDefaultFailureCallback(
        c.callbackSet ? ApiService::FailureCallback([&](const CError& e) { seen.push_back(e); })
                      : nullptr);
    session_->script(c.answer);
    const auto result = call(c.silent);
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(static_cast<int>(seen.size()), c.callbacks);
    // Error results carry the fixed title and the 404 status; when the callback ran, it saw the
    // same message as the returned error.
    if (const auto* error = std::get_if<CError>(&*result)) {
      EXPECT_EQ(error->title, "Oops, something went wrong");
      EXPECT_EQ(error->httpStatus, HTTPStatus::notFound);
      if (!seen.empty()) {
        EXPECT_EQ(seen.front().message, error->message);
      }
    }
  }
}

// Transport failures left after the retries come back as the error value, once.
TEST_F(ApiServiceTest, ExhaustedRetriesReportOnce) {
  int calls = 0;
  service_.setDefaultFailureCallback([&](const CError&) { ++calls; });
  // Four scripted connection failures cover the first send and three retries, all failing.
  for (int i = 0; i < 4; ++i) session_->script(connectionFailure());
  const auto result = call(false);
  ASSERT_TRUE(result && std::holds_alternative<CError>(*result));
  EXPECT_EQ(std::get<CError>(*result).message, "Could not get response from the server");
  EXPECT_EQ(calls, 1);
  // Four requests reached the session, while the callback ran once, for the final error.
  EXPECT_EQ(session_->requests().size(), 4U);
}

// Each send carries the token made for its own moment: a retry after a wait is signed anew.
TEST_F(ApiServiceTest, EverySendIsSignedForItsOwnMoment) {
  for (int i = 0; i < 3; ++i) session_->script(connectionFailure());
  // The fourth send is answered with success.
  session_->script(httpAnswer(200));
  ASSERT_TRUE(call(true).has_value());
  const auto requests = session_->requests();
  ASSERT_EQ(requests.size(), 4U);
  // The first and third sends are expected to carry the same token, and the fourth, sent after the
  // retry waits, a new one.
  EXPECT_EQ(requests[0].value("Authorization"), requests[2].value("Authorization"));
  EXPECT_NE(requests[2].value("Authorization"), requests[3].value("Authorization"))
      << "the fourth send goes out 3 s later";
}

}  // namespace
}  // namespace halvoran::net
