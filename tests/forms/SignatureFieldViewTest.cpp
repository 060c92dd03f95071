/*
 * Tests the signature field view of a form: which fields build it, the capture-screen title taken
 * from the subtext, how accepting and clearing a picture are reported to a host, when the subtext
 * and CLEAR stack vertically, and the whole path from a tap on the box through the capture screen
 * back to the field. `signatureField` and `RecordingSignatureHost` are shared by the tests. The
 * host records every report in order. When it is given a presenter, it opens the real capture
 * screen, which lets the last test drive the toolkit end to end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FieldTestSupport.h"
#include "forms/fields/ActionMessageSignatureFieldView.h"
#include "forms/signature/HLVSignatureVC.h"
#include "forms/signature/PresentSignatureScreen.h"
#include "platform/ui/app/Accessibility.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controller/NavigationController.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/GestureDriver.h"
#include "support/ui/UiDriver.h"
#include "support/ui/ValueDriver.h"

namespace halvoran::forms {
namespace signature_field_test {

namespace ui_test = ui::test_support;
using Type = model::ActionMessagesFieldType;

// Builds a required signature field labelled "Sign below". The name and subtext defaults are the
// values the tests assert on, and passing std::nullopt for either gives the unnamed or
// subtext-less variants.
FieldViewBase::Field signatureField(std::optional<std::string> name = "consent_signature",
                                    std::optional<std::string> subtext = "(Patient Signature)") {
  auto field = test_support::makeField(Type::signature, std::move(name), "Sign below");
  field.subtext = std::move(subtext);
  // Being required is why the built title reads "Sign below *".
  field.required = true;
  return field;
}

// The host side: writes down the reports and, when it has a presenter, opens the capture screen
// as the form screen does.
class RecordingSignatureHost final : public ActionMessageSignatureFieldViewDelegate {
 public:
  // One report: the field name and only whether an image came with it, so recorded reports compare
  // with == against literal expectations.
  struct Change {
    std::string name;
    bool withImage;
    friend bool operator==(const Change&, const Change&) = default;
  };
  // Appends every report in arrival order and keeps the last image, so a test can compare the
  // picture the field shows with what the host received.
  void signatureChanged(const std::string& fieldName,
                        const std::optional<ui::Image>& image) override {
    changes.push_back({fieldName, image.has_value()});
    lastImage = image;
  }
  // The title is always recorded. Without a presenter nothing opens, so unit tests can check the
  // title alone.
  void openSignatureScreen(const std::shared_ptr<ActionMessageSignatureFieldView>& fieldView,
                           const std::string& title,
                           const std::optional<ui::Image>& image) override {
    titles.push_back(title);
    if (presenter) presentSignatureScreen(*presenter, fieldView, title, image);
  }

  std::vector<Change> changes;
  std::vector<std::string> titles;
  std::optional<ui::Image> lastImage;
  // Null unless a test sets it; only the end-to-end test does.
  ui::ViewControllerPtr presenter;
};

// A small picture standing for an accepted signature.
ui::Image aPicture() {
  // A static bitmap, so every call wraps the same pixels: 3 × 1 pixels at 4 bytes each is the 12
  // bytes, all 255, at scale 1.
  static const auto pixels = std::make_shared<const platform::Bitmap>(
      platform::Bitmap{3, 1, std::vector<std::uint8_t>(12, 255), 1.0});
  return ui::Image::bitmap(pixels);
}

// The title is the text inside the first parentheses of the subtext. It falls back to "Signature"
// when there is no subtext or no match, and is empty for "()". It ends at the first closing
// parenthesis, so "(a) and (b)" gives "a". Multi-byte text between the parentheses is kept whole.
TEST(SignatureTitle, TheTextInsideTheFirstParentheses) {
  struct Case {
    std::optional<std::string> subtext;
    std::string title;
  } const cases[] = {
      {"(Patient Signature)", "Patient Signature"},
      {"Sign here please", "Signature"},
      {std::nullopt, "Signature"},
      {"()", ""},
      {"(a) and (b)", "a"},
      {"Guardian (Ana \xF0\x9F\x98\x8A Ruiz)", "Ana \xF0\x9F\x98\x8A Ruiz"},
      {"(one\ntwo)", "Signature"},  // the dot does not cross lines
  };
  for (const auto& c : cases) {
    // The streamed subtext names the failing case; value_or gives the std::nullopt case a readable
    // label.
    EXPECT_EQ(signatureScreenTitle(c.subtext), c.title) << c.subtext.value_or("<none>");
  }
}

// A missing label, a missing subtext or a non-signature type each leave the view unbuilt with no
// subviews; the complete field builds every part.
TEST(SignatureFieldView, AFieldWithoutLabelOrSubtextOrOfAnotherTypeShowsNothing) {
  const ui_test::UiEnvironment env;
  auto noLabel = signatureField();
  noLabel.label.reset();
  auto otherType = signatureField();
  otherType.type = Type::text;
  // signatureField("name", std::nullopt) is the case with a name but no subtext.
  for (const auto& field : {noLabel, signatureField("name", std::nullopt), otherType}) {
    const auto view = ActionMessageSignatureFieldView::make(field);
    EXPECT_FALSE(view->isBuilt());
    EXPECT_TRUE(view->subviews().empty());
    // Even unbuilt, the view keeps a required vertical hugging priority.
    EXPECT_EQ(view->contentHuggingPriority(ui::LayoutAxis::vertical),
              ui::LayoutPriority::required());
  }
  const auto built = ActionMessageSignatureFieldView::make(signatureField());
  EXPECT_TRUE(built->isBuilt());
  EXPECT_EQ(built->lblTitle()->text(), "Sign below *");
  EXPECT_EQ(built->lblSubtext()->text(), "(Patient Signature)");
  EXPECT_EQ(built->lblTapHere()->text(), "Tap Here To Sign");
  EXPECT_EQ(built->clearButton()->accessibilityLabel(), "CLEAR");
  // The box is forced to the light appearance whatever the system style.
  EXPECT_EQ(built->sigBackgroundView()->overrideUserInterfaceStyle(),
            ui::UserInterfaceStyle::light);
  EXPECT_FALSE(built->isActive());
  // The box is a third as high as it is wide.
  const auto& box = *built->sigBackgroundView();
  // Looks for a constraint on the box itself with height = width × 1/3 and no constant, e.g. 300
  // wide gives 100 high. The tolerance is there because 1/3 is not exact in floating point.
  const auto heights = ui_test::constraintsOf(box, ui::LayoutAttribute::height);
  EXPECT_TRUE(std::any_of(heights.begin(), heights.end(), [&box](const ui::ConstraintPtr& c) {
    return c->secondItem().get() == &box && c->secondAttribute() == ui::LayoutAttribute::width &&
           std::abs(c->multiplier() - 1.0 / 3) < 1e-12 && c->constant() == 0;
  }));
}

// Accepting shows the picture and reports it; CLEAR reports no picture and empties the box over
// half a second; a field without a name does neither, and without a host a tap opens nothing.
TEST(SignatureFieldView, AcceptAndClearReportUnderTheFieldsName) {
  test_support::FieldHost host;
  const auto reports = std::make_shared<RecordingSignatureHost>();
  const auto view = host.add(ActionMessageSignatureFieldView::make(signatureField()));
  // The delegate must be set before the capture, or the report has nowhere to go.
  view->setSignatureFieldDelegate(reports);
  // Calls the same entry the capture screen calls on Accept, skipping the screen itself.
  view->signatureCaptured(aPicture());
  EXPECT_EQ(reports->changes,
            (std::vector<RecordingSignatureHost::Change>{{"consent_signature", true}}));
  EXPECT_EQ(view->signatureImgView()->image(), aPicture());
  // The "Tap Here To Sign" hint is hidden (alpha 0) while a picture shows.
  EXPECT_EQ(view->lblTapHere()->alpha(), 0);

  // The no-picture report is made at the tap, while the image and hint change only once the fade
  // has run.
  ASSERT_TRUE(ui_test::tap(*view->clearButton()));
  EXPECT_EQ(reports->changes.back(), (RecordingSignatureHost::Change{"consent_signature", false}));
  // Moves the test clock on by the fade length so the clearing animation completes.
  ui_test::advance(ActionMessageSignatureFieldView::kClearFade);
  EXPECT_EQ(view->signatureImgView()->image(), ui::Image());
  EXPECT_EQ(view->lblTapHere()->alpha(), 1);
  // CLEAR on an empty box still reports.
  ASSERT_TRUE(ui_test::tap(*view->clearButton()));
  // Three reports: the accept, the first clear and the clear of the empty box.
  EXPECT_EQ(reports->changes.size(), 3U);

  // A field without a name reports nothing, yet CLEAR still empties its box and brings the hint
  // back.
  const auto unnamed =
      host.add(ActionMessageSignatureFieldView::make(signatureField(std::nullopt)));
  const auto quiet = std::make_shared<RecordingSignatureHost>();
  unnamed->setSignatureFieldDelegate(quiet);
  unnamed->signatureCaptured(aPicture());
  ASSERT_TRUE(ui_test::tap(*unnamed->clearButton()));
  EXPECT_TRUE(quiet->changes.empty());
  EXPECT_FALSE(unnamed->signatureImgView()->image());
  EXPECT_EQ(unnamed->lblTapHere()->alpha(), 1);

  const auto alone = host.add(ActionMessageSignatureFieldView::make(signatureField()));
  ui_test::fireTap(*alone->sigBackgroundView());  // no host: nothing to ask
  // A held picture shown through showAnswer hides the hint just as a capture does.
  view->showAnswer(HeldAnswer(aPicture()));
  EXPECT_EQ(view->lblTapHere()->alpha(), 0);
}

// Stacking needs all three conditions at once: a phone, an accessibility text size and portrait.
// Each of the other rows changes exactly one of them and stays horizontal.
TEST(SignatureFieldView, SubtextAndClearStackOnlyOnAPhoneAtLargeSizesHeldUpright) {
  struct Case {
    ui::UserInterfaceIdiom idiom;
    ui::ContentSizeCategory size;
    ui::DeviceOrientation orientation;
    bool vertical;
  } const cases[] = {
      {ui::UserInterfaceIdiom::phone, ui::ContentSizeCategory::accessibilityLarge,
       ui::DeviceOrientation::portrait, true},
      {ui::UserInterfaceIdiom::phone, ui::ContentSizeCategory::large,
       ui::DeviceOrientation::portrait, false},
      {ui::UserInterfaceIdiom::phone, ui::ContentSizeCategory::accessibilityLarge,
       ui::DeviceOrientation::landscapeLeft, false},
      {ui::UserInterfaceIdiom::pad, ui::ContentSizeCategory::accessibilityLarge,
       ui::DeviceOrientation::portrait, false},
  };
  for (const auto& c : cases) {
    test_support::FieldHost host;
    const auto view = host.add(ActionMessageSignatureFieldView::make(signatureField()));
    ui_test::setIdiom(c.idiom);
    ui_test::setOrientation(c.orientation);
    ui_test::setContentSizeCategory(c.size);
    // The message names the idiom, size and orientation of a failing row.
    EXPECT_EQ(view->horzStack()->axis() == ui::LayoutAxis::vertical, c.vertical)
        << ui::name(c.idiom) << " " << ui::name(c.size) << " " << ui::name(c.orientation);
  }
}

// Through the toolkit: a tap on the box opens the capture screen with the field's title; a stroke
// and Accept close it and hand the picture to the field and its host.
TEST(SignatureFieldView, ATapOpensTheCaptureScreenAndAcceptBringsThePictureBack) {
  // Runs on both idioms because the presentation style differs: a form sheet on a pad, full screen
  // on a phone.
  for (const auto idiom : {ui::UserInterfaceIdiom::phone, ui::UserInterfaceIdiom::pad}) {
    SCOPED_TRACE(ui::name(idiom));
    test_support::FieldHost host;
    ui_test::setIdiom(idiom);
    // The presenter is the top-most controller of the first window, so the capture screen is
    // presented from what is on screen.
    const auto root = ui_test::topMostController(*ui::Window::all().front());
    const auto reports = std::make_shared<RecordingSignatureHost>();
    reports->presenter = root;
    const auto view = host.add(ActionMessageSignatureFieldView::make(signatureField()));
    view->setSignatureFieldDelegate(reports);
    // fireTap returns the recognizers it fired, so a non-empty result shows the box carries a tap
    // recognizer.
    EXPECT_FALSE(ui_test::fireTap(*view->sigBackgroundView()).empty());
    // Lets the presentation finish before reading the presented controller.
    ui_test::settle();
    const auto navigation =
        std::dynamic_pointer_cast<ui::NavigationController>(root->presentedViewController());
    ASSERT_TRUE(navigation);
    EXPECT_EQ(navigation->modalPresentationStyle(), idiom == ui::UserInterfaceIdiom::pad
                                                        ? ui::ModalPresentationStyle::formSheet
                                                        : ui::ModalPresentationStyle::fullScreen);
    const auto screen = std::dynamic_pointer_cast<HLVSignatureVC>(navigation->topViewController());
    ASSERT_TRUE(screen);
    // Derived from the subtext "(Patient Signature)" by the same rule as the SignatureTitle test.
    EXPECT_EQ(screen->title(), "Patient Signature");
    // Exactly one accessibility announcement is posted once the screen is up.
    EXPECT_EQ(ui::Accessibility::announcements().size(), 1U);
    // Gives the canvas a 300 × 100 frame so the stroke from (10, 10) to (40, 30) lies inside it.
    screen->signatureView()->setFrame({0, 0, 300, 100});
    ASSERT_TRUE(ui_test::drawStroke(*screen->signatureView()->canvas(), {{10, 10}, {40, 30}}));
    // The right bar button is Accept; settling afterwards lets the dismissal complete.
    ASSERT_TRUE(ui_test::tap(*screen->navigationItem()->rightBarButtonItem()));
    ui_test::settle();
    EXPECT_FALSE(root->presentedViewController());
    // Exactly one report, and it carried an image.
    ASSERT_EQ(reports->changes.size(), 1U);
    ASSERT_TRUE(reports->lastImage);
    // The field shows the very image the host was given.
    EXPECT_EQ(view->signatureImgView()->image(), reports->lastImage);
    EXPECT_EQ(view->lblTapHere()->alpha(), 0);
  }
}

}  // namespace signature_field_test
}  // namespace halvoran::forms
