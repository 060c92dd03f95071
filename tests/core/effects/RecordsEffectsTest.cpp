/*
 * Tests the record-fetching and form-submitting effects against a scripted HTTP session. A table
 * of effects becomes two cases each, one answered 200 with an empty body and one with a failing
 * status, and each case lists the request it should send, the actions and port calls expected, and
 * the text the callback should leave in result_. Helper callbacks turn an optional record or a
 * bool into that text and then call done, which tells the fixture the effect has finished.
 * Separate tests cover the open-stream precondition of action messages, the multipart consent body
 * with images, and the wording of a failed-consent log line.
 */
#include "EffectsFixture.h"
#include "NotificationListCall.h"
#include "core/effects/RecordsEffects.h"
#include "model/ActionMessages.h"
#include "model/HIEConsentPatient.h"
#include "model/PatientGoals.h"
#include "model/PatientLabs.h"
#include "net/EmptyApiResponse.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/net/PythonPeer.h"

namespace halvoran::testing_effects {
namespace {

using testing_net::httpAnswer;
using Strings = std::vector<std::string>;
using Done = std::function<void()>;

// Adds result-capturing callbacks and a consent shortcut to the shared effects fixture; result_ is
// overwritten by each finished effect.
class RecordsEffectsTest : public EffectsTest {
 protected:
  // A record callback that leaves "record" or "nothing" in result_.
  template <class T>
  core::RecordCallback<T> into(Done done) {
    // this and done are captured, so the callback must not outlive the fixture; result_ is set
    // before done() so the fixture sees it once the effect reports completion.
    return [this, done](const std::optional<T>& record) {
      result_ = record ? "record" : "nothing";
      done();
    };
  }
  // For effects that report only success or failure, result_ becomes "true" or "false".
  std::function<void(bool)> flag(Done done) {
    return [this, done](bool ok) {
      result_ = ok ? "true" : "false";
      done();
    };
  }
  // Submits an agree=true consent for patient 101 with the given named images; the map is captured
  // by value into the run lambda.
  void submitConsent(std::map<std::string, platform::Bitmap> images) {
    run([this, images](Done done) {
      core::submitHIEConsent(*container_, ports_, 101, params({{"agree", true}}), images,
                             into<EmptyApiResponse>(done));
    });
  }
};

TEST_F(RecordsEffectsTest, EachEffectSendsItsRequestAndHandsItsRecordBack) {
  // success and failure are the result_ texts expected after the 200 case and the failing case.
  struct Effect {
    std::string name;
    std::function<void(Done)> effect;
    std::string method;
    std::string path;
    std::string body;
    Strings calls;
    std::string success;
    std::string failure;
  };
  // Only the patient record fetches (goals, goal, labs, notifications) expect the HUD to show and
  // dismiss; the other entries expect no port calls.
  const Strings hud = {"hud.show", "hud.dismiss"};
  // These parameters reach the URL as the query string "page=2&status=lab_results", as the goals
  // and labs paths show.
  const auto page = params({{"page", 2}, {"status", "lab_results"}});
  // The goal id "g/1" must arrive as "g%2F1", so a slash in an id is percent-encoded inside one
  // path segment instead of splitting it.
  const std::vector<Effect> effects = {
      {"goals",
       [&](Done d) { core::fetchGoals(*container_, ports_, 101, page, into<PatientGoals>(d)); },
       "GET", "patients/101/goals?page=2&status=lab_results", "", hud, "record", "nothing"},
      {"goal",
       [&](Done d) { core::fetchGoal(*container_, ports_, 101, "g/1", into<IndividualGoal>(d)); },
       "GET", "patients/101/goals/g%2F1", "", hud, "record", "nothing"},
      {"labs",
       [&](Done d) { core::fetchLabs(*container_, ports_, 101, page, into<PatientLabs>(d)); },
       "GET", "patients/101/labs?page=2&status=lab_results", "", hud, "record", "nothing"},
      {"notifications",
       [&](Done d) {
         // This effect takes a bool callback rather than a record callback, so it is adapted by
         // hand to the same "record"/"nothing" texts.
         fetchNotificationList(*container_, ports_, 101, nullptr, [this, d](bool found) {
           result_ = found ? "record" : "nothing";
           d();
         });
       },
       "GET", "patients/101/in_app_notifications", "", hud, "record", "nothing"},
      {"consent form",
       [&](Done d) { core::getHIEConsentForm(*container_, ports_, 101, into<ActionMessages>(d)); },
       "GET",
       "patients/101/hie_consent",
       "",
       {},
       "record",
       "nothing"},
      {"consent decisions",
       [&](Done d) {
         core::getHIEConsentDecisions(*container_, ports_, into<HIEConsentPatient>(d));
       },
       "GET",
       "hie_consent/decisions",
       "",
       {},
       "record",
       "nothing"},
      {"consent submit",
       [&](Done d) {
         // With no images the consent goes out as the JSON body {"agree":true}; the image test
         // below shows the multipart form instead.
         core::submitHIEConsent(*container_, ports_, 101, params({{"agree", true}}), {},
                                into<EmptyApiResponse>(d));
       },
       "POST",
       "patients/101/hie_consent/decisions",
       R"({"agree":true})",
       {},
       "record",
       "nothing"},
      {"action message",
       [&](Done d) {
         // The expected path starts with "streams/s-1", a stream id taken from the open-stream
         // state that check starts each case from.
         core::fetchActionMessage(*container_, ports_, "am-1", params({{"page", 1}}),
                                  into<ActionMessages>(d));
       },
       "GET",
       "streams/s-1/action_messages/am-1?page=1",
       "",
       {},
       "record",
       "nothing"},
      {"form model",
       [&](Done d) {
         // Both arguments become path segments, giving "action_messages/phq9/model/7".
         core::fetchActionMessageModel(*container_, ports_, "phq9", "7", into<ActionMessages>(d));
       },
       "GET",
       "action_messages/phq9/model/7",
       "",
       {},
       "record",
       "nothing"},
      {"form submit",
       [&](Done d) {
         // Submission reports a bool, so flag turns it into "true" or "false".
         core::submitActionMessage(*container_, ports_, "am-1", params({{"q1", "yes"}}), flag(d));
       },
       "POST",
       "action_messages/am-1/submissions",
       R"({"q1":"yes"})",
       {},
       "true",
       "false"},
      {"pharmacies",
       [&](Done d) {
         // The zip code is a string, so its leading zero survives into "zipcode=02139".
         core::searchPharmacies(*container_, ports_, params({{"zipcode", "02139"}}),
                                into<Pharmacies>(d));
       },
       "GET",
       "pharmacies/search?zipcode=02139",
       "",
       {},
       "record",
       "nothing"},
      {"benefits",
       [&](Done d) {
         core::checkBenefits(*container_, ports_, params({{"subscriber_id", "S1"}}), flag(d));
       },
       "POST",
       "rte/benefit_check",
       R"({"subscriber_id":"S1"})",
       {},
       "true",
       "false"},
  };
  std::vector<EffectCase> cases;
  for (const auto& e : effects) {
    // An empty body is the record's empty value; every failure is loud.
    cases.push_back({e.name + ", empty body",
                     httpAnswer(200),
                     e.effect,
                     e.method,
                     e.path,
                     e.body,
                     {},
                     e.calls,
                     e.success});
    // POST effects are failed with 422 and GETs with 500; either way exactly one "error" action is
    // expected and result_ must hold the entry's failure text.
    cases.push_back({e.name + " fails",
                     httpAnswer(e.method == "POST" ? 422 : 500),
                     e.effect,
                     e.method,
                     e.path,
                     e.body,
                     {"error"},
                     e.calls,
                     e.failure});
  }
  // The lambda gives every case a starting state with an open stream, which the action-message
  // path needs.
  check(cases, [this] { return withOpenStream(); });
}

// Without withOpenStream, fetchActionMessage sends no request, dispatches a single error and
// answers with no record.
TEST_F(RecordsEffectsTest, ActionMessageWithoutAnOpenStreamSendsNothingAndFailsOnce) {
  run([this](Done done) {
    core::fetchActionMessage(*container_, ports_, "am-1", nullptr, into<ActionMessages>(done));
  });
  EXPECT_TRUE(session_->requests().empty());
  EXPECT_EQ(actions(), Strings{"error"});
  EXPECT_EQ(result_, "nothing");
}

TEST_F(RecordsEffectsTest, ConsentWithImagesIsOneMultipartBodyWithPngParts) {
  // The test stops at once when testing_net::pythonAvailable reports false, since the multipart
  // check below depends on it.
  ASSERT_TRUE(testing_net::pythonAvailable());
  // A tiny image is enough because only the part's name and content type are checked, not its
  // pixels.
  const platform::Bitmap signature{2, 1, std::vector<std::uint8_t>(8, 30), 1.0};
  session_->script(httpAnswer(200));
  submitConsent({{"signature", signature}});
  EXPECT_EQ(result_, "record");
  // The image becomes a PNG file part named "signature" and comes before the plain field
  // agree=true.
  EXPECT_EQ(multipartParts(sent()), (Strings{"signature[file:image/png]", "agree=true"}));
}

TEST_F(RecordsEffectsTest, AFailedConsentWritesOneLineWithoutTheServersMessage) {
  // Captures records at error level during this test.
  const test_support::CapturedLog log(HalvoranLogLevel::error);
  // The server's message carries personal-looking details, which the logged line must not repeat.
  session_->script(httpAnswer(422, R"({"message": "Jane Doe, DOB 1990-01-01 invalid"})"));
  submitConsent({});
  EXPECT_EQ(result_, "nothing");
  const auto lines = log.messages();
  // Exactly one line is logged for the failure.
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_NE(lines[0].find("Error submitting HIE Consent: status "), std::string::npos) << lines[0];
  // The name from the server's message must not appear anywhere in the line.
  EXPECT_EQ(lines[0].find("Jane"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace halvoran::testing_effects
