#include "platform/ui/pdf/PDFDocument.h"

// The reader's newer interface only: std::shared_ptr where it once had a holder of its own.
#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif

#include <algorithm>
#include <exception>
#include <optional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFLogger.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <span>
#include <string_view>

#include "platform/foundation/AtomicFile.h"

namespace halvoran::ui {
namespace pdf_document_detail {

bool hasHeader(const std::vector<std::uint8_t>& bytes) {
  constexpr std::string_view kHeader = "%PDF-";
  const auto window = std::min(bytes.size(), PDFDocument::kHeaderWindow);
  const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(window);
  return std::search(bytes.begin(), end, kHeader.begin(), kHeader.end()) != end;
}

// The pages of the document in `bytes`, or nothing when it does not open. Nothing of the reader's
// own is written anywhere, and none of its exceptions leaves here.
std::optional<std::size_t> countPages(const std::vector<std::uint8_t>& bytes) {
  try {
    auto logger = QPDFLogger::create();
    logger->setWarn(logger->discard());
    logger->setError(logger->discard());
    logger->setInfo(logger->discard());
    QPDF pdf;
    pdf.setLogger(logger);
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("document", reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return QPDFPageDocumentHelper(pdf).getAllPages().size();
  } catch (const std::exception&) {
    return std::nullopt;
  }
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
