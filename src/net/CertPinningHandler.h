#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "net/NetworkURLSession.h"
#include "net/ResourceBundle.h"
#include "net/ServerTrust.h"

namespace halvoran::net {

// One source of recovery certificates: where the certificate and its signature are downloaded,
// and the file the certificate is kept in.
struct RecoveryRealm {
  std::string certificateURL;
  std::string signatureURL;
  std::string fileName;
};

// What pinning reads from its surroundings. Hosts and tests may point each part elsewhere.
struct PinningEnvironment {
  std::function<bool()> isStagingHost;  // default: the staging check of the host's identifier
  // Where recovery certificates are kept; none when there is no such folder.
  std::function<std::optional<std::filesystem::path>()> documentsDirectory;
  RecoveryRealm rootRealm{"https://certs.halvoran.com/mobile.der",
                          "https://certs.halvoran.com/mobile.signature", "mobile.der"};
  RecoveryRealm orvaneRealm{"https://certs.orvane.com/orvane/mobile.der",
                            "https://certs.orvane.com/orvane/mobile.signature",
                            "mobile_orvane.der"};
  // The session the recovery downloads go through (by default `makeDownloadSession()`).
  std::shared_ptr<NetworkURLSession> downloads;
};

// Certificate pinning: a server's chain must lead to one of the pinned certificates (the bundle's
// certificate files plus the two recovery files, never the verification certificate) and be
// valid for the host. A failed chain first repairs the pinned set from the recovery servers.
// Pinned are the requests to the service's API and its real-time socket. Pictures, documents and
// the recovery downloads themselves are fetched trusting the system's roots and the host name: a
// downloaded certificate is kept only when its signature verifies with the verification
// certificate.
//
// The three switches count only in a staging host application; they are written from the host's
// thread and read inside handshakes on other threads, hence atomic.
class CertPinningHandler {
 public:
  static CertPinningHandler& shared();

  // A session for recovery downloads: https only, bodies no longer than the JSON bound, servers
  // judged by `trust` (by default the system's roots and the host name).
  static std::shared_ptr<NetworkURLSession> makeDownloadSession(
      std::shared_ptr<TrustEvaluator> trust = nullptr);

  bool certPinningEnabled() const { return certPinningEnabled_.load(); }
  void setCertPinningEnabled(bool on) { certPinningEnabled_.store(on); }
  bool invalidateBakedInCerts() const { return invalidateBakedInCerts_.load(); }
  void setInvalidateBakedInCerts(bool on) { invalidateBakedInCerts_.store(on); }
  bool autoRecoveryEnabled() const { return autoRecoveryEnabled_.load(); }
  void setAutoRecoveryEnabled(bool on) { autoRecoveryEnabled_.store(on); }

  PinningEnvironment environment() const;
  void setEnvironment(PinningEnvironment environment);

  // The first, synchronous part of a server's evaluation, made inside its handshake. With
  // pinning switched off in a staging host the system's own evaluation decides (never none).
  TrustScreening screen(const ServerTrust& trust, const std::string& host,
                        const PinnedBundles& bundles) const;
  // The second part: the recovery of both realms, one after the other. `done(true)` when a
  // stored certificate makes the chain valid.
  void recover(ServerTrust trust, std::string host, PinnedBundles bundles,
               std::function<void(bool)> done) const;

  // One evaluation against the anchors now pinned, with its error line.
  bool serverTrustIsValid(const ServerTrust& trust, const std::string& host,
                          const PinnedBundles& bundles) const;

  // The certificate files of both bundles (none of them while a staging host invalidates them)
  // and the two recovery files, never the verification certificate.
  std::set<std::string> pinnedCertificatePaths(const PinnedBundles& bundles) const;
  std::vector<Bytes> pinnedCertificates(const PinnedBundles& bundles) const;
  // For every pinned file that holds a certificate: its path and its subject's name.
  std::vector<std::pair<std::string, std::string>> certificateSummaries(
      const PinnedBundles& bundles) const;

  // The signature check of a downloaded certificate with the bundle's verification certificate.
  bool recoveryCertificateVerified(const ResourceBundle& bundle, const Bytes& certificate,
                                   const Bytes& signature) const;
  // Replaces the target file as a whole, owner-only.
  bool storeCertificateDataOnDisk(const Bytes& certificate,
                                  const std::optional<std::filesystem::path>& target) const;

  // The first path that names the verification certificate.
  static std::optional<std::string> verificationKeyPath(const std::set<std::string>& paths);

 private:
  void fetchRecoveryCertificate(const RecoveryRealm& realm, const ResourceBundle& bundle,
                                std::function<void(bool)> done) const;
  bool bakedInCertsInvalidated() const;
  bool isStaging() const;
  std::shared_ptr<NetworkURLSession> downloads() const;

  std::atomic<bool> certPinningEnabled_{true};
  std::atomic<bool> invalidateBakedInCerts_{false};
  std::atomic<bool> autoRecoveryEnabled_{true};
  mutable std::mutex mutex_;
  mutable PinningEnvironment environment_;  // its session is made on first use
};

// The trust evaluator of the library's sessions: pinning with the library's resource bundle and
// the host's folder of certificates, both looked up again at every evaluation.
class SessionDelegate final : public TrustEvaluator {
 public:
  using BundleSource = std::function<PinnedBundles()>;

  explicit SessionDelegate(BundleSource bundles,
                           CertPinningHandler& handler = CertPinningHandler::shared())
      : bundles_(std::move(bundles)), handler_(handler) {}
  // Fixed folders.
  explicit SessionDelegate(PinnedBundles bundles,
                           CertPinningHandler& handler = CertPinningHandler::shared())
      : SessionDelegate([bundles = std::move(bundles)] { return bundles; }, handler) {}
  explicit SessionDelegate(ResourceBundle bundle,
                           CertPinningHandler& handler = CertPinningHandler::shared())
      : SessionDelegate(PinnedBundles(std::move(bundle)), handler) {}

  PinnedBundles bundles() const { return bundles_(); }

  TrustScreening screen(const ServerTrust& trust, const std::string& host) override;
  void recover(ServerTrust trust, std::string host, std::function<void(bool)> done) override;

 private:
  BundleSource bundles_;
  CertPinningHandler& handler_;
};

}  // namespace halvoran::net
