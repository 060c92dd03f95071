/*
 * Checks `PDFDocument` and `PDFView`. `fromData` gives a document only when the PDF header starts
 * within the first `kHeaderWindow` bytes and the file parses to at least one page; otherwise it
 * returns null. `dataRepresentation` returns the input bytes unchanged, leading padding included.
 * `write` puts a new regular owner-only file at the path, replacing a planted link there, and
 * reports a failure through its error string. `PDFView` just stores its document and auto-scaling
 * flag.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/pdf/PDFDocument.h"
#include "platform/ui/pdf/PDFView.h"
#include "support/Layers.h"
#include "support/core/TemporaryDirectory.h"
#include "support/records/TestDocuments.h"

namespace halvoran::ui {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Copies each char of the text into one byte.
Bytes bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// Reads the whole file in binary mode, byte for byte.
Bytes readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A PDF whose page tree holds no page.
const std::string kNoPages =
    "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
    "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n"
    "trailer\n<< /Root 1 0 R >>\n%%EOF\n";

TEST(PDFDocument, OpensPdfBytesWithPagesAndRefusesEverythingElse) {
  const auto& pdf = testing_records::onePagePdf();
  // `late` puts exactly `kHeaderWindow` spaces before the PDF, so its header starts at offset
  // `kHeaderWindow` and must be refused. `early` puts only 16 spaces first, well inside the
  // window.
  auto late = Bytes(PDFDocument::kHeaderWindow, ' ');
  late.insert(late.end(), pdf.begin(), pdf.end());
  auto early = Bytes(16, ' ');
  early.insert(early.end(), pdf.begin(), pdf.end());
  struct Case {
    const char* name;
    Bytes bytes;
    bool opens;
  } const cases[] = {
      {"the test document", pdf, true},
      {"its header a little way in", early, true},
      {"an HTML page", bytesOf("<html><body>Not Found</body></html>"), false},
      {"no bytes", {}, false},
      {"a header and nothing readable", bytesOf("%PDF-1.4\n\x01\x02 garbage obj << /"), false},
      {"a bare header", bytesOf("%PDF-1.4"), false},
      {"the header past the first 1,024 bytes", late, false},
      {"no page", bytesOf(kNoPages), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto document = PDFDocument::fromData(c.bytes);
    // A document must exist exactly for the cases marked as opening.
    ASSERT_EQ(document != nullptr, c.opens);
    if (document) {
      EXPECT_EQ(document->pageCount(), 1U);
      // The bytes come back as given; for `early` that includes its 16 leading spaces.
      EXPECT_EQ(document->dataRepresentation(), c.bytes);
    }
  }
}

// The written file is a new owner-only file with the document's bytes; a link planted at the
// path is replaced, its target left as it was.
TEST(PDFDocument, WritesAnOwnerOnlyFileReplacingALinkWithoutFollowingIt) {
  const halvoran::test_support::TemporaryDirectory folder;
  const auto document = PDFDocument::fromData(testing_records::onePagePdf());
  ASSERT_NE(document, nullptr);
  const auto target = folder.path() / "target.txt";
  // The target gets known contents, then the symlink is placed at the output path pointing to it.
  std::ofstream(target) << "keep";
  const auto file = folder.path() / "shared" / "report.pdf";
  fs::create_directories(file.parent_path());
  fs::create_symlink(target, file);
  std::string error;
  ASSERT_TRUE(document->write(file, error)) << error;
  // After writing, the path holds a regular file, not the link, and the link's target still reads
  // "keep".
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(readFile(file), testing_records::onePagePdf());
  EXPECT_EQ(readFile(target), bytesOf("keep"));
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // Masking with 0777 keeps only the permission bits, which must be 0600, owner read and write.
  EXPECT_EQ(info.st_mode & 0777, 0600U);
  // A path under a regular file can't be created, so `write` must return false and fill `error`.
  EXPECT_FALSE(document->write(target / "under-a-file.pdf", error));
  EXPECT_FALSE(error.empty());
}

TEST(PDFView, KeepsItsDocumentAndScaling) {
  PDFView view;
  // A new view has no document and auto-scaling off.
  EXPECT_EQ(view.document(), nullptr);
  EXPECT_FALSE(view.autoScales());
  const auto document = PDFDocument::fromData(testing_records::onePagePdf());
  view.setDocument(document);
  view.setAutoScales(true);
  EXPECT_EQ(view.document(), document);
  EXPECT_TRUE(view.autoScales());
}

}  // namespace
}  // namespace halvoran::ui
