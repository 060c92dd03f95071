// A form page's Markdown, as the service sends it, drawn as styled text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "forms/page/FormMarkdown.h"
#include "net/Utf8.h"

// Renders the input as a form page's Markdown with a fixed style and checks the result. The styled
// runs must cover the text end to end in order, no kept link may be a script or local file
// address, and UTF-8 input must give UTF-8 text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace halvoran::fuzz;
  const auto markdown = text(data, size);
  noEscape([&] {
    const halvoran::forms::MarkdownStyle style{17, halvoran::ui::Color(0.2, 0.2, 0.2)};
    const auto styled = halvoran::forms::renderMarkdown(markdown, style);
    std::size_t covered = 0;
    for (const auto& run : styled.runs()) {
      // Each run must start exactly where the one before ended, so the first starts at zero.
      require(run.range.location == covered, "styled runs with a gap or an overlap");
      covered = run.range.end();
      if (const auto& link = run.attributes.link) {
        const std::string_view address(*link);
        require(address.substr(0, 11) != "javascript:" && address.substr(0, 5) != "file:",
                "a script or local file kept as a link");
      }
    }
    // With no runs, covered stays zero, so only an empty text passes.
    require(covered == styled.length(), "styled runs that do not cover the text");
    if (halvoran::net::isValidUtf8(markdown))
      require(halvoran::net::isValidUtf8(styled.string()),
              "styled text of UTF-8 that is not UTF-8");
  });
  return 0;
}
