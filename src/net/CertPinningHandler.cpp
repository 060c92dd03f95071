/*
 * Decides whether a server's certificate chain matches the pinned certificates and, when it does
 * not, tries to recover by downloading a replacement certificate and its signature, checking the
 * signature against a key in the bundle and saving the certificate where later checks read it.
 * Pins come from the library and host bundles plus the two recovered files in the documents
 * directory. screen() chooses among systemDefault, accept, reject and recover; recover() tries the
 * root realm first and the second realm only if that fails. The environment is shared state
 * guarded by mutex_ and copied out before use.
 */
#include "net/CertPinningHandler.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <array>

#include "logging/Logger.h"
#include "net/CurlSession.h"
#include "net/UserAgent.h"
#include "net/X509Handles.h"
#include "platform/foundation/AtomicFile.h"

namespace halvoran::net {
namespace {

constexpr std::array<std::string_view, 6> kCertificateTypes{"cer", "CER", "crt",
                                                            "CRT", "der", "DER"};
// A path containing this name is the verification key's certificate: it is dropped from the pins
// and read only to check recovery signatures.
constexpr std::string_view kVerificationName = "cert-verification_publickey";
// 1 << 20 = 1,048,576 bytes, the most read from one certificate file.
constexpr std::size_t kMaxCertificateFile = 1 << 20;

struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct DigestFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

void logInfo(std::string_view text, std::string_view function) {
  logging::Logger::log([text] { return std::string(text); }, logging::LogType::info,
                       logging::LogCategory::certPinning, function);
}
void logError(std::string text, std::string_view function) {
  logging::Logger::log([&text] { return text; }, logging::LogType::error,
                       logging::LogCategory::certPinning, function);
}

// The error text is discarded, so any failure to read shows up only as none.
std::optional<Bytes> readFile(const std::string& path) {
  std::string ignored;
  return platform::readFileBounded(path, kMaxCertificateFile, ignored);
}

// Prefers the subject's common name; without one, falls back to the whole subject on one line, or
// empty when that is unavailable.
std::string subjectSummary(X509* cert) {
  X509_NAME* name = X509_get_subject_name(cert);
  std::array<char, 256> buffer{};
  if (X509_NAME_get_text_by_NID(name, NID_commonName, buffer.data(), buffer.size()) > 0) {
    return buffer.data();
  }
  char* line = X509_NAME_oneline(name, nullptr, 0);
  std::string text = line != nullptr ? line : "";
  OPENSSL_free(line);
  return text;
}

// Takes the oldest queued OpenSSL error and clears the rest so they do not leak into later
// messages; an empty queue is reported as a plain signature mismatch.
std::string openSSLError() {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return "The signature does not match the data.";
  std::array<char, 256> buffer{};
  ERR_error_string_n(code, buffer.data(), buffer.size());
  return buffer.data();
}

// A download's body, whatever its status; none when nothing came back.
void download(NetworkURLSession& session, const std::string& url,
              std::function<void(std::optional<Bytes>)> done) {
  URLRequest request;
  request.url = url;
  request.timeoutInterval = std::chrono::duration<double>(60.0);
  // A DataAnswer hands on its body as is; any other result gives none.
  session.data(request, [done = std::move(done)](DataResult result) {
    if (auto* answer = std::get_if<DataAnswer>(&result)) {
      done(std::move(answer->body));
    } else {
      done(std::nullopt);
    }
  });
}

}  // namespace

// Never destroyed: handshakes on the transport threads use it while the process exits.
CertPinningHandler& CertPinningHandler::shared() {
  static CertPinningHandler* const handler = new CertPinningHandler();
  return *handler;
}

std::shared_ptr<NetworkURLSession> CertPinningHandler::makeDownloadSession(
    std::shared_ptr<TrustEvaluator> trust) {
  return std::make_shared<CurlSession>(std::move(trust), "com.halvoran.recoveryDownloads",
                                       httpsJsonLimits());
}

// A copy, so callers can call its functions without holding mutex_.
PinningEnvironment CertPinningHandler::environment() const {
  const std::lock_guard lock(mutex_);
  return environment_;
}

void CertPinningHandler::setEnvironment(PinningEnvironment environment) {
  const std::lock_guard lock(mutex_);
  environment_ = std::move(environment);
}

bool CertPinningHandler::isStaging() const {
  const auto check = environment().isStagingHost;
  return check ? check() : isStagingHostApp(platform::systemFacts());
}

std::shared_ptr<NetworkURLSession> CertPinningHandler::downloads() const {
  const std::lock_guard lock(mutex_);
  // Made on first use under the lock, so concurrent first calls share one session.
  if (!environment_.downloads) environment_.downloads = makeDownloadSession();
  return environment_.downloads;
}

// The invalidation flag only has effect on a staging host.
bool CertPinningHandler::bakedInCertsInvalidated() const {
  return invalidateBakedInCerts() && isStaging();
}

std::set<std::string> CertPinningHandler::pinnedCertificatePaths(
    const PinnedBundles& bundles) const {
  std::set<std::string> paths;
  // A staging host may leave out every certificate shipped with the library or the host, so that
  // only recovered ones count.
  if (!bakedInCertsInvalidated()) {
    for (const auto* bundle : {&bundles.sdk, &bundles.host}) {
      for (const auto type : kCertificateTypes) {
        for (auto& path : bundle->pathsForResources(type)) paths.insert(std::move(path));
      }
    }
  }
  const auto env = environment();
  const auto documents = env.documentsDirectory ? env.documentsDirectory() : std::nullopt;
  if (documents) {
    // Both recovered paths are listed whether or not the files exist; pinnedCertificates drops the
    // ones that do not read.
    paths.insert((*documents / env.rootRealm.fileName).string());
    paths.insert((*documents / env.orvaneRealm.fileName).string());
  }
  // Only the first path containing the name, in sorted order, is removed.
  if (const auto key = verificationKeyPath(paths)) paths.erase(*key);
  return paths;
}

// Files that cannot be read or parsed are skipped, so a bad file narrows the pins instead of
// failing the check.
std::vector<Bytes> CertPinningHandler::pinnedCertificates(const PinnedBundles& bundles) const {
  std::vector<Bytes> anchors;
  for (const auto& path : pinnedCertificatePaths(bundles)) {
    auto bytes = readFile(path);
    if (bytes && parseCertificate(*bytes)) anchors.push_back(std::move(*bytes));
  }
  return anchors;
}

std::vector<std::pair<std::string, std::string>> CertPinningHandler::certificateSummaries(
    const PinnedBundles& bundles) const {
  std::vector<std::pair<std::string, std::string>> summaries;
  for (const auto& path : pinnedCertificatePaths(bundles)) {
    const auto bytes = readFile(path);
    const auto cert = bytes ? parseCertificate(*bytes) : nullptr;
    if (!cert) continue;
    auto summary = subjectSummary(cert.get());
    if (!summary.empty()) summaries.emplace_back(path, std::move(summary));
  }
  return summaries;
}

std::optional<std::string> CertPinningHandler::verificationKeyPath(
    const std::set<std::string>& paths) {
  for (const auto& path : paths) {
    if (path.find(kVerificationName) != std::string::npos) return path;
  }
  return std::nullopt;
}

// The pins are read from disk on every call, so a recovery certificate stored a moment ago counts
// at the next check.
bool CertPinningHandler::serverTrustIsValid(const ServerTrust& trust, const std::string& host,
                                            const PinnedBundles& bundles) const {
  std::string error;
  const bool valid = evaluateTrust(trust, pinnedCertificates(bundles), host, error);
  if (!valid) {
    logError("Certificate pinning encountered error during test evaluation: " + error,
             "serverTrustIsValid(_:forHost:)");
  }
  return valid;
}

// The enable flags matter only on staging: there, disabled pinning hands the decision to the
// platform default, and disabled auto-recovery turns a pin mismatch into reject. Elsewhere a
// mismatch always goes to recovery.
TrustScreening CertPinningHandler::screen(const ServerTrust& trust, const std::string& host,
                                          const PinnedBundles& bundles) const {
  constexpr std::string_view function =
      "evaluateServerTrust(_:forHost:inBundle:completionHandler:)";
  // Read once so both checks below see the same answer.
  const bool staging = isStaging();
  if (staging && !certPinningEnabled()) {
    logInfo("Certificate pinning is disabled. Skipping.", "serverTrustIsValid(_:forHost:)");
    return TrustScreening::systemDefault;
  }
  if (serverTrustIsValid(trust, host, bundles)) return TrustScreening::accept;
  if (staging && !autoRecoveryEnabled()) {
    logInfo("Certificate pinning auto-recovery is disabled.", function);
    return TrustScreening::reject;
  }
  logInfo("Certificate pinning failed. Attempting to fetch recovery certificates.", function);
  return TrustScreening::recover;
}

bool CertPinningHandler::recoveryCertificateVerified(const ResourceBundle& bundle,
                                                     const Bytes& certificate,
                                                     const Bytes& signature) const {
  constexpr std::string_view function =
      "recoveryCertificateVerified(bundle:certificateData:signatureData:)";
  // The public key comes from the bundle's verification certificate; without it every recovery
  // fails here.
  const auto path = bundle.pathForResource(kVerificationName, "der");
  const auto bytes = path ? readFile(*path) : std::nullopt;
  const auto cert = bytes ? parseCertificate(*bytes) : nullptr;
  std::unique_ptr<EVP_PKEY, KeyFree> key(cert ? X509_get_pubkey(cert.get()) : nullptr);
  if (!key) {
    logError("Failed to get public key to verify recovery certificate.", function);
    return false;
  }
  std::unique_ptr<EVP_MD_CTX, DigestFree> digest(EVP_MD_CTX_new());
  // The key context belongs to digest and is freed with it, so it needs no deleter of its own.
  EVP_PKEY_CTX* keyContext = nullptr;
  // An RSA PKCS#1 v1.5 signature over the SHA-256 digest of the certificate bytes; the chain stops
  // at the first step that fails.
  const bool verified =
      digest &&
      EVP_DigestVerifyInit(digest.get(), &keyContext, EVP_sha256(), nullptr, key.get()) == 1 &&
      EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) == 1 &&
      EVP_DigestVerify(digest.get(), signature.data(), signature.size(), certificate.data(),
                       certificate.size()) == 1;
  if (verified) return true;
  logError("Failed to verify recovery certificate.\nError: " + openSSLError(), function);
  return false;
}

