/*
 * Tests the error values the networking layer hands out. makeHTTPError wraps a response body and
 * status in an NSError of the gateway domain. apiErrorMessage and apiFieldErrors read a message
 * and per-field errors back from that body, and httpStatusFromRawValue maps numeric codes to named
 * statuses. CError::make combines a title with any of these errors. The cases record what is read
 * when the body is JSON, partly usable JSON, not JSON, not UTF-8 or absent.
 */
#include <gtest/gtest.h>

#include "net/CError.h"
#include "net/GatewayError.h"
#include "net/HTTPStatus.h"
#include "support/Layers.h"

namespace halvoran {
namespace {

// Copies the characters byte for byte, so a literal with escape bytes becomes a body that is not
// UTF-8.
std::vector<std::uint8_t> bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// Shorthand for a gateway error that carries a text body and the given status code.
NSError gateway(std::int64_t code, std::string body) {
  return makeHTTPError(bytes(body), code);
}

TEST(GatewayError, HttpErrorKeepsUtf8BodiesAndDescribesTheRest) {
  // A UTF-8 body is kept verbatim as the recovery suggestion and no description is set. The
  // message therefore falls back to the generic sentence built from domain and code, as the
  // empty-body case below shows.
  const auto json = makeHTTPError(bytes(R"({"error_message":"x"})"), 422);
  EXPECT_EQ(json.domain, "com.halvoran.apiGateway");
  EXPECT_EQ(json.code, 422);
  EXPECT_EQ(json.localizedRecoverySuggestion(), R"({"error_message":"x"})");
  EXPECT_FALSE(json.userInfo.localizedDescription.has_value());

  const auto empty = makeHTTPError(bytes(""), 500);
  EXPECT_EQ(empty.localizedRecoverySuggestion(), "");
  EXPECT_EQ(apiErrorMessage(empty),
            "The operation couldn\u2019t be completed. "
            "(com.halvoran.apiGateway error 500.)");

  // A body that is not UTF-8 and a missing body both leave no suggestion at all. The message then
  // becomes the fixed unknown-server-error text instead of the domain-and-code sentence.
  for (const auto& body :
       {std::optional(bytes("\xff\xfe")), std::optional<std::vector<std::uint8_t>>()}) {
    const auto binary = makeHTTPError(body, 502);
    EXPECT_FALSE(binary.localizedRecoverySuggestion().has_value());
    EXPECT_EQ(apiErrorMessage(binary), "An unknown server error ocurred. Please try again.");
  }
}

TEST(GatewayError, MakeErrorIsCodeOneWithItsMessage) {
  // makeError gives code 1 in the gateway domain and stores its text as the description, which
  // apiErrorMessage returns unchanged. makeImageError uses code -111 instead.
  const auto error = makeError("Unable to build full url");
  EXPECT_EQ(error.code, 1);
  EXPECT_EQ(error.domain, "com.halvoran.apiGateway");
  EXPECT_EQ(apiErrorMessage(error), "Unable to build full url");
  const auto image = makeImageError();
  EXPECT_EQ(image.code, -111);
  EXPECT_EQ(image.localizedDescription(), "Unable to process image");
}

TEST(GatewayError, MessageAndFieldErrorsFromTheBody) {
  const std::string fallback =
      "The operation couldn\u2019t be completed. "
      "(com.halvoran.apiGateway error 400.)";
  struct Case {
    std::string body;
    std::string message;
    std::optional<FieldErrors> errors;
  };
  // error_message is used when it is a string; otherwise error_description is tried, and with
  // neither the domain-and-code sentence is used. Field errors come only from an errors object
  // whose every value is an array of strings. A string value, a non-string element or an errors
  // array drops them all, while an empty array is kept as an empty list. As the last case shows,
  // the message and the field errors are read independently of each other.
  const Case cases[] = {
      {R"({"error_message":"first","error_description":"second"})", "first", std::nullopt},
      {R"({"error_message":5,"error_description":"second"})", "second", std::nullopt},
      {R"({"error_message":null})", fallback, std::nullopt},
      {R"(["error_message"])", fallback, std::nullopt},
      {"<html><body>Bad gateway</body></html>", fallback, std::nullopt},
      {R"({"errors":{"email":["taken","invalid"]}})", fallback,
       FieldErrors{{"email", {"taken", "invalid"}}}},
      {R"({"errors":{"email":"taken"}})", fallback, std::nullopt},
      {R"({"errors":{"email":[]}})", fallback, FieldErrors{{"email", {}}}},
      {R"({"errors":{"email":["ok"],"name":[1]}})", fallback, std::nullopt},
      {R"({"errors":["email"]})", fallback, std::nullopt},
      {R"({"error_description":"d","errors":{"a":["b"]}})", "d", FieldErrors{{"a", {"b"}}}},
  };
  for (const auto& c : cases) {
    const auto error = gateway(400, c.body);
    EXPECT_EQ(apiErrorMessage(error), c.message) << c.body;
    EXPECT_EQ(apiFieldErrors(error), c.errors) << c.body;
  }
}

TEST(HTTPStatus, OnlyNamedCodesHaveACase) {
  // Every named code by its number, and the numbers around them that have no case.
  const std::pair<std::int64_t, std::optional<HTTPStatus>> cases[] = {
      {0, HTTPStatus::unknown},
      {200, HTTPStatus::ok},
      {201, HTTPStatus::created},
      {204, HTTPStatus::noContent},
      {301, HTTPStatus::moved},
      {302, HTTPStatus::found},
      {304, HTTPStatus::notModified},
      {401, HTTPStatus::unauthorized},
      {403, HTTPStatus::forbidden},
      {404, HTTPStatus::notFound},
      {500, HTTPStatus::serverError},
      {502, HTTPStatus::badGateway},
      {503, HTTPStatus::serviceUnavailable},
      {-1, std::nullopt},
      {1, std::nullopt},
      {202, std::nullopt},
      {303, std::nullopt},
      {400, std::nullopt},
      {402, std::nullopt},
      {422, std::nullopt},
      {501, std::nullopt},
      {504, std::nullopt},
  };
  // Each named status must also map back to its own number, so the cases are checked in both
  // directions. 0 maps to unknown rather than to nullopt.
  for (const auto& [code, status] : cases) {
    EXPECT_EQ(httpStatusFromRawValue(code), status) << code;
    if (status) {
      EXPECT_EQ(rawValue(*status), code);
    }
  }
}

TEST(CError, MadeFromGatewayAndOtherErrors) {
  struct Case {
    const char* name;
    std::optional<NSError> error;
    HTTPStatus status;
    std::string message;
    std::optional<FieldErrors> errors;
  };
  // Only a gateway-domain code with a named case sets httpStatus. 422 has no case, and a foreign
  // domain stays unknown even at 404. The message comes from the body when one holds it and from
  // the description otherwise. With no error at all, the generic retry text is used.
  const Case cases[] = {
      {"no error", std::nullopt, HTTPStatus::unknown, "Please try again later.", std::nullopt},
      {"404 with message", gateway(404, R"({"error_message":"gone"})"), HTTPStatus::notFound,
       "gone", std::nullopt},
      {"422 with field errors",
       gateway(422, R"({"error_description":"bad","errors":{"dob":["too young"]}})"),
       HTTPStatus::unknown, "bad", FieldErrors{{"dob", {"too young"}}}},
      {"other domain keeps unknown", NSError{"NSURLErrorDomain", 404, {"offline", {}}},
       HTTPStatus::unknown, "offline", std::nullopt},
      {"socket unauthorised", NSError{"com.halvoran.apiGateway", 401, {"Unauthorized.", {}}},
       HTTPStatus::unauthorized, "Unauthorized.", std::nullopt},
      {"code one", makeError("Could not get response from the server"), HTTPStatus::unknown,
       "Could not get response from the server", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto e = CError::make("Oops", c.error);
    EXPECT_EQ(e.title, "Oops") << c.name;
    EXPECT_EQ(e.httpStatus, c.status) << c.name;
    EXPECT_EQ(e.message, c.message) << c.name;
    EXPECT_EQ(e.errors, c.errors) << c.name;
  }
}

TEST(CError, EqualityComparesTitleAndMessageApart) {
  // Equality looks only at title and message, and ignores status and field errors. Splitting the
  // same letters differently between title and message still compares unequal, so the two fields
  // are compared apart rather than as one joined string.
  const CError ab_c{"ab", HTTPStatus::unknown, "c", std::nullopt};
  const CError a_bc{"a", HTTPStatus::unknown, "bc", std::nullopt};
  EXPECT_NE(ab_c, a_bc);
  const CError other{"ab", HTTPStatus::notFound, "c", FieldErrors{{"x", {"y"}}}};
  EXPECT_EQ(ab_c, other);
  EXPECT_EQ(ab_c.debugDescription(), "CError: ab | message: c");
}

}  // namespace
}  // namespace halvoran
