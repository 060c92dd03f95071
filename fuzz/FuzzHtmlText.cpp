// HTML to plain text, as messages are shown.
#include <libxml/parser.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "model/helpers/HtmlText.h"
#include "net/Utf8.h"

// The reader never fetches anything: any external load is a finding.
void halvoran::fuzz::setUp() {
  xmlSetExternalEntityLoader([](const char*, const char*, xmlParserCtxtPtr) -> xmlParserInputPtr {
    fail("the HTML reader loaded an external resource");
  });
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace halvoran::fuzz;
  const auto html = text(data, size);
  noEscape([&] {
    const auto plain = halvoran::model::htmlToPlainText(html);
    if (!plain) return;
    // Bodies arrive in JSON texts, so they are UTF-8; the text shown from one is UTF-8 too.
    if (halvoran::net::isValidUtf8(html))
      require(halvoran::net::isValidUtf8(*plain), "plain text of UTF-8 HTML that is not UTF-8");
    require(plain->find('\0') == std::string::npos, "plain text holding a NUL");
  });
  return 0;
}