bool CertPinningHandler::storeCertificateDataOnDisk(
    const Bytes& certificate, const std::optional<std::filesystem::path>& target) const {
  constexpr std::string_view function =
      "storeCertificateDataOnDisk(certificateData:certFilePathUrl:)";
  if (!target) {
    logError("Failed to get path to store recovery certificate.", function);
    return false;
  }
  std::string error;
  if (!platform::writeFileAtomically(*target, certificate, error)) {
    logError("Failed to save recovery certificate to disk.\nError: " + error, function);
    return false;
  }
  return true;
}

void CertPinningHandler::fetchRecoveryCertificate(const RecoveryRealm& realm,
                                                  const ResourceBundle& bundle,
                                                  std::function<void(bool)> done) const {
  constexpr std::string_view function =
      "fetchRecoveryCertificate(certificateUrl:signatureUrl:certFilePathUrl:bundle:"
      "completionHandler:)";
  // The target is fixed from this snapshot before either download starts.
  const auto env = environment();
  const auto documents = env.documentsDirectory ? env.documentsDirectory() : std::nullopt;
  std::optional<std::filesystem::path> target;
  if (documents) target = *documents / realm.fileName;
  // Captured in the first callback so the session stays alive for the second download.
  auto session = downloads();
  // Certificate first, then signature, fetched only once the certificate has arrived; each path
  // ends in one call to done.
  download(*session, realm.certificateURL,
           [this, session, realm, bundle, target, done = std::move(done),
            function](std::optional<Bytes> certificate) mutable {
             if (!certificate) {
               logError("Fetching recovery certificate failed.", function);
               done(false);
               return;
             }
             download(*session, realm.signatureURL,
                      [this, bundle, target, certificate = std::move(*certificate),
                       done = std::move(done), function](std::optional<Bytes> signature) {
                        if (!signature) {
                          logError("Fetching recovery signature failed.", function);
                          done(false);
                          return;
                        }
                        // Verification runs first, and && skips the write when it fails, so an
                        // unverified certificate is not stored.
                        done(recoveryCertificateVerified(bundle, certificate, *signature) &&
                             storeCertificateDataOnDisk(certificate, target));
                      });
           });
}

