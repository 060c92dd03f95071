/*
 * Passes the host's certificate directory straight on to the core's live services.
 */
#include <halvoran/HalvoranCertificates.h>

#include "core/di/LiveServices.h"

namespace halvoran {

void setHostCertificateDirectory(const std::filesystem::path& directory) {
  core::setHostCertificateDirectory(directory);
}

}  // namespace halvoran
