#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/ui/app/Application.h"
#include "platform/ui/view/DataDetector.h"
#include "platform/ui/view/TextView.h"
#include "support/Growth.h"
#include "support/Layers.h"
#include "support/core/SmallStack.h"
#include "support/ui/LinkDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace {

const std::string kSmile = "\xF0\x9F\x99\x82";  // two UTF-16 units, four bytes

TextAttributes linkLook() {
  TextAttributes look;
  look.foregroundColor = Color(0.1, 0.2, 0.3);
  look.underlineColor = Color(0.1, 0.2, 0.3);
  look.underlineStyle = UnderlineStyle::single;
  return look;
}

std::shared_ptr<TextView> readOnlyTextView(const std::string& text) {
  auto view = std::make_shared<TextView>();
  view->setEditable(false);
  view->setDataDetectorTypes(dataDetectorPhoneNumber | dataDetectorLink | dataDetectorAddress);
  view->setLinkTextAttributes(linkLook());
  view->setText(text);
  return view;
}

// Makes the opener record each URL in `handed`; the test environment puts the default back.
void recordOpens(std::vector<std::string>& handed) {
  Application::shared().setURLOpener([&handed](const std::string& url) {
    handed.push_back(url);
    return true;
  });
}

TEST(LinkDetection, RunsCarryTheLinkAndTheLinkLookInUtf16Units) {
  struct Case {
    std::string text;
    std::vector<DetectedLink> links;
  } const cases[] = {
      {"see https://example.org/a?b=1.", {{{4, 25}, "https://example.org/a?b=1"}}},
      {"www.example.org", {{{0, 15}, "http://www.example.org"}}},
      {"mail care@example.org", {{{5, 16}, "mailto:care@example.org"}}},
      {"call +1 555 123 4567", {{{5, 15}, "tel:+15551234567"}}},
      {"plain text, 12 apples at 3 o'clock", {}},
      {kSmile + " go to https://example.org now", {{{9, 19}, "https://example.org"}}},
      {"(https://example.org/x), care@example.org or 555-123-4567",
       {{{1, 21}, "https://example.org/x"},
        {{25, 16}, "mailto:care@example.org"},
        {{45, 12}, "tel:5551234567"}}},
      {"1 Main Street, Springfield", {}},  // street addresses are not detected
      {"(see www.example.org/a_(b) or https://example.org/x).",
       {{{5, 21}, "http://www.example.org/a_(b)"}, {{30, 21}, "https://example.org/x"}}},
      {"x@y.com.z or a.b@c.d.info2",
       {{{0, 7}, "mailto:x@y.com"}, {{13, 12}, "mailto:a.b@c.d.info"}}},
      {"id1234567 or 1234567890123456789 or +(12) 34---56.7", {}},
      {"Ref 12345678: call (555) 123-4567",
       {{{4, 8}, "tel:12345678"}, {{19, 14}, "tel:5551234567"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto view = readOnlyTextView(c.text);
    EXPECT_EQ(view->detectedLinks(), c.links);
    const auto shown = view->displayedText();
    std::vector<DetectedLink> runs;
    for (const auto& run : shown.runs()) {
      if (!run.attributes.link) continue;
      runs.push_back({run.range, *run.attributes.link});
      auto look = linkLook();
      look.link = run.attributes.link;
      EXPECT_EQ(run.attributes, look);
    }
    EXPECT_EQ(runs, c.links);
  }
}

TEST(LinkDetection, FlagsChooseWhatIsFoundAndEditableTextHasNoLinks) {
  const std::string text = "https://example.org care@example.org +1 555 123 4567";
  struct Case {
    unsigned types;
    bool editable;
    std::vector<std::string> urls;
  } const cases[] = {
      {dataDetectorAll,
       false,
       {"https://example.org", "mailto:care@example.org", "tel:+15551234567"}},
      {dataDetectorLink, false, {"https://example.org", "mailto:care@example.org"}},
      {dataDetectorPhoneNumber, false, {"tel:+15551234567"}},
      {dataDetectorNone, false, {}},
      {dataDetectorAll, true, {}},
  };
  for (const auto& c : cases) {
    auto view = readOnlyTextView(text);
    view->setDataDetectorTypes(c.types);
    view->setEditable(c.editable);
    std::vector<std::string> urls;
    for (const auto& link : view->detectedLinks()) urls.push_back(link.url);
    EXPECT_EQ(urls, c.urls) << c.types << " editable " << c.editable;
  }
}

TEST(LinkDetection, TappingARunOpensExactlyItsURL) {
  test_support::UiEnvironment env;
  std::vector<std::string> handed;
  recordOpens(handed);
  const auto view = readOnlyTextView("Write to care@example.org or see https://example.org/a?b=1.");
  EXPECT_FALSE(test_support::tapLink(*view, "Write"));
  EXPECT_TRUE(test_support::tapLink(*view, "example.org/a"));
  EXPECT_TRUE(test_support::tapLink(*view, "care@"));
  view->setUserInteractionEnabled(false);
  EXPECT_FALSE(test_support::tapLink(*view, "care@"));
  const std::vector<std::string> expected{"https://example.org/a?b=1", "mailto:care@example.org"};
  EXPECT_EQ(Application::shared().openedURLs(), expected);
  EXPECT_EQ(handed, expected);
}

// Schemes are case-insensitive: a link written in capitals opens like any other.
TEST(LinkDetection, ASchemeInCapitalsOpensToo) {
  test_support::UiEnvironment env;
  std::vector<std::string> handed;
  recordOpens(handed);
  for (const std::string url :
       {"HTTPS://EXAMPLE.ORG/A", "Tel:5551234", "MAILTO:care@example.org"}) {
    EXPECT_TRUE(Application::shared().canOpenURL(url)) << url;
  }
  const auto view = readOnlyTextView("See HTTPS://EXAMPLE.ORG/A");
  EXPECT_TRUE(test_support::tapLink(*view, "EXAMPLE"));
  EXPECT_EQ(handed, std::vector<std::string>{"HTTPS://EXAMPLE.ORG/A"});
}

std::string repeated(std::string_view piece, std::size_t length) {
  std::string text;
  while (text.size() < length) text += piece;
  text.resize(length);
  return text;
}

// The shortest of five scans of `text` in CPU time, on the stack a host's thread may have.
std::chrono::duration<double> scanTime(const std::string& text) {
  std::chrono::duration<double> best{1e9};
  halvoran::test_support::onSmallStack(256 * 1024, [&] {
    for (int round = 0; round < 5; ++round) {
      const auto start = halvoran::test_support::threadCpuTime();
      const auto links = detectLinks(text, dataDetectorAll);
      best = std::min<std::chrono::duration<double>>(
          best, halvoran::test_support::threadCpuTime() - start);
      EXPECT_LE(links.size(), text.size());
    }
  });
  return best;
}

// A text with `count` links (a web address, an e-mail address and a phone number in turn, each
// with its number), a picture character first so that UTF-16 positions differ from byte positions.
std::string manyLinks(std::size_t count) {
  std::string text = kSmile;
  for (std::size_t i = 0; i < count; ++i) {
    auto n = std::to_string(i % 10000);
    n.insert(0, 4 - n.size(), '0');
    text += i % 3 == 0   ? "see https://example.org/" + n + ", "
            : i % 3 == 1 ? "write to care" + n + "@example.org or "
                         : "call 555-1" + n + "; ";
  }
  return text;
}

// Texts from the service can be long and written by anyone: a scan that slowed down faster than
// the text grows, or went deeper into the stack with it, would hang or crash the conversation.
TEST(LinkDetection, LongTextsScanInLinearTimeOnASmallStack) {
  constexpr std::size_t kLength = 100000;
  struct Case {
    const char* what;
    std::string piece;  // repeated up to the length
  } const cases[] = {
      {"letters", "a"},
      {"one web address", "https://" + repeated("a/", kLength)},
      {"prefixes", "https://www."},
      {"digits", "1"},
      {"digits and separators", "1 -"},
      {"at signs", "@"},
      {"local parts", "a.b+c@"},
      {"dotted domain", "a@" + repeated("b1.", kLength)},
      {"dots", "."},
      {"many links", manyLinks(kLength / 20)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto small = scanTime(repeated(c.piece, kLength / 8));
    const auto large = scanTime(repeated(c.piece, kLength));
    // Eight times the text: about eight times the work; a quadratic scan takes 64 times as long
    // (seconds at this length). The slack keeps a machine busy with other work from failing it.
    EXPECT_LT(large.count(), 20 * small.count() + 0.1)
        << small.count() << " s, " << large.count() << " s";
  }
}

// Ten thousand links are found once, shown and tapped without scanning the text again, each at
// its own UTF-16 range; a new text is scanned again.
TEST(LinkDetection, TenThousandLinksAreFoundOnceForDisplayAndTaps) {
  test_support::UiEnvironment env;
  std::vector<std::string> handed;
  recordOpens(handed);
  const auto text = manyLinks(10000);
  const auto view = readOnlyTextView(text);
  halvoran::test_support::onSmallStack(256 * 1024, [&] {
    const auto& links = view->detectedLinks();
    ASSERT_EQ(links.size(), 10000U);
    EXPECT_EQ(links.back().url, "https://example.org/9999");
    const auto shown = view->displayedText();
    EXPECT_EQ(shown.attributes(links.back().range.location)->link, links.back().url);
    EXPECT_EQ(shown.rangeOf("https://example.org/9999"), links.back().range);
    for (const auto* link : {&links.front(), &links[5000], &links.back()}) {
      EXPECT_TRUE(view->tapLink(link->range.location + link->range.length - 1));
    }
    EXPECT_FALSE(view->tapLink(links.back().range.end()));
  });
  EXPECT_EQ(handed, (std::vector<std::string>{"https://example.org/0000", "tel:55515000",
                                              "https://example.org/9999"}));
  EXPECT_EQ(view->linkScans(), 1U);
  view->setText("see www.example.org");
  EXPECT_EQ(view->detectedLinks().size(), 1U);
  view->displayedText();
  EXPECT_EQ(view->linkScans(), 2U);
}

// An attributed text of `count` links, each between plain words.
AttributedString linkedWords(std::size_t count) {
  AttributedString text;
  TextAttributes target;
  for (std::size_t i = 0; i < count; ++i) {
    target.link = "https://example.org/" + std::to_string(i % 4);
    text.append(AttributedString("see ", {}));
    text.append(AttributedString("this", target));
  }
  return text;
}

class LinkDetectionCost : public halvoran::test_support::CostCheck {};

// The links an attributed text carries take the link look in one pass, however many there are:
// eight times the links cost about eight times the time, not their square.
TEST_F(LinkDetectionCost, ManyLinksOfTheAttributedTextShowInLinearTime) {
  test_support::UiEnvironment env;
  const auto view = readOnlyTextView("");
  const auto show = [&](const std::string& text) {
    view->setAttributedText(linkedWords(text.size()));
    (void)view->displayedText();
  };
  constexpr double kLimit = 16;
  EXPECT_LT(halvoran::test_support::costRatio(show, std::string(250, 'x'), std::string(2000, 'x'),
                                              kLimit),
            kLimit);
}

// A link the attributed text carries shows in the link look and opens on a tap, like a detected
// one.
TEST(LinkDetection, LinksOfTheAttributedTextShowAndOpen) {
  test_support::UiEnvironment env;
  std::vector<std::string> handed;
  recordOpens(handed);
  const auto view = readOnlyTextView("");
  AttributedString text("Read " + kSmile + " more, or call 555-123-4567");
  TextAttributes target;
  target.link = "https://example.org/more";
  ASSERT_TRUE(text.addAttributes(target, {5, 7}));  // the smile (two units) and " more"
  view->setAttributedText(text);

  const auto shown = view->displayedText();
  const auto linked = shown.attributes(6);
  ASSERT_TRUE(linked);
  EXPECT_EQ(linked->link, "https://example.org/more");
  EXPECT_EQ(linked->underlineStyle, UnderlineStyle::single);
  EXPECT_FALSE(shown.attributes(4)->underlineStyle);

  EXPECT_FALSE(test_support::tapLink(*view, "Read"));
  EXPECT_TRUE(test_support::tapLink(*view, "more"));
  EXPECT_TRUE(test_support::tapLink(*view, "555"));
  view->setEditable(true);
  EXPECT_FALSE(test_support::tapLink(*view, "more"));
  EXPECT_FALSE(view->displayedText().attributes(6)->underlineStyle);
  EXPECT_EQ(handed, (std::vector<std::string>{"https://example.org/more", "tel:5551234567"}));
}

}  // namespace
}  // namespace halvoran::ui
