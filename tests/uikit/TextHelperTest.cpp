/*
 * Tests the UI text helpers inside a simulated UI environment. The accessibility and
 * large-content-size checks are driven by the main screen's trait collection and the device
 * orientation. pairs joins texts into one attributed string whose runs are measured in UTF-16
 * units. HTML becomes attributed text with bold, italic and links, and its plain text must match
 * model::htmlToPlainText. The layout helpers are checked by reading back the constraints they
 * install. viewWith changes shared screen state, so its setting lasts until the next change. The
 * integration test starts a local HTTP peer through Python and afterwards asks it for a count that
 * must still be zero.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/helpers/HtmlText.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/values/Utf16.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/VisualEffectView.h"
#include "support/Layers.h"
#include "support/core/TemporaryDirectory.h"
#include "support/net/PythonPeer.h"
#include "support/net/TlsPeer.h"
#include "support/ui/UiDriver.h"
#include "uikit/helpers/AttributedText.h"
#include "uikit/helpers/TextSize.h"
#include "uikit/helpers/ViewHelpers.h"

namespace halvoran::uikit {
namespace {

using ui::ContentSizeCategory;
using ui::DeviceOrientation;

// Every TEST_F holds a UiEnvironment for its whole run; it supplies the screen and device that the
// tests change.
class TextHelperTest : public ::testing::Test {
 protected:
  ui::test_support::UiEnvironment ui;
};

// The category is set on the shared main screen, not on the returned view. It therefore applies to
// any view until a later call changes it, and the other traits read here, such as the idiom, are
// kept.
std::shared_ptr<ui::View> viewWith(ContentSizeCategory category) {
  auto traits = ui::Screen::main().traitCollection();
  traits.preferredContentSizeCategory = category;
  ui::Screen::main().setTraitCollection(traits);
  return std::make_shared<ui::View>();
}

TEST_F(TextHelperTest, OnlyTheFiveAccessibilitySizesCount) {
  // Walks every category by index. The expectation relies on the enum order placing all
  // accessibility sizes at or after accessibilityMedium.
  for (std::size_t i = 0; i < ui::contentSizeCategoryCount; ++i) {
    const auto category = static_cast<ContentSizeCategory>(i);
    const auto view = viewWith(category);
    EXPECT_EQ(isAccessibilityCategory(*view), category >= ContentSizeCategory::accessibilityMedium)
        << ui::name(category);
  }
}

TEST_F(TextHelperTest, LargeContentSizeNeedsAPhoneAnAccessibilitySizeAndAnUprightDevice) {
  // One standard size and two accessibility sizes, crossed with both idioms and all seven
  // orientations, form the full truth table.
  const std::array categories = {ContentSizeCategory::extraExtraExtraLarge,
                                 ContentSizeCategory::accessibilityMedium,
                                 ContentSizeCategory::accessibilityExtraExtraExtraLarge};
  const std::array orientations = {DeviceOrientation::unknown,
                                   DeviceOrientation::portrait,
                                   DeviceOrientation::portraitUpsideDown,
                                   DeviceOrientation::landscapeLeft,
                                   DeviceOrientation::landscapeRight,
                                   DeviceOrientation::faceUp,
                                   DeviceOrientation::faceDown};
  for (const auto idiom : {ui::UserInterfaceIdiom::phone, ui::UserInterfaceIdiom::pad}) {
    for (const auto category : categories) {
      // The idiom is set before viewWith, which copies the current traits. Both the idiom and the
      // category therefore end up on the screen together.
      auto traits = ui::Screen::main().traitCollection();
      traits.userInterfaceIdiom = idiom;
      ui::Screen::main().setTraitCollection(traits);
      const auto view = viewWith(category);
      for (const auto orientation : orientations) {
        ui::Device::current().setOrientation(orientation);
        // Unknown and faceUp count as upright together with the two portrait orientations;
        // faceDown and both landscapes do not.
        const bool upright = orientation == DeviceOrientation::unknown ||
                             orientation == DeviceOrientation::portrait ||
                             orientation == DeviceOrientation::portraitUpsideDown ||
                             orientation == DeviceOrientation::faceUp;
        // Expected true only on a phone, at an accessibility size, in an upright orientation. The
        // standard extraExtraExtraLarge size never counts.
        const bool expected = idiom == ui::UserInterfaceIdiom::phone &&
                              category != ContentSizeCategory::extraExtraExtraLarge && upright;
        EXPECT_EQ(isLargeContentSize(*view), expected)
            << ui::name(idiom) << " " << ui::name(category) << " " << ui::name(orientation);
      }
    }
  }
}

// Two attribute sets that differ in one field each, so that runs can be compared by plain
// equality.
ui::TextAttributes bold() {
  ui::TextAttributes a;
  a.font = ui::Font::boldSystemFont(15);
  return a;
}
ui::TextAttributes red() {
  ui::TextAttributes a;
  a.foregroundColor = ui::Color(1, 0, 0);
  return a;
}

TEST_F(TextHelperTest, PairsGiveEachTextItsOwnAttributes) {
  using Run = ui::AttributedString::Run;
  struct Case {
    const char* name;
    std::vector<std::string> texts;
    std::vector<ui::TextAttributes> attrs;
    std::string text;
    std::vector<Run> runs;
  };
  // Ranges are in UTF-16 units. The emoji lies outside the basic plane and counts as two units, so
  // "a", emoji, "b" spans 4. Texts beyond the attribute list get a run with default attributes.
  // Extra attributes are ignored. No texts gives an empty string with no runs.
  const std::vector<Case> cases = {
      {"two texts",
       {"Hello ", "world"},
       {bold(), red()},
       "Hello world",
       {{{0, 6}, bold()}, {{6, 5}, red()}}},
      {"an emoji",
       {"a\U0001F600b", "cd"},
       {bold(), red()},
       "a\U0001F600bcd",
       {{{0, 4}, bold()}, {{4, 2}, red()}}},
      {"a third text",
       {"ab", "cd", "ef"},
       {bold(), red()},
       "abcdef",
       {{{0, 2}, bold()}, {{2, 2}, red()}, {{4, 2}, {}}}},
      {"a third dictionary", {"ab"}, {bold(), red(), bold()}, "ab", {{{0, 2}, bold()}}},
      {"no texts", {}, {bold()}, "", {}},
  };
  for (const auto& c : cases) {
    const auto out = pairs(c.texts, c.attrs);
    EXPECT_EQ(out.string(), c.text) << c.name;
    EXPECT_EQ(out.runs(), c.runs) << c.name;
  }
}

struct HtmlCase {
  const char* name;
  std::string html;
  // Runs as text and marks: "b" bold, "i" italic, "@url" a link.
  std::vector<std::pair<std::string, std::string>> runs;
};

// Turns a run's attributes into a short tag in the order bold, italic, link, so that expected runs
// can be written as strings. Attributes other than these three leave no trace in the tag.
std::string marks(const ui::TextAttributes& a) {
  std::string out;
  if (a.font && a.font->isBold()) out += "b";
  if (a.font && a.font->isItalic()) out += "i";
  if (a.link) out += "@" + *a.link;
  return out;
}

TEST_F(TextHelperTest, HtmlBecomesTextWithBoldItalicAndLinks) {
  // Script and style contents are dropped and entities are decoded. br and list items become
  // newlines. Neighbouring text with equal attributes is expected in one run, as "a\nb\nc\n"
  // shows. Markup other than bold, italic and links adds nothing visible to marks.
  const std::vector<HtmlCase> cases = {
      {"bold word", "Hi <b>there</b>!", {{"Hi ", ""}, {"there", "b"}, {"!", ""}}},
      {"nested", "<strong>a<em>b</em></strong><i>c</i>", {{"a", "b"}, {"b", "bi"}, {"c", "i"}}},
      {"entities", "<p>Fish &amp; chips &lt;3 &eacute;</p>", {{"Fish & chips <3 \xC3\xA9", ""}}},
      {"script", "<p>x<script>alert(1)</script><style>p{}</style>y</p>", {{"xy", ""}}},
      {"link",
       "See <a href=\"https://example.org/a\">this</a>.",
       {{"See ", ""}, {"this", "@https://example.org/a"}, {".", ""}}},
      {"breaks", "a<br>b<ul><li>c</li><li><b>d</b></li></ul>", {{"a\nb\nc\n", ""}, {"d", "b"}}},
      {"other markup", "<div><span>plain</span> <u>text</u></div>", {{"plain text", ""}}},
  };
  for (const auto& c : cases) {
    const auto out = htmlToAttributedString(c.html);
    ASSERT_TRUE(out) << c.name;
    // The attributed text must read exactly like the model's plain-text conversion of the same
    // HTML, which keeps the two converters aligned.
    EXPECT_EQ(out->string(), model::htmlToPlainText(c.html)) << c.name;
    std::vector<std::pair<std::string, std::string>> runs;
    for (const auto& run : out->runs()) {
      // Run ranges count UTF-16 units but std::string indexes bytes. Each boundary is therefore
      // turned into a UTF-8 byte offset before cutting; in the entities case the decoded letter is
      // one unit but two bytes.
      const auto bytes = *ui::utf8Offset(out->string(), run.range.location);
      const auto end = *ui::utf8Offset(out->string(), run.range.end());
      runs.emplace_back(out->string().substr(bytes, end - bytes), marks(run.attributes));
      // Every run carries a 12-point font, plain text included.
      EXPECT_EQ(run.attributes.font->pointSize(), 12) << c.name;
    }
    EXPECT_EQ(runs, c.runs) << c.name;
  }
}

TEST_F(TextHelperTest, HtmlThatIsNotUtf8GivesNothing) {
  // Each of these inputs contains malformed UTF-8, and each must give nullopt rather than partial
  // text.
  for (const std::string& html :
       {std::string("<b>caf\xE9</b>"), std::string("\xC0\xAF"), std::string("a\xED\xA0\x80")}) {
    EXPECT_EQ(htmlToAttributedString(html), std::nullopt);
  }
  // Empty input is valid and gives an empty attributed string, not nullopt.
  EXPECT_EQ(htmlToAttributedString("")->length(), 0U);
}

TEST_F(TextHelperTest, DeselectingClearsOnlyASelectedRow) {
  struct Rows : ui::TableViewDataSource {
    std::size_t numberOfRowsInSection(ui::TableView&, std::size_t) override { return 3; }
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView&, ui::IndexPath) override {
      return std::make_shared<ui::TableViewCell>();
    }
  };
  // The data source reports three rows, so the index path {0, 1} chosen below exists.
  const auto rows = std::make_shared<Rows>();
  const auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 480});
  table->setDataSource(rows);
  table->reloadData();
  // With nothing selected, deselecting must leave the table as it was.
  deselectSelectedRow(*table, false);
  EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
  table->selectRow(ui::IndexPath{0, 1}, false);
  ASSERT_EQ(table->indexPathForSelectedRow(), (ui::IndexPath{0, 1}));
  // Clears the selection in the animated case as well.
  deselectSelectedRow(*table, true);
  EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);
}

// pinToContentView must switch off autoresizing-mask translation on the view. It must also install
// four active, zero-constant constraints on the effect's contentView, each tying an edge to the
// same edge, in the order top, left, bottom, right.
TEST_F(TextHelperTest, APinnedViewFillsTheEffectViewsContentView) {
  const auto effect = std::make_shared<ui::VisualEffectView>(
      ui::VisualEffect{ui::VisualEffect::Kind::blur, "systemThinMaterialDark"});
  const auto label = std::make_shared<ui::View>();
  effect->contentView()->addSubview(label);
  pinToContentView(*effect, label);
  EXPECT_FALSE(label->translatesAutoresizingMaskIntoConstraints());
  std::vector<std::string> edges;
  for (const auto& constraint : effect->contentView()->constraints()) {
    EXPECT_TRUE(constraint->isActive());
    EXPECT_EQ(constraint->firstAttribute(), constraint->secondAttribute());
    EXPECT_EQ(constraint->constant(), 0);
    edges.emplace_back(ui::name(constraint->firstAttribute()));
  }
  EXPECT_EQ(edges, (std::vector<std::string>{"top", "left", "bottom", "right"}));
}

TEST_F(TextHelperTest, AScrollingStackIsInsetFromTheSidesAndScrollsOnlyVertically) {
  using Attribute = ui::LayoutAttribute;
  const auto root = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 600});
  const auto scroll = std::make_shared<ui::ScrollView>();
  const auto stack = std::make_shared<ui::StackView>();
  // Builds the hierarchy root, scroll, content, stack and returns the content view. Scroll fills
  // root. Content fills scroll and shares its width, which keeps it from scrolling sideways. The
  // stack is set 15 below the top and 20 in from each side.
  const auto content = layOutScrollingStack(root, scroll, stack, 15, 20);
  EXPECT_EQ(scroll->superview(), root);
  EXPECT_EQ(content->superview(), scroll);
  EXPECT_EQ(stack->superview(), content);
  // Each edge of `view` as "<the view it is tied to> <its edge> <constant>".
  const auto ties = [&](const ui::View& view, std::vector<Attribute> attributes) {
    // Only constraints whose first item is the view are counted. The second item is matched by
    // identity against the three known views, so a tie to any other view is dropped and shows up
    // as a shorter list.
    const std::vector<std::pair<std::shared_ptr<ui::View>, std::string>> names{
        {root, "root"}, {scroll, "scroll"}, {content, "content"}};
    std::vector<std::string> found;
    for (const auto attribute : attributes) {
      for (const auto& constraint : ui::test_support::constraintsOf(view, attribute)) {
        if (constraint->firstItem().get() != &view) continue;
        for (const auto& [other, name] : names) {
          if (constraint->secondItem() == other) {
            found.push_back(name + " " + std::string(ui::name(constraint->secondAttribute())) +
                            " " + std::to_string(static_cast<int>(constraint->constant())));
          }
        }
      }
    }
    return found;
  };
  const std::vector<Attribute> edges{Attribute::top, Attribute::leading, Attribute::trailing,
                                     Attribute::bottom};
  EXPECT_EQ(ties(*scroll, edges), (std::vector<std::string>{"root top 0", "root leading 0",
                                                            "root trailing 0", "root bottom 0"}));
  EXPECT_EQ(ties(*content, {Attribute::top, Attribute::leading, Attribute::trailing,
                            Attribute::bottom, Attribute::width}),
            (std::vector<std::string>{"scroll top 0", "scroll leading 0", "scroll trailing 0",
                                      "scroll bottom 0", "scroll width 0"}));
  // The trailing constant is -20 because it is added to the content's trailing edge, pulling the
  // stack 20 inward.
  EXPECT_EQ(ties(*stack, edges),
            (std::vector<std::string>{"content top 15", "content leading 20",
                                      "content trailing -20", "content bottom 0"}));
}

// The reader fetches nothing: a document pointing at a live server leaves it untouched.
TEST(TextHelperIntegrationTest, HtmlNeverFetchesWhatItPointsAt) {
  // Without Python the test fails rather than skipping, since the HTTP peer runs in it.
  ASSERT_TRUE(testing_net::pythonAvailable());
  const test_support::TemporaryDirectory files;
  const testing_net::HttpPeer peer(files.path(), std::nullopt, std::nullopt);
  const std::string base = peer.url("");
  // The document points at the server through every route a reader might fetch: an external DTD,
  // an external entity, a stylesheet, an image and an iframe.
  const std::string html = "<!DOCTYPE html SYSTEM \"" + base + "dtd\" [<!ENTITY ext SYSTEM \"" +
                           base + "entity\">]><html><head><link rel=stylesheet href=\"" + base +
                           "css\"></head><body><b>Hi</b> &ext;<img src=\"" + base +
                           "img\"><iframe src=\"" + base + "frame\"></iframe></body></html>";
  const auto out = htmlToAttributedString(html);
  ASSERT_TRUE(out);
  // The HTML reader knows no internal DTD subset: its end shows as text, as in the plain reading.
  EXPECT_NE(out->string().find("Hi"), std::string::npos);
  EXPECT_EQ(out->string(), model::htmlToPlainText(html));
  // A separate Python process reads the peer's count endpoint. That request comes after the
  // conversion, and the reply must show zero, meaning none of the URLs above were fetched.
  const std::string command = std::string(testing_net::kPython) +
                              " -c \"import urllib.request,sys; sys.stdout.write(urllib.request."
                              "urlopen(sys.argv[1]).read().decode())\" " +
                              peer.url("count");
  // With pclose as the deleter, the pipe is closed and the child process collected on every way
  // out, failed assertions included.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  std::array<char, 256> buffer{};
  // One read of at most 255 bytes, which leaves room in the zeroed buffer for the short reply.
  const std::size_t read = std::fread(buffer.data(), 1, buffer.size() - 1, pipe.get());
  EXPECT_EQ(std::string(buffer.data(), read), "{\"count\": 0}");
}

}  // namespace
}  // namespace halvoran::uikit
