// The PDF reader: the input is a downloaded document, or anything a server sent in its place.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "platform/ui/pdf/PDFDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace halvoran::fuzz;
  noEscape([&] {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto document = halvoran::ui::PDFDocument::fromData(bytes);
    if (!document) return;
    require(document->pageCount() > 0, "a document without a page was opened");
    require(document->dataRepresentation() == bytes,
            "a document whose bytes differ from its input");
  });
  return 0;
}
