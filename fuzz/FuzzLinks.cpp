// Link detection over message texts: any text, of any length.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/ui/values/Utf16.h"
#include "platform/ui/view/DataDetector.h"

namespace {

using halvoran::ui::DetectedLink;

// The scan is linear: a budget of time per byte, generous enough for a loaded machine and an
// unoptimised build, and far below what a scan that grows with the square of the length takes.
constexpr double kBaseSeconds = 0.25;
constexpr double kSecondsPerByte = 4e-6;

// Byte offsets of rising UTF-16 positions, found in one walk over the text.
class Utf16Walk {
 public:
  explicit Utf16Walk(std::string_view text) : text_(text) {}
  std::size_t byteAt(std::size_t units) {
    while (units_ < units && pos_ < text_.size())
      units_ += halvoran::ui::utf16Length(halvoran::ui::decodeUtf8(text_, pos_));
    halvoran::fuzz::require(units_ == units, "a link boundary inside a character");
    return pos_;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t units_ = 0;
};

// The address a link opens is made from the text it covers.
void checkURL(const DetectedLink& link, std::string_view shown) {
  using halvoran::fuzz::require;
  const std::string text(shown);
  if (link.url.starts_with("tel:")) {
    require(link.url.size() >= 4 + 7 && link.url.size() <= 4 + 16, "a phone number's length");
    return;
  }
  require(link.url == text || link.url == "http://" + text || link.url == "mailto:" + text,
          "a link that opens something other than its text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace halvoran::fuzz;
  const auto text = halvoran::fuzz::text(data, size);
  noEscape([&] {
    const auto start = std::chrono::steady_clock::now();
    const auto links = halvoran::ui::detectLinks(text, halvoran::ui::dataDetectorAll);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    require(took.count() < kBaseSeconds + kSecondsPerByte * static_cast<double>(size),
            "link detection slower than linear");
    Utf16Walk walk(text);
    std::size_t taken = 0;
    for (const auto& link : links) {
      require(link.range.length > 0 && link.range.location >= taken, "links overlap or are empty");
      const auto begin = walk.byteAt(link.range.location);
      const auto end = walk.byteAt(link.range.end());
      checkURL(link, text.substr(begin, end - begin));
      taken = link.range.end();
    }
  });
  return 0;
}
