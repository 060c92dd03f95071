#pragma once

#include <filesystem>

namespace halvoran {

// The host application's own folder of pinned certificates. The library's requests to the service's
// API and its real-time socket must lead to a pinned root: the certificate files of the library's
// resource bundle, the files directly in this folder, or a recovery certificate downloaded earlier.
// Pictures (profile and provider pictures, attachments) and documents (lab and consent PDFs) are
// not pinned: their addresses may lie on other servers, so they are fetched trusting the system's
// roots and the host name. A file counts when its name ends in ".cer", ".crt" or ".der" (either
// case) and it holds one DER-encoded X.509 certificate; other files are skipped. The folder is read
// again at every new connection, so a change to it takes effect at the next one. An empty path sets
// no folder. Call it from any thread, before or after configuration.
void setHostCertificateDirectory(const std::filesystem::path& directory);

}  // namespace halvoran
