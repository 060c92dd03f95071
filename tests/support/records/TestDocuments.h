#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/Layers.h"

namespace halvoran::testing_records {

// Writes the test documents into `folder` with make_test_pdf.py: "one-page.pdf" and an empty
// "empty.pdf".
void makeTestDocuments(const std::filesystem::path& folder);

// The bytes of "one-page.pdf" (made once per test program).
const std::vector<std::uint8_t>& onePagePdf();

}  // namespace halvoran::testing_records
