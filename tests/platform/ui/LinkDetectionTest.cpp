#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/app/Application.h"
#include "platform/ui/view/DataDetector.h"
#include "platform/ui/view/TextView.h"
#include "support/Layers.h"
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

}  // namespace
}  // namespace halvoran::ui
