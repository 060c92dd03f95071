#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halvoran::net {
class CertPinningHandler;
}  // namespace halvoran::net

namespace halvoran::shell {

// What the SDK list reads when the library's resource bundle cannot be found.
inline constexpr std::string_view kResourceBundleNotFound = "Resource bundle not found.";

// For each (path, subject summary) pair in order: the summary, " @ ", the path and two line feeds.
// Empty for no pairs.
std::string certificateListText(const std::vector<std::pair<std::string, std::string>>& summaries);

// The pinned certificates `handler` finds in the host application's folder of certificates (the
// one pinning reads), as list text. Read afresh at every call.
std::string mainBundleCertificateList(const net::CertPinningHandler& handler);
// The same for the library's resource bundle; without that bundle, `kResourceBundleNotFound` and
// one error line that names the bundle.
std::string sdkBundleCertificateList(const net::CertPinningHandler& handler);

}  // namespace halvoran::shell
