#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace halvoran::ui {

// A PDF document as the viewer shows it: bytes that open as a PDF with at least one page. Pages
// are counted, not drawn.
class PDFDocument {
 public:
  using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

  // How far into the bytes the "%PDF-" header may stand.
  static constexpr std::size_t kHeaderWindow = 1024;

  // A document, or null when the bytes have no "%PDF-" within their first kHeaderWindow bytes,
  // do not open as a PDF, or hold no page. The bytes are kept as given.
  static std::shared_ptr<const PDFDocument> fromData(Bytes bytes);
  static std::shared_ptr<const PDFDocument> fromData(std::vector<std::uint8_t> bytes);

  std::size_t pageCount() const { return pageCount_; }
  // The bytes the document was made from.
  const std::vector<std::uint8_t>& dataRepresentation() const { return *bytes_; }
  // Writes the bytes to `path` as a new owner-only file that replaces whatever was there (a link
  // is replaced, not followed); `error` receives the reason of a failure.
  bool write(const std::filesystem::path& path, std::string& error) const;

 private:
  PDFDocument(Bytes bytes, std::size_t pageCount)
      : bytes_(std::move(bytes)), pageCount_(pageCount) {}

  Bytes bytes_;
  std::size_t pageCount_ = 0;
};

}  // namespace halvoran::ui
