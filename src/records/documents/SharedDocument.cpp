#include "records/documents/SharedDocument.h"

#include "core/storage/LibraryDirectory.h"

namespace halvoran::records {

std::optional<std::filesystem::path> sharedDocumentPath(const std::string& fileName) {
  const auto caches = core::cachesDirectory();
  if (caches.empty()) return std::nullopt;
  return caches / (fileName + "." + std::string(kPdfFileExtension));
}

}  // namespace halvoran::records
