/*
 * Turns the certificate summaries a `CertPinningHandler` finds into list text. It reads either the
 * host application's certificate folder or the library's resource bundle.
 */
#include "shell/debug/CertificateList.h"

#include "core/di/LiveServices.h"
#include "logging/Logger.h"
#include "net/CertPinningHandler.h"
#include "platform/foundation/ResourceBundle.h"

namespace halvoran::shell {

std::string certificateListText(const std::vector<std::pair<std::string, std::string>>& summaries) {
  std::string text;
  // Example: the pair ("a.cer", "CN=x") gives "CN=x @ a.cer\n\n".
  for (const auto& [path, summary] : summaries) text += summary + " @ " + path + "\n\n";
  return text;
}

std::string mainBundleCertificateList(const net::CertPinningHandler& handler) {
  const net::PinnedBundles host({}, net::ResourceBundle{core::hostCertificateDirectory()});
  return certificateListText(handler.certificateSummaries(host));
}

std::string sdkBundleCertificateList(const net::CertPinningHandler& handler) {
  const auto bundle = platform::ResourceBundle::sdk();
  // Without the library bundle, one error is logged under `certPinning` and the fixed not-found
  // text is returned instead of a list.
  if (!bundle) {
    logging::Logger::log(
        [] {
          // The message is built inside a callable handed to the logger, and it names the bundle
          // by its identifier.
          return "Resource bundle " + std::string(platform::ResourceBundle::kIdentifier) +
                 " not found: its pinned certificates cannot be listed.";
        },
        logging::LogType::error, logging::LogCategory::certPinning, "updateUI()");
    return std::string(kResourceBundleNotFound);
  }
  const net::PinnedBundles sdk(net::ResourceBundle{bundle->root()});
  return certificateListText(handler.certificateSummaries(sdk));
}

}  // namespace halvoran::shell
