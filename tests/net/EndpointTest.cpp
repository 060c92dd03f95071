/*
 * Checks how ApiEndpoint values turn into paths and URLs. path() joins the fixed words and the raw
 * argument values with slashes, and pathSegments() marks which segments came from arguments.
 * endpointURL() joins a root, the sdk/v2 prefix and the segments, escaping each value segment
 * whole. The tables pin the plain path of each Endpoint factory, the escaping and refusal of value
 * segments, and which roots are accepted, with std::nullopt in an expected URL standing for a
 * refusal.
 */
#include <gtest/gtest.h>

#include "net/Endpoint.h"
#include "net/RequestURL.h"
#include "support/Layers.h"

namespace halvoran {
namespace {

TEST(Endpoint, EveryCaseGivesItsPath) {
  // Each pair holds a built endpoint and its expected plain path. An empty value still leaves the
  // trailing slash, as "devices/ios/" shows, and numeric ids, negatives included, print in
  // decimal.
  const std::pair<ApiEndpoint, std::string> cases[] = {
      {Endpoint::deviceToken("ab12"), "devices/ios/ab12"},
      {Endpoint::deviceToken(""), "devices/ios/"},
      {Endpoint::encounter("e-1"), "encounters/e-1"},
      {Endpoint::message(42), "messages/42"},
      {Endpoint::message(-3), "messages/-3"},
      {Endpoint::dependents(9), "dependents/9"},
      {Endpoint::actionMessages("s1", "a2"), "streams/s1/action_messages/a2"},
      {Endpoint::actionMessagesByName("intake", "7"), "action_messages/intake/model/7"},
      {Endpoint::actionMessagesSubmission("a2"), "action_messages/a2/submissions"},
      {Endpoint::goals(7), "patients/7/goals"},
      {Endpoint::goal(7, "g-1"), "patients/7/goals/g-1"},
      {Endpoint::inAppNotifications(7), "patients/7/in_app_notifications"},
      {Endpoint::labs(7), "patients/7/labs"},
      {Endpoint::hieConsent(7), "patients/7/hie_consent"},
      {Endpoint::submitHIEConsent(7), "patients/7/hie_consent/decisions"},
      {Endpoint::videoSessions("v1"), "video_sessions/v1"},
      {Endpoint::notificationCount(7), "patients/7/in_app_notifications/counts"},
      {Endpoint::encounters(), "encounters"},
      {Endpoint::profile(), "profile"},
      {Endpoint::session(), "sessions"},
      {Endpoint::addMinorDependent(), "dependents"},
      {Endpoint::customer(), "customer"},
      {Endpoint::segment(), "analytics"},
      {Endpoint::benefitsCheck(), "rte/benefit_check"},
      {Endpoint::pharmaciesSearch(), "pharmacies/search"},
      {Endpoint::fetchHIEConsentDecisions(), "hie_consent/decisions"},
      {Endpoint::mfaPhoneNumber(), "mfa/phone_number"},
      {Endpoint::mfaVerifyCode(), "mfa/check_verification_code"},
      {Endpoint::updateEmailSecurity(), "security/email"},
      {Endpoint::changePasswordSecuirty(), "security/password"},
      {Endpoint::Streams::events("abc"), "streams/abc/events"},
      {Endpoint::Streams::messages("abc"), "streams/abc/messages"},
      {Endpoint::Streams::videoSessions("abc"), "streams/abc/video_sessions"},
      {Endpoint::Streams::stream("abc"), "streams/abc"},
      {Endpoint::Streams::stream(""), "streams/"},
      {Endpoint::Streams::updatePatientSatSurvey("abc"), "streams/abc/surveys"},
      // The plain path shows values as they stand; the URL keeps each one a single segment.
      {Endpoint::encounter("a/b"), "encounters/a/b"},
  };
  // EXPECT_EQ keeps going after a mismatch, so one run reports every failing case in the table.
  for (const auto& [endpoint, path] : cases) EXPECT_EQ(endpoint.path(), path);
}

TEST(Endpoint, ValuesAreMarkedAsSuch) {
  // The true flag marks the segments built from arguments, here 7 and "g/1". "g/1" stays one
  // segment despite its slash, while the fixed words carry false.
  const auto segments = Endpoint::goal(7, "g/1").pathSegments();
  const std::vector<PathSegment> expected{
      {"patients", false}, {"7", true}, {"goals", false}, {"g/1", true}};
  EXPECT_EQ(segments, expected);
}

TEST(RequestURL, ValueSegmentsAreEscapedWholeAndDotsRefused) {
  struct Case {
    ApiEndpoint endpoint;
    std::optional<std::string> url;
  };
  // The root passed to endpointURL below has no sdk/v2 part, so the builder adds that prefix and
  // every expected URL starts from this base.
  const std::string base = "https://api.example.test/sdk/v2/";
  // A value segment is escaped as one unit, so "a/b" becomes a%2Fb and adds no path level, and
  // "../profile" keeps its dots but loses its slash. The characters = @ : ~ ! $ & ' ( ) * + , stay
  // literal, while ; ? # % space and non-ASCII bytes are percent-escaped per byte. A segment that
  // is empty, "." or ".." gives nullopt, but "..." passes, and an empty argument fails any
  // endpoint that uses it.
  const Case cases[] = {
      {Endpoint::deviceToken("ab12"), base + "devices/ios/ab12"},
      {Endpoint::deviceToken("a b"), base + "devices/ios/a%20b"},
      {Endpoint::encounter("a/b"), base + "encounters/a%2Fb"},
      {Endpoint::encounter("../profile"), base + "encounters/..%2Fprofile"},
      {Endpoint::encounter("x?y#z"), base + "encounters/x%3Fy%23z"},
      {Endpoint::encounter("50%"), base + "encounters/50%25"},
      {Endpoint::encounter("\xc3\xa9t\xc3\xa9"), base + "encounters/%C3%A9t%C3%A9"},
      {Endpoint::encounter("b=c@d:e~f!$&'()*+,"), base + "encounters/b=c@d:e~f!$&'()*+,"},
      {Endpoint::encounter("a;v=1"), base + "encounters/a%3Bv=1"},
      {Endpoint::encounter("..."), base + "encounters/..."},
      {Endpoint::encounter(""), std::nullopt},
      {Endpoint::encounter("."), std::nullopt},
      {Endpoint::encounter(".."), std::nullopt},
      {Endpoint::Streams::messages(""), std::nullopt},
      {Endpoint::deviceToken(""), std::nullopt},
      {Endpoint::profile(), base + "profile"},
      {Endpoint::benefitsCheck(), base + "rte/benefit_check"},
  };
  for (const auto& c : cases) {
    // The plain path is streamed into the failure message so a report names the case that broke.
    EXPECT_EQ(endpointURL("https://api.example.test/", c.endpoint), c.url) << c.endpoint.path();
  }
}

TEST(RequestURL, RootsWithAndWithoutSeparatorJoinAlike) {
  // A trailing slash on the root makes no difference, and a root path such as /base is kept before
  // sdk/v2. The scheme may be in any letter case but must be https. An empty root, a space in the
  // host or a single slash after the scheme gives nullopt.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"https://api.example.test", "https://api.example.test/sdk/v2/profile"},
      {"https://api.example.test/", "https://api.example.test/sdk/v2/profile"},
      {"https://api.example.test/base", "https://api.example.test/base/sdk/v2/profile"},
      {"https://api.example.test/base/", "https://api.example.test/base/sdk/v2/profile"},
      {"", std::nullopt},
      {"https://exa mple.test", std::nullopt},
      {"HTTPS://api.example.test/", "HTTPS://api.example.test/sdk/v2/profile"},
      {"http://api.example.test/", std::nullopt},
      {"wss://api.example.test/", std::nullopt},
      {"https:/api.example.test/", std::nullopt},
  };
  for (const auto& [root, url] : cases) EXPECT_EQ(endpointURL(root, Endpoint::profile()), url);
}

}  // namespace
}  // namespace halvoran
