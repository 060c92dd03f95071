#include "platform/ui/pdf/PDFDocument.h"

#include <qpdf/qpdf-c.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "platform/foundation/AtomicFile.h"

namespace halvoran::ui {
namespace pdf_document_detail {

bool hasHeader(const std::vector<std::uint8_t>& bytes) {
  constexpr std::string_view kHeader = "%PDF-";
  const auto window = std::min(bytes.size(), PDFDocument::kHeaderWindow);
  const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(window);
  return std::search(bytes.begin(), end, kHeader.begin(), kHeader.end()) != end;
}

// The reader's C interface, which keeps its exceptions to itself.
struct QpdfCleanup {
  void operator()(qpdf_data data) const { qpdf_cleanup(&data); }
};
using QpdfHandle = std::unique_ptr<std::remove_pointer_t<qpdf_data>, QpdfCleanup>;

// Whether the last call failed; the failure is taken, so the reader does not report it itself.
bool takeFailure(qpdf_data pdf) {
  if (qpdf_has_error(pdf) == QPDF_FALSE) return false;
  qpdf_get_error(pdf);
  return true;
}

// The pages of the document in `bytes`, or nothing when it does not open. The reader writes
// nothing of its own anywhere.
std::optional<std::size_t> countPages(const std::vector<std::uint8_t>& bytes) {
  const QpdfHandle pdf(qpdf_init());
  if (!pdf) return std::nullopt;
  qpdf_silence_errors(pdf.get());
  qpdf_set_suppress_warnings(pdf.get(), QPDF_TRUE);
  const auto read = qpdf_read_memory(
      pdf.get(), "document", reinterpret_cast<const char*>(bytes.data()), bytes.size(), nullptr);
  if ((read & QPDF_ERRORS) != 0 || takeFailure(pdf.get())) {
    takeFailure(pdf.get());
    return std::nullopt;
  }
  const int pages = qpdf_get_num_pages(pdf.get());
  if (takeFailure(pdf.get()) || pages < 0) return std::nullopt;
  return static_cast<std::size_t>(pages);
}

}  // namespace pdf_document_detail

std::shared_ptr<const PDFDocument> PDFDocument::fromData(Bytes bytes) {
  if (!bytes || !pdf_document_detail::hasHeader(*bytes)) return nullptr;
  const auto pages = pdf_document_detail::countPages(*bytes);
  if (!pages || *pages == 0) return nullptr;
  return std::shared_ptr<const PDFDocument>(new PDFDocument(std::move(bytes), *pages));
}

std::shared_ptr<const PDFDocument> PDFDocument::fromData(std::vector<std::uint8_t> bytes) {
  return fromData(std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
}

bool PDFDocument::write(const std::filesystem::path& path, std::string& error) const {
  return platform::writeFileAtomically(path, std::span(*bytes_), error);
}

}  // namespace halvoran::ui
