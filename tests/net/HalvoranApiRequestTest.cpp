/*
 * Tests how a HalvoranApiRequest becomes a URLRequest. The fixture puts an SDK token and a
 * credential in a fake secure store and fixes the clock, build number and version in a
 * RequestEnvironment. A request holds its method, endpoint, parameters and extra headers, and
 * buildURLRequest reads the store at build time to take the root from the token, sign a
 * short-lived bearer token and encode the parameters. The cases cover header order and overrides,
 * query and body encoding, the failures for a missing token or a value JSON cannot hold, and a
 * destroy request that carries its own token.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cmath>

#include "net/Base64.h"
#include "net/HalvoranApiRequest.h"
#include "net/RequestBuilder.h"
#include "support/Layers.h"
#include "support/net/TokenFixtures.h"

namespace halvoran {
namespace {

namespace bj = boost::json;
using testing_net::FakeSecStore;

class RequestTest : public ::testing::Test {
 protected:
  // The token's root URL becomes the API root for builds, and the fixed date makes the signed exp
  // claim predictable.
  RequestTest() {
    store_->jwt_ = std::make_shared<const HalvoranJWT>(
        testing_net::tokenWithRoot("https://api.example.test/"));
    store_->credential_ = std::make_shared<const SDKCredential>(
        SDKCredential{testing_net::fixtureSharedSecret(), testing_net::signerCertificate()});
    environment_.secStore = store_;
    environment_.dateProvider =
        std::make_shared<testing_net::FixedDateProvider>(testing_net::fixtureNow());
    environment_.facts.sdkBuild = "77";
    environment_.facts.sdkVersion = "1.2.3";
  }

  // Requests are given environment_, whose secStore points at the shared store_. Changes made to
  // store_ after a request is created are therefore seen by its later builds.
  HalvoranApiRequest request(HTTPMethod method, ApiEndpoint endpoint, Parameters params = nullptr,
                             std::optional<HeaderFields> headers = std::nullopt) const {
    return HalvoranApiRequest(method, std::move(endpoint), std::move(params), headers,
                              environment_);
  }

  // Unwraps the variant result. A build error fails the test and an empty request is returned, so
  // the checks that follow still run.
  URLRequest build(const ApiRequest& request, std::vector<std::string> languages = {}) const {
    auto built = buildURLRequest(request, languages);
    if (auto* error = std::get_if<NSError>(&built)) {
      ADD_FAILURE() << error->localizedDescription();
      return {};
    }
    return std::get<URLRequest>(built);
  }

  std::shared_ptr<FakeSecStore> store_ = std::make_shared<FakeSecStore>();
  RequestEnvironment environment_;
};

Parameters params(bj::object object) {
  return std::make_shared<const bj::object>(std::move(object));
}

std::string bodyText(const URLRequest& r) {
  return r.httpBody ? std::string(r.httpBody->begin(), r.httpBody->end()) : "<none>";
}

// The claims of a "Bearer <token>" header, read back without checking the signature.
bj::object bearerClaims(const std::string& header) {
  // The bearer token has three dot-separated parts, and the middle one is the base64url-encoded
  // JSON payload.
  const std::string token = header.substr(std::string("Bearer ").size());
  const auto first = token.find('.');
  const auto second = token.find('.', first + 1);
  const auto bytes = base64::decodeUrl(token.substr(first + 1, second - first - 1));
  return bj::parse(std::string(bytes->begin(), bytes->end())).as_object();
}

TEST_F(RequestTest, EncodingFollowsTheMethod) {
  // Only GET uses URL encoding. Every other listed method, DELETE and HEAD included, uses JSON,
  // and the scope is public for each.
  const std::pair<HTTPMethod, HTTPParameterEncoding> cases[] = {
      {HTTPMethod::get, HTTPParameterEncoding::url},
      {HTTPMethod::post, HTTPParameterEncoding::json},
      {HTTPMethod::put, HTTPParameterEncoding::json},
      {HTTPMethod::patch, HTTPParameterEncoding::json},
      {HTTPMethod::delete_, HTTPParameterEncoding::json},
      {HTTPMethod::head, HTTPParameterEncoding::json},
  };
  for (const auto& [method, encoding] : cases) {
    const auto r = request(method, Endpoint::profile());
    EXPECT_EQ(r.encoding(), encoding) << rawValue(method);
    EXPECT_EQ(r.scope(), Scope::public_);
  }
}

TEST_F(RequestTest, HeadersCarryBuildIdentificationAndARequestToken) {
  const auto r = request(HTTPMethod::get, Endpoint::profile());
  const auto& entries = r.headers().entries();
  // There are exactly three default headers, in this order. The Authorization value is a freshly
  // signed bearer token, not the stored SDK token itself.
  ASSERT_EQ(entries.size(), 3U);
  EXPECT_EQ(entries[0], (HeaderFields::Entry{"X-IOS-BUILD-NUMBER", "77"}));
  EXPECT_EQ(entries[1].first, "User-Agent");
  // The piece shows the sdk id taken from the token, an empty Host field, and the version and
  // build from the environment facts.
  EXPECT_NE(entries[1].second.find("HalvoranSDK SdkID/sdk-123 Host/ V/1.2.3 B/77 "),
            std::string::npos)
      << entries[1].second;
  EXPECT_EQ(entries[2].first, "Authorization");
  const auto claims = bearerClaims(entries[2].second);
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
      testing_net::fixtureNow().time_since_epoch());
  // The request token expires 120 seconds after the fixed now and carries the stored token text as
  // its token claim.
  EXPECT_EQ(claims.at("exp").as_int64(), now.count() + 120);
  EXPECT_EQ(claims.at("token").as_string(), store_->jwt_->token());
}

TEST_F(RequestTest, WhatTheStoreLacksLeavesHeadersOut) {
  struct Case {
    const char* name;
    bool token;
    bool credential;
    std::optional<std::string> build;
    std::string buildHeader;
    bool authorization;
    std::string sdkIdPiece;
  };
  // Authorization needs both the token and the credential, while the sdk id in User-Agent needs
  // only the token. A missing build number is sent as "0".
  const Case cases[] = {
      {"both held", true, true, "77", "77", true, "SdkID/sdk-123 "},
      {"no credential", true, false, "77", "77", false, "SdkID/sdk-123 "},
      {"no token", false, true, "77", "77", false, "SdkID/ Host/"},
      {"nothing, no build", false, false, std::nullopt, "0", false, "SdkID/ Host/"},
  };
  for (const auto& c : cases) {
    auto store = std::make_shared<FakeSecStore>();
    if (c.token) store->jwt_ = store_->jwt_;
    if (c.credential) store->credential_ = store_->credential_;
    // Copying the environment lets each case swap the store and the build number without touching
    // the fixture.
    auto environment = environment_;
    environment.secStore = store;
    environment.facts.sdkBuild = c.build;
    const auto headers = defaultRequestHeaders(std::nullopt, environment);
    EXPECT_EQ(*headers.find("X-IOS-BUILD-NUMBER"), c.buildHeader) << c.name;
    EXPECT_EQ(headers.find("Authorization") != nullptr, c.authorization) << c.name;
    EXPECT_NE(headers.find("User-Agent")->find(c.sdkIdPiece), std::string::npos) << c.name;
  }
}

TEST_F(RequestTest, WithoutATokenCreationWorksAndBuildingFails) {
  store_->jwt_.reset();
  // Creating the request succeeds without a token, and only building fails. It fails with
  // makeRequestError, which has no description and so reports the generic domain-and-code
  // sentence.
  const auto r = request(HTTPMethod::get, Endpoint::profile());
  const auto built = buildURLRequest(r, {});
  ASSERT_TRUE(std::holds_alternative<NSError>(built));
  const auto& error = std::get<NSError>(built);
  EXPECT_EQ(error, makeRequestError());
  EXPECT_EQ(error.domain, "com.halvoran.HalvoranApiRequest");
  EXPECT_EQ(error.code, 0);
  EXPECT_FALSE(error.userInfo.localizedDescription.has_value());
  EXPECT_EQ(error.localizedDescription(),
            "The operation couldn\u2019t be completed. (com.halvoran.HalvoranApiRequest error 0.)");
}

TEST_F(RequestTest, UnsafePathValuesFailWithTheRequestError) {
  // These are the same refusals endpointURL makes: an empty, "." or ".." stream id yields the
  // request error instead of a URL.
  for (const std::string id : {"", ".", ".."}) {
    const auto built = buildURLRequest(request(HTTPMethod::get, Endpoint::Streams::stream(id)), {});
    ASSERT_TRUE(std::holds_alternative<NSError>(built)) << id;
    EXPECT_EQ(std::get<NSError>(built), makeRequestError());
  }
}

TEST_F(RequestTest, ParametersGoToTheQueryOrTheBody) {
  struct Case {
    const char* name;
    HTTPMethod method;
    ApiEndpoint endpoint;
    Parameters params;
    std::string url;
    std::string body;
    std::string contentType;
  };
  const std::string base = "https://api.example.test/sdk/v2/";
  const std::string form = "application/x-www-form-urlencoded; charset=utf-8";
  // GET puts parameters in the query with each value escaped whole, so &, = and + inside a value
  // cannot split it, and a list is printed in bracket form and escaped as one value. Null params
  // add no query, but empty params still leave a bare "?". Other methods send JSON, with no body
  // for null params and {} for empty ones. Whole-number doubles keep their ".0" in both query and
  // body. The form content type is set on GET even though no body is sent.
  const Case cases[] = {
      {"get with limit", HTTPMethod::get, Endpoint::Streams::messages("s1"),
       params({{"limit", 100}}), base + "streams/s1/messages?limit=100", "<none>", form},
      {"get without params", HTTPMethod::get, Endpoint::profile(), nullptr, base + "profile",
       "<none>", form},
      {"get with empty params", HTTPMethod::get, Endpoint::profile(), params({}), base + "profile?",
       "<none>", form},
      {"list value", HTTPMethod::get, Endpoint::pharmaciesSearch(), params({{"ids", {1, 2}}}),
       base + "pharmacies/search?ids=%5B1%2C%202%5D", "<none>", form},
      {"reserved characters stay inside their value", HTTPMethod::get, Endpoint::pharmaciesSearch(),
       params({{"q", "a&b=c+d #\xc3\xa9"}, {"flag", true}}),
       base + "pharmacies/search?q=a%26b%3Dc%2Bd%20%23%C3%A9&flag=true", "<none>", form},
      {"post without params", HTTPMethod::post, Endpoint::session(), nullptr, base + "sessions",
       "<none>", "application/json"},
      {"post with empty params", HTTPMethod::post, Endpoint::session(), params({}),
       base + "sessions", "{}", "application/json"},
      {"post with params", HTTPMethod::post, Endpoint::Streams::messages("s1"),
       params({{"body", "hi"}, {"message_type", "Message"}}), base + "streams/s1/messages",
       R"({"body":"hi","message_type":"Message"})", "application/json"},
      {"fractions in the query", HTTPMethod::get, Endpoint::pharmaciesSearch(),
       params({{"lat", 100000.0}, {"lng", -0.5}, {"near", {1e-5, 2.0}}}),
       base + "pharmacies/search?lat=100000.0&lng=-0.5&near=%5B1e-05%2C%202.0%5D", "<none>", form},
      {"fractions in the body", HTTPMethod::post, Endpoint::session(),
       params({{"weight", 100000.0}, {"nested", {{"x", {0.1, 1e16, 3}}}}}), base + "sessions",
       R"({"weight":100000.0,"nested":{"x":[0.1,1e+16,3]}})", "application/json"},
      {"delete without params", HTTPMethod::delete_, Endpoint::deviceToken("a b"), nullptr,
       base + "devices/ios/a%20b", "<none>", "application/json"},
  };
  for (const auto& c : cases) {
    const auto built = build(request(c.method, c.endpoint, c.params));
    EXPECT_EQ(built.url, c.url) << c.name;
    EXPECT_EQ(bodyText(built), c.body) << c.name;
    EXPECT_EQ(built.value("Content-Type"), c.contentType) << c.name;
    EXPECT_EQ(built.httpMethod, rawValue(c.method)) << c.name;
    // Every build in the table carries a 30-second timeout.
    EXPECT_EQ(built.timeoutInterval.count(), 30.0) << c.name;
  }
}

TEST_F(RequestTest, BuiltHeadersComeInOrderAndExtrasWin) {
  // Extra headers come after the defaults. A name that is already present, such as Accept, is
  // replaced in its place rather than added a second time.
  const auto r = request(HTTPMethod::get, Endpoint::profile(), nullptr,
                         HeaderFields{{"Accept", "text/plain"}, {"X-Extra", "1"}});
  const auto built = build(r, {"en-US", "es-US"});
  std::vector<std::string> names;
  for (const auto& [name, value] : built.headerFields) names.push_back(name);
  const std::vector<std::string> expected{
      "Accept-Encoding",    "Accept-Language", "Accept",        "Content-Type",
      "X-IOS-BUILD-NUMBER", "User-Agent",      "Authorization", "X-Extra"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(built.value("Accept"), "text/plain");
  EXPECT_EQ(built.value("Accept-Encoding"), "gzip;q=1.0, compress;q=0.5");
  // Languages get quality values that fall from 1.0 in steps of 0.1, in the order given.
  EXPECT_EQ(built.value("Accept-Language"), "en-US;q=1.0, es-US;q=0.9");
}

TEST_F(RequestTest, ExtraHeadersReplaceAuthorizationAndAnyLetterCase) {
  // Header names match without regard to letter case, so "content-type" replaces Content-Type and
  // leaves one field with that value. A caller's Authorization replaces the signed one.
  const auto r = request(HTTPMethod::post, Endpoint::profile(), nullptr,
                         HeaderFields{{"Authorization", "Bearer mine"}, {"content-type", "x/y"}});
  const auto built = build(r);
  EXPECT_EQ(built.value("Authorization"), "Bearer mine");
  EXPECT_EQ(built.value("Content-Type"), "x/y");
  EXPECT_EQ(std::count_if(built.headerFields.begin(), built.headerFields.end(),
                          [](const auto& f) { return f.second == "x/y"; }),
            1);
}

// Each build (each send, retries included) signs a request token for its own moment with the
// token held then; the root is read then too.
TEST_F(RequestTest, TheTokenIsSignedAndTheRootReadAtEachBuild) {
  const auto r = request(HTTPMethod::get, Endpoint::profile());
  const auto first = build(r);
  // With the clock fixed, two builds with the same token sign identical headers. The difference
  // after the swap therefore comes only from the new token, whose root also moves the URL.
  EXPECT_EQ(build(r).value("Authorization"), first.value("Authorization")) << "same moment";
  store_->jwt_ = std::make_shared<const HalvoranJWT>(
      testing_net::tokenWithRoot("https://api.example.test/base"));
  const auto second = build(r);
  EXPECT_NE(first.value("Authorization"), second.value("Authorization"));
  EXPECT_EQ(first.url, "https://api.example.test/sdk/v2/profile");
  EXPECT_EQ(second.url, "https://api.example.test/base/sdk/v2/profile");
}

TEST_F(RequestTest, AcceptLanguageTakesAtMostSixLanguages) {
  // With no languages the header is still present, but empty. Past six languages the rest are
  // dropped, so q never goes below 0.5.
  EXPECT_EQ(*acceptHeaders({}).find("Accept-Language"), "");
  const auto header =
      *acceptHeaders({"a", "b", "c", "d", "e", "f", "g", "h"}).find("Accept-Language");
  EXPECT_EQ(header, "a;q=1.0, b;q=0.9, c;q=0.8, d;q=0.7, e;q=0.6, f;q=0.5");
}

TEST_F(RequestTest, ValuesJsonCannotHoldFailTheBuild) {
  // A NaN, an infinity inside a list and a string that is not UTF-8 cannot be written as JSON. The
  // build fails with a Cocoa-domain error instead of sending a body.
  const Parameters cases[] = {params({{"x", std::nan("")}}), params({{"x", {1.0, HUGE_VAL}}}),
                              params({{"x", "\xff"}})};
  for (const auto& p : cases) {
    const auto built = buildURLRequest(request(HTTPMethod::post, Endpoint::profile(), p), {});
    ASSERT_TRUE(std::holds_alternative<NSError>(built)) << bj::serialize(*p);
    EXPECT_EQ(std::get<NSError>(built).domain, "NSCocoaErrorDomain");
  }
}

TEST_F(RequestTest, DestroyRequestUsesTheTokenItWasGiven) {
  const auto given = testing_net::tokenWithRoot("https://api.example.test/base/");
  store_->jwt_.reset();  // a log-out cleared the store before the removal ran
  store_->credential_.reset();
  // The destroy request is given its own secret and token, and it builds even with an empty store.
  // The URL root comes from the given token, and so do the sdk id in User-Agent and the token
  // claim in Authorization.
  const DestroyHalvoranApiRequest r(HTTPMethod::delete_, Endpoint::deviceToken("ab12"), nullptr,
                                    std::nullopt, "other-secret", given, environment_);
  const auto built = build(r);
  EXPECT_EQ(built.url, "https://api.example.test/base/sdk/v2/devices/ios/ab12");
  EXPECT_EQ(built.httpMethod, "DELETE");
  EXPECT_FALSE(built.httpBody.has_value());
  EXPECT_NE(built.value("User-Agent")->find("SdkID/sdk-123 "), std::string::npos);
  EXPECT_EQ(bearerClaims(*built.value("Authorization")).at("token").as_string(), given.token());
}

TEST(RequestEnumerations, RawValuesGoBothWays) {
  // Each method's text parses back to that method. Parsing is case-sensitive for methods and for
  // encodings, as the lower-case and mixed-case misses show.
  for (const auto& [method, text] : kHTTPMethodTexts.entries) {
    EXPECT_EQ(httpMethodFromRawValue(text), method);
  }
  EXPECT_EQ(rawValue(HTTPMethod::delete_), "DELETE");
  EXPECT_EQ(httpMethodFromRawValue("get"), std::nullopt);
  EXPECT_EQ(httpParameterEncodingFromRawValue("application/json"), HTTPParameterEncoding::json);
  EXPECT_EQ(httpParameterEncodingFromRawValue("application/JSON"), std::nullopt);
  EXPECT_EQ(scopeFromRawValue("public"), Scope::public_);
  EXPECT_EQ(rawValue(Scope::registration), "registration");
}

}  // namespace
}  // namespace halvoran
