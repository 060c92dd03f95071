/*
 * Checks how Color values resolve and compare. A dynamic colour is resolved against a leaf view's
 * traits, where dark can come from the window style, the owning controller's override or the
 * view's own override. Hex text parses and prints as exactly six digits, and hue, saturation and
 * brightness round-trip. Dynamic colours compare by provider, and a layer colour is fixed to the
 * traits current when it was taken. A UiEnvironment per test keeps the global style set through
 * test_support local to it.
 */
#include <gtest/gtest.h>

#include "platform/ui/values/Color.h"
#include "platform/ui/view/View.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace {

using test_support::UiEnvironment;

// These print as "#FF0000" and "#0000FF", the strings the case table expects.
const Color kLight(1, 0, 0);
const Color kDark(0, 0, 1);

// A stand-in for the controller that owns a root view: only its appearance override matters.
class FakeController final : public TraitEnvironment {
 public:
  TraitCollection traitCollection() const override { return {}; }

 protected:
  void overrideUserInterfaceStyleDidChange() override {}
};

enum class Source { window, controller, view, unspecified };
enum class Provider { lightOnly, lightAndDark };

struct ColorCase {
  Source source;
  Provider provider;
  const char* expected;
};

TEST(Color, DynamicColourResolvesUnderTheViewsEffectiveTraits) {
  // In each case at most one source makes the leaf dark. A light-only provider gives red whatever
  // the style. Under the unspecified style even the two-colour provider gives red, because the
  // closure checks for dark exactly.
  const ColorCase cases[] = {
      {Source::window, Provider::lightOnly, "#FF0000"},
      {Source::window, Provider::lightAndDark, "#0000FF"},
      {Source::controller, Provider::lightOnly, "#FF0000"},
      {Source::controller, Provider::lightAndDark, "#0000FF"},
      {Source::view, Provider::lightOnly, "#FF0000"},
      {Source::view, Provider::lightAndDark, "#0000FF"},
      {Source::unspecified, Provider::lightOnly, "#FF0000"},
      {Source::unspecified, Provider::lightAndDark, "#FF0000"},
  };
  for (const auto& c : cases) {
    const UiEnvironment env;
    const auto window = Window::make();
    const auto root = std::make_shared<View>();
    const auto leaf = std::make_shared<View>();
    const auto controller = std::make_shared<FakeController>();
    root->setOwningController(controller);
    window->addSubview(root);
    root->addSubview(leaf);
    // Every case except unspecified starts light, so the lines below are the only ones that can
    // make the leaf dark.
    test_support::setStyle(c.source == Source::unspecified ? UserInterfaceStyle::unspecified
                                                           : UserInterfaceStyle::light);
    // For the window case, the global style is set to dark after it was set light.
    if (c.source == Source::window) test_support::setStyle(UserInterfaceStyle::dark);
    if (c.source == Source::controller) {
      controller->setOverrideUserInterfaceStyle(UserInterfaceStyle::dark);
    }
    if (c.source == Source::view) leaf->setOverrideUserInterfaceStyle(UserInterfaceStyle::dark);

    // The closure captures the loop's case by reference. resolve runs it within the same pass, so
    // the reference is still valid.
    const Color color = Color::dynamic([&](const TraitCollection& t) {
      const bool dark = t.userInterfaceStyle == UserInterfaceStyle::dark;
      return dark && c.provider == Provider::lightAndDark ? kDark : kLight;
    });
    // The source and provider are streamed as numbers so a failure names its case.
    EXPECT_EQ(color.resolve(leaf->traitCollection()).hexString(), c.expected)
        << static_cast<int>(c.source) << "/" << static_cast<int>(c.provider);
  }
}

