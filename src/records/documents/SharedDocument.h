#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace halvoran::records {

// The extension of the files documents are shared as.
inline constexpr std::string_view kPdfFileExtension = "pdf";

// Where a document shared under `fileName` is written: the caches directory, then `fileName`
// with the PDF extension. Nothing when there is no caches directory, or when the name is not one
// plain file name (empty, "." or "..", or holding a "/" or a null character).
std::optional<std::filesystem::path> sharedDocumentPath(const std::string& fileName);

}  // namespace halvoran::records