void CertPinningHandler::recover(ServerTrust trust, std::string host, PinnedBundles bundles,
                                 std::function<void(bool)> done) const {
  constexpr std::string_view function =
      "evaluateServerTrust(_:forHost:inBundle:completionHandler:)";
  const auto env = environment();
  // The second realm's attempt, run only after the root attempt fails; it captures copies since it
  // outlives this call.
  auto orvane = [this, trust, host, bundles, done, realm = env.orvaneRealm, function] {
    fetchRecoveryCertificate(realm, bundles.sdk, [=, this](bool stored) {
      if (!stored) {
        logError("Orvane Certificate pinning recovery certificate failed to resolve the failure.",
                 function);
        done(false);
        return;
      }
      // Checked again now that the pins include the newly stored file.
      const bool valid = serverTrustIsValid(trust, host, bundles);
      if (valid) {
        logInfo("Orvane Certificate pinning recovery certificate successfully resolved failure.",
                function);
      }
      done(valid);
    });
  };
  fetchRecoveryCertificate(env.rootRealm, bundles.sdk, [=, this](bool stored) {
    if (stored && serverTrustIsValid(trust, host, bundles)) {
      logInfo("Certificate pinning recovery certificate successfully resolved failure.", function);
      done(true);
      return;
    }
    // A failed fetch or check (stored false) and a stored certificate that still does not match
    // both lead to the second realm.
    logError(stored ? "Halvoran root certificate pinning recovery certificate failed to resolve "
                      "the failure. Fetching Orvane recovery root certificate"
                    : "Halvoran root Certificate pinning recovery certificate failed to resolve "
                      "the failure. Fetching Orvane recovery root certificate",
             function);
    orvane();
  });
}

// The bundles are fetched at every call, so each screening uses the current ones.
TrustScreening SessionDelegate::screen(const ServerTrust& trust, const std::string& host) {
  return handler_.screen(trust, host, bundles_());
}

void SessionDelegate::recover(ServerTrust trust, std::string host, std::function<void(bool)> done) {
  handler_.recover(std::move(trust), std::move(host), bundles_(), std::move(done));
}

}  // namespace halvoran::net
