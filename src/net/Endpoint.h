#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace halvoran::net {

// One piece of a relative path: a fixed name of the table, or a value the caller supplied (an id, a
// name, a device token), which always stays a single path segment.
struct PathSegment {
  std::string text;
  bool isPayload = false;
  friend bool operator==(const PathSegment&, const PathSegment&) = default;
};

// The REST resources, each with its relative path.
struct Endpoint {
  enum class Case {
    deviceToken,
    encounter,
    message,
    dependents,
    actionMessages,
    actionMessagesByName,
    actionMessagesSubmission,
    goals,
    goal,
    inAppNotifications,
    labs,
    hieConsent,
    submitHIEConsent,
    videoSessions,
    notificationCount,
    encounters,
    profile,
    session,
    addMinorDependent,
    customer,
    segment,
    benefitsCheck,
    pharmaciesSearch,
    fetchHIEConsentDecisions,
    mfaPhoneNumber,
    mfaVerifyCode,
    updateEmailSecurity,
    changePasswordSecuirty,
  };

  // The calls that address one membership stream.
  struct Streams {
    enum class Case { events, messages, videoSessions, stream, updatePatientSatSurvey };
    Case kind;
    std::string id;

    static Streams events(std::string id) { return {Case::events, std::move(id)}; }
    static Streams messages(std::string id) { return {Case::messages, std::move(id)}; }
    static Streams videoSessions(std::string id) { return {Case::videoSessions, std::move(id)}; }
    static Streams stream(std::string id) { return {Case::stream, std::move(id)}; }
    static Streams updatePatientSatSurvey(std::string id) {
      return {Case::updatePatientSatSurvey, std::move(id)};
    }

    std::vector<PathSegment> pathSegments() const;
    std::string path() const;
    friend bool operator==(const Streams&, const Streams&) = default;
  };

  Case kind;
  std::vector<std::string> payload;  // in the order the case takes them; numbers in decimal

  static Endpoint deviceToken(std::string token);
  static Endpoint encounter(std::string id);
  static Endpoint message(std::int64_t id);
  static Endpoint dependents(std::int64_t id);
  static Endpoint actionMessages(std::string streamId, std::string id);
  static Endpoint actionMessagesByName(std::string name, std::string id);
  static Endpoint actionMessagesSubmission(std::string id);
  static Endpoint goals(std::int64_t patientId);
  static Endpoint goal(std::int64_t patientId, std::string goalId);
  static Endpoint inAppNotifications(std::int64_t patientId);
  static Endpoint labs(std::int64_t patientId);
  static Endpoint hieConsent(std::int64_t patientId);
  static Endpoint submitHIEConsent(std::int64_t patientId);
  static Endpoint videoSessions(std::string id);
  static Endpoint notificationCount(std::int64_t patientId);
  static Endpoint encounters() { return {Case::encounters, {}}; }
  static Endpoint profile() { return {Case::profile, {}}; }
  static Endpoint session() { return {Case::session, {}}; }
  static Endpoint addMinorDependent() { return {Case::addMinorDependent, {}}; }
  static Endpoint customer() { return {Case::customer, {}}; }
  static Endpoint segment() { return {Case::segment, {}}; }
  static Endpoint benefitsCheck() { return {Case::benefitsCheck, {}}; }
  static Endpoint pharmaciesSearch() { return {Case::pharmaciesSearch, {}}; }
  static Endpoint fetchHIEConsentDecisions() { return {Case::fetchHIEConsentDecisions, {}}; }
  static Endpoint mfaPhoneNumber() { return {Case::mfaPhoneNumber, {}}; }
  static Endpoint mfaVerifyCode() { return {Case::mfaVerifyCode, {}}; }
  static Endpoint updateEmailSecurity() { return {Case::updateEmailSecurity, {}}; }
  static Endpoint changePasswordSecuirty() { return {Case::changePasswordSecuirty, {}}; }

  // The path as segments; payload values are marked so that they are escaped as one segment.
  std::vector<PathSegment> pathSegments() const;
  // The segments joined by "/", values as they stand: "devices/ios/" + token.
  std::string path() const;
  friend bool operator==(const Endpoint&, const Endpoint&) = default;
};

// Any entry of the path table, as a request stores it.
class ApiEndpoint {
 public:
  ApiEndpoint(Endpoint endpoint) : value_(std::move(endpoint)) {}           // NOLINT: implicit
  ApiEndpoint(Endpoint::Streams endpoint) : value_(std::move(endpoint)) {}  // NOLINT: implicit

  std::vector<PathSegment> pathSegments() const;
  std::string path() const;
  const std::variant<Endpoint, Endpoint::Streams>& value() const { return value_; }
  friend bool operator==(const ApiEndpoint&, const ApiEndpoint&) = default;

 private:
  std::variant<Endpoint, Endpoint::Streams> value_;
};

}  // namespace halvoran::net
