/*
 * Checks that analytics events built from a SegmentPayload leave through the container's
 * ApiService as signed POST requests to the analytics endpoint. The fixture wires a manual
 * runtime, a scripted fake URL session, the API gateway and service, and a main store into one
 * effect container, and counts calls to the service's failure callback. Each event is sent after
 * one answer is scripted, and runUntilIdle drains the work before the next answer is scripted.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/analytics/SegmentPayload.h"
#include "core/analytics/ServiceAnalyticsSender.h"
#include "core/state/MainStore.h"
#include "support/Layers.h"
#include "support/core/EffectContainer.h"
#include "support/net/FakeURLSession.h"

namespace halvoran {
namespace {

using testing_net::httpAnswer;

// Analytics events leave through the container's REST client like any other call.
class AnalyticsSendTest : public ::testing::Test {
 protected:
  AnalyticsSendTest() {
    // Counts failures so the test can show that analytics never reaches the callback.
    service_->setDefaultFailureCallback([this](const CError&) { ++failures_; });
  }

  std::shared_ptr<platform::Runtime> runtime_ = platform::Runtime::makeManual();
  std::shared_ptr<testing_net::FakeURLSession> session_ =
      std::make_shared<testing_net::FakeURLSession>(runtime_);
  std::shared_ptr<net::ApiService> service_ =
      std::make_shared<net::ApiService>(std::make_shared<net::NetworkApiGateway>(
          session_, runtime_->scheduler(), runtime_->globalQueue()));
  std::unique_ptr<DI> container_ =
      test_support::makeEffectContainer(runtime_, makeMainStore(runtime_).store, service_);
  int failures_ = 0;
};

TEST_F(AnalyticsSendTest, EachEventIsOneSilentSignedPostWhateverTheAnswer) {
  SegmentPayload payload{"product_patient_page_view", SegmentPayload::Metadata{}};
  payload.metadata->pageName = "profile";
  payload.metadata->customerId = 100000;
  // asDictionary yields the JSON object of event name and metadata, with snake-case metadata keys,
  // and the integer customerId stays an integer.
  boost::json::object event = *payload.asDictionary();
  // A whole-valued double is written as 100000.0, which keeps it distinct from the integer 100000
  // in customer_id.
  event["score"] = 100000.0;  // a fraction as a host's metadata may carry it
  ServiceAnalyticsSender sender(*container_);
  // Success, server error and unauthorized answers each produce exactly one request, so none of
  // them leads to a resend.
  for (const int status : {200, 500, 401}) {
    session_->script(httpAnswer(status));
    sender.trackSegmentEvent(event);
    runtime_->runUntilIdle();
  }
  const auto sent = session_->requests();
  ASSERT_EQ(sent.size(), 3U) << "an answered call is never sent again";
  for (const auto& request : sent) {
    EXPECT_EQ(request.httpMethod, "POST");
    EXPECT_EQ(request.url, "https://api.example.test/sdk/v2/analytics");
    EXPECT_TRUE(request.value("Authorization").value_or("").starts_with("Bearer "));
    EXPECT_EQ(std::string(request.httpBody->begin(), request.httpBody->end()),
              R"({"event_name":"product_patient_page_view",)"
              R"("metadata":{"page_name":"profile","customer_id":100000},"score":100000.0})");
  }
  EXPECT_EQ(failures_, 0) << "analytics failures are silent";
}

}  // namespace
}  // namespace halvoran
