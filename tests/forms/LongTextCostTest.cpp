#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "forms/components/TextInputStackView.h"
#include "forms/fields/ActionMessageSignatureFieldView.h"
#include "forms/model/EmailPattern.h"
#include "forms/model/FormTextScan.h"
#include "forms/page/FormMarkdown.h"
#include "platform/ui/view/Label.h"
#include "support/Growth.h"
#include "support/Layers.h"

namespace halvoran::forms {
namespace long_text_cost_test {

const MarkdownStyle kStyle{17, ui::Color(0.2, 0.2, 0.2)};

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

std::string alternatingEmphasis(std::size_t size) {
  return repeated("*a* b ", size / 6);
}

// Measures each text as a page measures its Markdown label: rendered once, laid out in a width.
std::function<void(const std::string&)> measuringItsLabel() {
  auto labels = std::make_shared<std::map<std::string, std::shared_ptr<ui::Label>>>();
  return [labels](const std::string& text) {
    auto& label = (*labels)[text];
    if (!label) {
      label = std::make_shared<ui::Label>();
      label->setAttributedText(renderMarkdown(text, kStyle));
      label->setNumberOfLines(0);
    }
    (void)label->sizeThatFits({320, 0});
  };
}

class LongTextCost : public halvoran::test_support::CostCheck {};

// Texts from the service or the patient are read on the main thread: eight times the text may
// cost about eight times the time, never its square (64 times). The limit leaves room for a busy
// machine, whose caches make the larger text's work dearer by the byte.
TEST_F(LongTextCost, GrowsLinearlyWithTheText) {
  struct Case {
    const char* name;
    std::function<std::string(std::size_t)> text;
    std::size_t size;
    std::function<void(const std::string&)> work;
  } const cases[] = {
      {"Markdown of alternating emphasis", alternatingEmphasis, 6000,
       [](const auto& t) { (void)renderMarkdown(t, kStyle); }},
      {"measuring Markdown of alternating emphasis", alternatingEmphasis, 3000,
       measuringItsLabel()},
      {"Markdown of strong and linked words",
       [](auto n) { return repeated("**a** [b](https://x.org) ", n / 25); }, 6000,
       [](const auto& t) { (void)renderMarkdown(t, kStyle); }},
      {"a subtext of opening parentheses", [](auto n) { return std::string(n, '('); }, 4000,
       [](const auto& t) { (void)signatureScreenTitle(t); }},
      {"an inner run of blanks", [](auto n) { return "a" + std::string(n, ' ') + "b"; }, 4000,
       [](const auto& t) { (void)withoutTrailingWhiteSpace(t); }},
      {"a trailing run of blanks", [](auto n) { return "a" + std::string(n, ' '); }, 16000,
       [](const auto& t) { (void)withoutTrailingWhiteSpace(t); }},
      {"a long e-mail local part", [](auto n) { return std::string(n, 'a') + "@example.org!"; },
       4000, [](const auto& t) { (void)matchesEmailPattern(t); }},
      {"an e-mail domain of many dots", [](auto n) { return "a@" + repeated("a.", n / 2) + "!"; },
       4000, [](const auto& t) { (void)matchesEmailPattern(t); }},
  };
  constexpr double kLimit = 16;
  for (const auto& c : cases) {
    const double ratio =
        halvoran::test_support::costRatio(c.work, c.text(c.size), c.text(8 * c.size), kLimit);
    EXPECT_LT(ratio, kLimit) << c.name;
  }
}

// A styled text is held at about the size of its text, however many runs it has: each run costs a
// range, and the runs share their attributes.
TEST(LongTextSize, RenderedMarkdownIsHeldAtAboutTheSizeOfItsText) {
  constexpr std::size_t kText = 96 * 1024;
  constexpr std::size_t kLimit = 3 << 20;
  const std::string text = alternatingEmphasis(kText);
  const std::size_t before = halvoran::test_support::heapBytesInUse();
  const auto shown = renderMarkdown(text, kStyle);
  const std::size_t held = halvoran::test_support::heapBytesInUse() - before;
  EXPECT_EQ(shown.runs().size(), kText / 6 * 2);
  EXPECT_LT(held, kLimit) << held << " bytes held for " << kText << " bytes of Markdown";
}

}  // namespace long_text_cost_test
}  // namespace halvoran::forms
