#pragma once

#include <filesystem>

namespace halvoran {

// The host application's own folder of pinned certificates.
//
// Pinned: the requests to the service's API and its real-time socket. Their server's chain must
// lead to a certificate file of the library's resource bundle, to a file directly in this folder,
// or to a recovery certificate downloaded earlier (never to the certificate that verifies recovery
// certificates), and be valid for the host name; when it leads to none of them, the recovery
// certificates are downloaded again and the chain is judged once more. Not pinned, fetched over
// https trusting the system's roots and the host name: pictures (profile and provider pictures,
// attachments) and documents (lab and consent PDFs), whose addresses may lie on other servers, and
// the recovery certificates and their signatures, a certificate being kept only when its signature
// verifies with the library's verification certificate. A staging build of the host may change
// these rules from the debug screen.
//
// A file of this folder counts when its name ends in ".cer", ".crt" or ".der" (either case) and it
// holds one DER-encoded X.509 certificate; other files are skipped. The folder is read again at
// every new connection, so a change to it takes effect at the next one. An empty path sets no
// folder. Call it from any thread, before or after configuration.
void setHostCertificateDirectory(const std::filesystem::path& directory);

}  // namespace halvoran
