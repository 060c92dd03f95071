/*
 * Builds the shared test PDFs by running a Python script through the shell, and keeps the bytes of
 * the one-page document for the rest of the test program.
 */
#include "support/records/TestDocuments.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "support/core/TemporaryDirectory.h"
#include "support/net/PythonPeer.h"

namespace halvoran::testing_records {

void makeTestDocuments(const std::filesystem::path& folder) {
  const auto script = std::string(HALVORAN_TEST_SUPPORT_DIR) + "/records/make_test_pdf.py";
  // Script and folder are each wrapped in single quotes, so a path with spaces stays one shell
  // argument.
  const auto command =
      std::string(testing_net::kPython) + " '" + script + "' '" + folder.string() + "'";
  // Any nonzero status from std::system, including a shell that could not start, becomes an
  // exception.
  if (std::system(command.c_str()) != 0) throw std::runtime_error("make_test_pdf.py failed");
}

const std::vector<std::uint8_t>& onePagePdf() {
  // The static local is built once, on the first call, and later calls return the same vector.
  static const std::vector<std::uint8_t> bytes = [] {
    const test_support::TemporaryDirectory folder;
    makeTestDocuments(folder.path());
    std::ifstream in(folder.path() / "one-page.pdf", std::ios::binary);
    // The bytes are read before the lambda returns, because the temporary folder and its files go
    // away when `folder` is destroyed.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

}  // namespace halvoran::testing_records
