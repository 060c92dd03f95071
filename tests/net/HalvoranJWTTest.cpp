/*
 * Tests the SDK token check and the request token built from it. verifySdkToken and
 * HalvoranJWT::make take a token, a Base64 signing certificate and a moment, and either accept the
 * token with its claims or reject it with a reason marked loggable or not. A shared tokens.json
 * fixture supplies the tokens, certificates, secrets and the moment. jwtForRequest signs a
 * short-lived HS256 token around the SDK token text, which is checked here by reading its payload
 * and by a Python peer script.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <string>

#include "net/Base64.h"
#include "net/HalvoranJWT.h"
#include "net/Jws.h"
#include "net/SDKCredential.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/net/PythonPeer.h"

namespace halvoran {
namespace {

namespace bj = boost::json;
using std::chrono::duration;
using std::chrono::duration_cast;

// Turns fractional seconds since the epoch into a Date, so expiry can be tested to below one
// second.
platform::Date at(double seconds) {
  return platform::Date(duration_cast<platform::Date::duration>(duration<double>(seconds)));
}

// The fixture is parsed once and kept for all tests. A malformed file makes bj::parse throw, and a
// top level that is not an object makes as_object throw.
const bj::object& fixtures() {
  static const bj::value parsed = bj::parse(testing_net::readNetFixture("tokens.json"));
  return parsed.as_object();
}

std::string text(const bj::object& o, std::string_view key) {
  return std::string(o.at(key).as_string());
}

std::string certificate(std::string_view name) {
  return text(fixtures().at("certificates").as_object(), name);
}

platform::Date fixtureNow() {
  return at(static_cast<double>(fixtures().at("now").as_int64()));
}

// Looks a token up by its name field and throws when no entry matches, which fails the calling
// test.
std::string fixtureToken(std::string_view name) {
  for (const auto& entry : fixtures().at("tokens").as_array()) {
    if (entry.as_object().at("name").as_string() == name) return text(entry.as_object(), "token");
  }
  throw std::runtime_error("no token fixture " + std::string(name));
}

TEST(HalvoranJWT, FixtureTokensAreAcceptedOrRejectedAsMarked) {
  for (const auto& entry : fixtures().at("tokens").as_array()) {
    const auto& c = entry.as_object();
    const auto name = text(c, "name");
    // An accepted token must parse as a HalvoranJWT. A rejected token's loggable flag must match
    // the fixture's logged flag.
    auto result = verifySdkToken(text(c, "token"), certificate("signer"), fixtureNow());
    if (c.at("accepted").as_bool()) {
      EXPECT_TRUE(std::holds_alternative<HalvoranJWT>(result))
          << name << ": " << std::get<SdkTokenRejection>(result).description;
    } else {
      ASSERT_TRUE(std::holds_alternative<SdkTokenRejection>(result)) << name;
      EXPECT_EQ(std::get<SdkTokenRejection>(result).loggable, c.at("logged").as_bool()) << name;
    }
  }
}

TEST(HalvoranJWT, GoodTokenCarriesItsClaimsAndTextAsReceived) {
  const auto token = fixtureToken("good");
  const auto jwt = HalvoranJWT::make(token, certificate("signer"), fixtureNow());
  ASSERT_TRUE(jwt.has_value());
  EXPECT_EQ(jwt->token(), token);
  EXPECT_EQ(jwt->sdkID(), "sdk-123");
  EXPECT_EQ(jwt->apiRootURL(), "https://api.example.test/");
  EXPECT_EQ(jwt->webSocketURL(), "wss://ws.example.test/cable");
  // sdkID, the two URLs and the expiry come from the claims, while token() returns the text
  // exactly as it was passed in.
  EXPECT_EQ(jwt->expiresAt(), at(2'000'000'000));
}

TEST(HalvoranJWT, ExpiryIsComparedToTheFractionOfASecond) {
  // This token expires a quarter second after the fixture's now. It is accepted at exactly that
  // moment and refused at 0.26 seconds, so expiry is compared in fractions rather than whole
  // seconds.
  const auto quarter = fixtureToken("exp a quarter second ahead");
  const double now = static_cast<double>(fixtures().at("now").as_int64());
  EXPECT_TRUE(HalvoranJWT::make(quarter, certificate("signer"), at(now + 0.25)).has_value());
  EXPECT_FALSE(HalvoranJWT::make(quarter, certificate("signer"), at(now + 0.26)).has_value());
  const auto jwt = HalvoranJWT::make(quarter, certificate("signer"), at(now));
  ASSERT_TRUE(jwt.has_value());
  EXPECT_EQ(jwt->expiresAt(), at(now + 0.25));
}

TEST(HalvoranJWT, CertificateProblemsRejectTheGoodToken) {
  struct Case {
    std::string certificate;
    bool logged;
  };
  // A signature that fails and a key that is not RSA are not loggable, and neither is text that is
  // not Base64. Data that decodes but is no single clean certificate is loggable.
  const Case cases[] = {
      {certificate("other"), false},             // signature does not verify
      {certificate("ec"), false},                // not an RSA key
      {certificate("not a certificate"), true},  // no certificate from the data
      {certificate("certificate with trailing bytes"), true},
      {"QQ", true},  // decodes to one byte, not a certificate
      {"A", false},  // not Base64 at all
  };
  for (const auto& c : cases) {
    const auto result = verifySdkToken(fixtureToken("good"), c.certificate, fixtureNow());
    ASSERT_TRUE(std::holds_alternative<SdkTokenRejection>(result)) << c.certificate;
    EXPECT_EQ(std::get<SdkTokenRejection>(result).loggable, c.logged) << c.certificate;
  }
}

TEST(HalvoranJWT, UndecodableTokensAndUnusableCertificatesAreLoggedAsErrors) {
  struct Case {
    const char* name;
    std::string token;
    std::string certificate;
    HalvoranLogLevel level;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"two parts",
       fixtureToken("two parts"),
       certificate("signer"),
       HalvoranLogLevel::error,
       {"\U0001F539Error info: token does not have three parts\U0001F539"}},
      {"typ JWS",
       fixtureToken("typ JWS"),
       certificate("signer"),
       HalvoranLogLevel::error,
       {"\U0001F539Error info: token type is not JWT\U0001F539"}},
      {"no certificate",
       fixtureToken("good"),
       "QQ",
       HalvoranLogLevel::error,
       {"\U0001F539Error info: no certificate from the data\U0001F539"}},
      {"at level none",
       fixtureToken("two parts"),
       certificate("signer"),
       HalvoranLogLevel::none,
       {}},
      {"expired, silent",
       fixtureToken("exp one second past"),
       certificate("signer"),
       HalvoranLogLevel::verbose,
       {}},
      {"not Base64, silent", fixtureToken("good"), "A", HalvoranLogLevel::verbose, {}},
  };
  for (const auto& c : cases) {
    // CapturedLog collects the records written at the given level for the lifetime of one case. At
    // level none, it keeps nothing.
    const halvoran::test_support::CapturedLog log(c.level);
    EXPECT_FALSE(HalvoranJWT::make(c.token, c.certificate, fixtureNow()).has_value()) << c.name;
    EXPECT_EQ(log.messages(), c.messages) << c.name;
    for (const auto& record : log.records()) {
      // Every logged line uses the error category, whatever level the log was set to.
      EXPECT_EQ(record.category, "\u203C\uFE0FHalvoran-ERROR-none\u203C\uFE0F") << c.name;
    }
    // The line names the reason only: no part of the token or the certificate.
    for (const auto& message : log.messages()) {
      for (const auto& secret : {c.token, c.certificate}) {
        // A string shorter than 8 characters is skipped. Otherwise, no aligned 8-character slice
        // of the token or the certificate may appear in the message.
        if (secret.size() < 8) continue;
        for (std::size_t at = 0; at + 8 <= secret.size(); at += 8) {
          EXPECT_EQ(message.find(secret.substr(at, 8)), std::string::npos) << c.name;
        }
      }
    }
  }
}

// The good token with `extra` spliced into its header as one more member.
std::string withHeaderMember(const std::string& extra) {
  const std::string good = fixtureToken("good");
  const auto dot = good.find('.');
  const auto header = base64::decodeUrl(std::string_view(good).substr(0, dot));
  std::string json(header->begin(), header->end());
  // The member goes just before the header's last closing brace. The header is then re-encoded and
  // joined to the unchanged payload and signature, which no longer match the new header.
  json.insert(json.rfind('}'), "," + extra);
  return base64::encodeUrl(json) + good.substr(dot);
}

TEST(HalvoranJWT, GiganticOrDeeplyNestedHeadersAreRefusedWithAReason) {
  // std::get throws if the token was accepted, so each call must give a rejection.
  const auto rejection = [](const std::string& token) {
    const auto result = verifySdkToken(token, certificate("signer"), fixtureNow());
    return std::get<SdkTokenRejection>(result).description;
  };
  // Over the longest token read: refused before any part is decoded.
  EXPECT_EQ(rejection(withHeaderMember(R"("x":")" + std::string(10 << 20, 'a') + "\"")),
            "token longer than 65536 characters");
  // A string of dots one character past jws::kMaxTokenSize is refused on length alone, with the
  // same reason.
  EXPECT_EQ(rejection(std::string(jws::kMaxTokenSize + 1, '.')),
            "token longer than 65536 characters");
  // Within it, nesting past the JSON reader's bound.
  const std::string deep = std::string(3000, '[') + std::string(3000, ']');
  // Three thousand nested arrays exceed the reader's depth. rfind at position 0 checks only that
  // the reason starts with the header message.
  EXPECT_EQ(rejection(withHeaderMember(R"("x":)" + deep)).rfind("header is not a JSON object", 0),
            0u);
  // A large header under the bound is read: only the changed signing input fails.
  EXPECT_EQ(rejection(withHeaderMember(R"("x":")" + std::string(40000, 'a') + "\"")),
            "signature invalid");
}

TEST(HalvoranJWT, LineWrappedCertificateVerifies) {
  // The certificate split across lines still verifies, so line breaks in its Base64 text are
  // accepted.
  EXPECT_TRUE(HalvoranJWT::make(fixtureToken("good"), certificate("signer wrapped"), fixtureNow()));
}

TEST(HalvoranJWT, EqualityIgnoresTheTokenText) {
  const auto a = HalvoranJWT::make(fixtureToken("good"), certificate("signer"), fixtureNow());
  const auto b =
      HalvoranJWT::make(fixtureToken("typ lower case"), certificate("signer"), fixtureNow());
  const auto c =
      HalvoranJWT::make(fixtureToken("exp one second ahead"), certificate("signer"), fixtureNow());
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a->token(), b->token());
  // Tokens with different text but the same claims compare equal, and a different exp makes them
  // unequal.
  EXPECT_EQ(*a, *b);
  EXPECT_NE(*a, *c);
}

TEST(SDKCredential, FixtureSecretsParseAsMarked) {
  for (const auto& entry : fixtures().at("secrets").as_array()) {
    const auto& c = entry.as_object();
    // Every secret marked as parsing must yield the fixture's shared secret and a certificate that
    // verifies the good token.
    const auto credential = SDKCredential::fromSecret(text(c, "secret"));
    EXPECT_EQ(credential.has_value(), c.at("parses").as_bool()) << text(c, "name");
    if (credential) {
      EXPECT_EQ(credential->sharedSecret, text(fixtures(), "shared_secret"));
      EXPECT_TRUE(HalvoranJWT::make(fixtureToken("good"), credential->x509CertDer, fixtureNow()))
          << text(c, "name");
    }
  }
}

// The payload of a request token, read back without checking the signature.
bj::object payloadOf(const std::string& token) {
  const auto first = token.find('.');
  const auto second = token.find('.', first + 1);
  const auto bytes =
      base64::decodeUrl(std::string_view(token).substr(first + 1, second - first - 1));
  return bj::parse(std::string(bytes->begin(), bytes->end())).as_object();
}

TEST(RequestToken, ExpiryIsNowPlus120SecondsTruncated) {
  struct Case {
    double now;
    std::int64_t exp;
  };
  const Case cases[] = {
      {10.9, 130}, {0.0, 120}, {-0.5, 119}, {-130.5, -10}, {1.7e9 + 0.999, 1'700'000'120}};
  for (const auto& c : cases) {
    const auto token = HalvoranJWT::jwtForRequest("sdk.token.text", "key", at(c.now));
    ASSERT_TRUE(token.has_value());
    EXPECT_EQ(payloadOf(*token).at("exp").as_int64(), c.exp) << c.now;
  }
}

TEST(RequestToken, PayloadHoldsExactlyExpAndTheTokenText) {
  const std::string sdkToken = fixtureToken("good");
  const auto token = HalvoranJWT::jwtForRequest(sdkToken, "key", at(10.9));
  ASSERT_TRUE(token.has_value());
  const auto payload = payloadOf(*token);
  // The payload holds only exp and token, and the base64url text carries no "=" padding.
  EXPECT_EQ(payload.size(), 2U);
  EXPECT_EQ(payload.at("token").as_string(), sdkToken);
  EXPECT_EQ(token->find('='), std::string::npos);
}

TEST(RequestToken, RefusesTextsThatAreNotUtf8) {
  // A secret or a token text that is not valid UTF-8 gives no token.
  EXPECT_FALSE(HalvoranJWT::jwtForRequest("token", "\xff", at(0)).has_value());
  EXPECT_FALSE(HalvoranJWT::jwtForRequest("tok\xc0\xaf"
                                          "en",
                                          "key", at(0))
                   .has_value());
}

TEST(RequestToken, VerifiesWithPyJWT) {
  // The test needs a Python interpreter and fails, rather than skips, when it is missing.
  ASSERT_TRUE(testing_net::pythonAvailable()) << testing_net::kPython << " is missing";
  struct Case {
    std::string sdkToken;
    std::string secret;
  };
  const Case cases[] = {
      {fixtureToken("good"), text(fixtures(), "shared_secret")},
      {"a \"quoted\" token with \\ and \u00e9", "plain"},
      {"x", std::string(100, 'k')},  // a key longer than the hash block
  };
  for (const auto& c : cases) {
    // Signed half a second past a whole second, so truncation makes the expected exp
    // 1'700'000'120.
    const auto token = HalvoranJWT::jwtForRequest(c.sdkToken, c.secret, at(1'700'000'000.5));
    ASSERT_TRUE(token.has_value());
    const auto input = bj::serialize(bj::object{{"token", *token}, {"secret", c.secret}});
    // The peer script receives the token and secret as JSON and prints the decoded header and
    // claims. A nonzero exit code means it refused the signature.
    const auto run = testing_net::runPeerScript("verify_request_token.py", input);
    ASSERT_EQ(run.exitCode, 0) << "PyJWT refused " << *token;
    const auto out = bj::parse(run.output).as_object();
    EXPECT_EQ(out.at("header").as_object(), (bj::object{{"alg", "HS256"}, {"typ", "JWT"}}));
    EXPECT_EQ(out.at("claims").as_object(),
              (bj::object{{"exp", 1'700'000'120}, {"token", c.sdkToken}}));
  }
}

}  // namespace
}  // namespace halvoran
