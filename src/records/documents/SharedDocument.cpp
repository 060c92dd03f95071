#include "records/documents/SharedDocument.h"

#include "core/storage/LibraryDirectory.h"

namespace halvoran::records {

std::optional<std::filesystem::path> sharedDocumentPath(const std::string& fileName) {
  // A name is one file of the caches directory: a separator or a parent step would reach past it.
  if (fileName.empty() || fileName == "." || fileName == ".." ||
      fileName.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
    return std::nullopt;
  }
  const auto caches = core::cachesDirectory();
  if (caches.empty()) return std::nullopt;
  return caches / (fileName + "." + std::string(kPdfFileExtension));
}

}  // namespace halvoran::records