TEST(Color, HexTextParsesSixDigitsOnly) {
  // A lowercase digit is accepted and printed back in uppercase. One leading '#' is optional, but
  // two are rejected. Five or seven digits, non-hex letters and empty text all give nullopt.
  struct Case {
    const char* text;
    std::optional<std::string> hex;
  } const cases[] = {
      {"#F2fBEA", "#F2FBEA"},   {"F2FBEA", "#F2FBEA"},      {"#000000", "#000000"},
      {"#12345", std::nullopt}, {"#1234567", std::nullopt}, {"GGGGGG", std::nullopt},
      {"", std::nullopt},       {"##123456", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto color = Color::fromHex(c.text);
    ASSERT_EQ(color.has_value(), c.hex.has_value()) << c.text;
    if (color) {
      EXPECT_EQ(color->hexString(), *c.hex) << c.text;
    }
  }
}

TEST(Color, HueRoundTripAndUnclampedBrightness) {
  // The value is dereferenced without a check because "#336699" is one of the accepted six-digit
  // forms.
  const Color base = *Color::fromHex("#336699");
  const auto hsb = base.getHue();
  ASSERT_TRUE(hsb);
  EXPECT_EQ(Color::hsba(hsb->hue, hsb->saturation, hsb->brightness, hsb->alpha).hexString(),
            "#336699");
  // Brightness 0.9 × 1.3 asks for 1.17: the components go past 1 and paint as full.
  const Color bright = Color::hsba(0, 0, 0.9 * 1.3, 1);
  EXPECT_NEAR(bright.cgColor().red, 1.17, 1e-9);
  EXPECT_EQ(bright.hexString(), "#FFFFFF");
  // A NaN component makes getHue return an empty optional.
  EXPECT_FALSE(Color(NAN, 0, 0).getHue());
}

TEST(Color, GettingHueOfADynamicColourUsesTheCurrentTraits) {
  const UiEnvironment env;
  const Color c = Color::dynamic([](const TraitCollection& t) {
    return t.userInterfaceStyle == UserInterfaceStyle::dark ? Color(0, 0, 1) : Color(1, 0, 0);
  });
  const TraitCollection dark = TraitCollection{}.withStyle(UserInterfaceStyle::dark);
  // ScopedCurrent makes the dark traits current for the rest of the test. getHue and cgColor take
  // no traits, so they resolve to blue, and pure blue's hue is 240/360 = 2/3.
  const TraitCollection::ScopedCurrent current(dark);
  EXPECT_NEAR(c.getHue()->hue, 2.0 / 3.0, 1e-9);
  EXPECT_EQ(c.cgColor().hexString(), "#0000FF");
}

TEST(Color, AlphaOfADynamicColourKeepsFollowingTraits) {
  // Fading a dynamic colour keeps it dynamic. Each resolve applies the 0.5 alpha to what label
  // gives under those traits: white in dark and black in light.
  const Color faded = Color::label().withAlphaComponent(0.5);
  EXPECT_TRUE(faded.isDynamic());
  const auto dark = faded.resolve(TraitCollection{}.withStyle(UserInterfaceStyle::dark));
  const auto light = faded.resolve(TraitCollection{}.withStyle(UserInterfaceStyle::light));
  EXPECT_EQ(dark, (ResolvedColor{1, 1, 1, 0.5}));
  EXPECT_EQ(light, (ResolvedColor{0, 0, 0, 0.5}));
  // An empty trait collection resolves systemBackground to white.
  EXPECT_EQ(Color::systemBackground().resolve({}).hexString(), "#FFFFFF");
}

TEST(Color, EqualityIsByValueForFixedAndByProviderForDynamic) {
  EXPECT_EQ(Color(0.2, 0.4, 0.6), Color(0.2, 0.4, 0.6));
  EXPECT_NE(Color(0.2, 0.4, 0.6), Color(0.2, 0.4, 0.6, 0.5));
  // A copy shares its provider and compares equal. Two separate label() calls do not compare
  // equal.
  const Color dyn = Color::label();
  const Color copy = dyn;
  EXPECT_EQ(dyn, copy);
  EXPECT_NE(Color::label(), Color::label());
  // white(0.8, 1) is a grey with all three components at 0.8 and alpha 1, equal to the
  // three-argument constructor.
  EXPECT_EQ(Color::white(0.8, 1), Color(0.8, 0.8, 0.8));
}

TEST(Color, LayerColourIsASnapshotOfTheTraitsCurrentWhenTaken) {
  const UiEnvironment env;
  auto view = std::make_shared<View>();
  test_support::setStyle(UserInterfaceStyle::dark);
  // cgColor resolves under the dark style and gives white. The layer keeps that resolved value, so
  // switching to light afterwards still reads "#FFFFFF".
  view->layer().borderColor = Color::label().cgColor();
  test_support::setStyle(UserInterfaceStyle::light);
  EXPECT_EQ(view->layer().borderColor->hexString(), "#FFFFFF");
}

}  // namespace
}  // namespace halvoran::ui
