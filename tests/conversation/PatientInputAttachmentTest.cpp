// The paperclip button: its look, the sheet it opens, and the picture it sends.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "conversation/attachments/PatientInputAttachmentViewController.h"
#include "core/state/conversation/EventStreamState.h"
#include "model/StreamEvent.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/foundation/TestSuite.h"
#include "platform/ui/control/TextField.h"
#include "platform/ui/controller/AlertController.h"
#include "support/Layers.h"
#include "support/net/FakeURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/PickerDriver.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation {
namespace patient_input_attachment_test {

namespace drive = ui::test_support;

// `width` x `height` pixels at `scale`, stored with `orientation`.
ui::Image picture(int width, int height, double scale,
                  platform::ImageOrientation orientation = platform::ImageOrientation::up) {
  // Starts with no pixels at the given scale; the next line fills them.
  platform::Bitmap bitmap{width, height, {}, scale};
  // Four bytes per pixel, all 200, so 30×20 gives 2400 bytes; the cast to size_t comes before
  // multiplying, so the product is computed in size_t, not int.
  bitmap.pixels.assign(static_cast<std::size_t>(width) * height * 4, 200);
  return ui::Image::bitmap(std::make_shared<const platform::Bitmap>(std::move(bitmap)),
                           orientation);
}

// The service's copy of the picture message `id`.
net::DataResult serviceCopy(int id) {
  // A 201 answer for the posted picture; only the id changes between calls.
  return testing_net::httpAnswer(
      201, R"({"id": )" + std::to_string(id) +
               R"(, "created_at": "2024-03-05T14:07:00Z", "body": "", "stream_id": "s-1",
                  "message_type": "Message", "metadata": {},
                  "attachment": {"size": 9, "type": "image/jpeg", "url": "https://files.test/a"},
                  "sender": {"id": 1, "name": "Pat", "type": "Patient", "profile_image_url": "p",
                             "initials": "P", "role": "patient"}})");
}

// The patient signed in with the stream "s-1" open.
core::App::State conversationState() {
  auto state = halvoran::test_support::signedIn(halvoran::test_support::makePatient(1));
  // "s-1" is the stream whose messages URL the send tests check.
  state.activeStream = core::EventStream::State(halvoran::test_support::makeStream("s-1", 1));
  return state;
}

// The attachment controller as the input bar holds it: a child of a screen in a key window (with a
// text field being edited), over the real store with "s-1" open and a scripted session.
class PatientInputAttachmentTest : public ::testing::Test {
 protected:
  PatientInputAttachmentTest() {
    // The bundle path is set before `registerBundleImages`, which loads images such as "paperclip"
    // from it.
    platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." /
                                      ".." / "resources");
    uikit::registerBundleImages();
    // The destructor restores `wasTestSuite_`, which was read at member initialization before this
    // line changes it.
    platform::setRunningTestSuite(true);
    controller_ = PatientInputAttachmentViewController::make();
    screen_->view()->addSubview(field_);
    // Adds the child controller, puts its view in the screen, then calls `didMove`, in that order.
    screen_->addChild(controller_);
    screen_->view()->addSubview(controller_->view());
    controller_->didMove(screen_);
    window_ = drive::makeKeyWindow(screen_);
    // Lets the window and layout settle before the test starts.
    drive::pump();
  }
  ~PatientInputAttachmentTest() override {
    platform::setRunningTestSuite(wasTestSuite_);
    platform::ResourceBundle::setPath(std::nullopt);
  }

  // Taps the paperclip, then `source` in the sheet, and lets the pick and the send run.
  void pick(const std::string& source) {
    // Each step settles so the sheet is on screen before its action is tapped and the pick and
    // send finish before returning.
    ASSERT_TRUE(drive::tap(*controller_->button()));
    drive::settle();
    ASSERT_TRUE(drive::tapAlertAction(source));
    drive::settle();
  }

  // The messages showing a picked picture (the service's copy keeps it): its pixel size.
  std::vector<ui::Size> shownPictures() const {
    std::vector<ui::Size> out;
    for (const auto& event : rig_.store->state()->activeStream->events.value()) {
      // Counts only image messages whose attachment holds a loaded image.
      const auto* content = std::get_if<model::ImageAttachmentContent>(&event->metadata);
      if (!content || !content->attachment || !content->attachment->image) continue;
      const auto& pixels = content->attachment->image->pixels();
      EXPECT_TRUE(pixels);
      // Every shown picture is stored at scale 1, so its pixel size is its point size.
      EXPECT_EQ(content->attachment->image->scale(), 1);
      if (pixels) out.push_back(ui::Size{double(pixels->width), double(pixels->height)});
    }
    return out;
  }

  std::set<std::string> localIds() const {
    // A set, so duplicate local ids would make the count smaller than the number of events.
    std::set<std::string> ids;
    for (const auto& event : rig_.store->state()->activeStream->events.value()) {
      ids.insert(event->localId);
    }
    return ids;
  }

  drive::UiEnvironment env;
  // Read during member initialization, before the constructor body sets the flag.
  bool wasTestSuite_ = platform::isRunningTestSuite();
  halvoran::test_support::ScriptedScreenRig rig_{env.runtime(), conversationState()};
  // Scripted answers for the camera and the photo picker replace the real pickers.
  std::shared_ptr<drive::PickerDriver> pickers_ = drive::PickerDriver::install();
  std::shared_ptr<ui::TextField> field_ = std::make_shared<ui::TextField>();
  std::shared_ptr<PatientInputAttachmentViewController> controller_;
  std::shared_ptr<ui::ViewController> screen_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::Window> window_;
};

TEST_F(PatientInputAttachmentTest, TheViewIsThePaperclipButtonAndThePickerIsItsChild) {
  const auto& button = controller_->button();
  // The controller's view is the paperclip button itself.
  EXPECT_EQ(controller_->view(), button);
  EXPECT_EQ(button->backgroundColor(), ui::Color::clear());
  ASSERT_TRUE(button->image(ui::controlStateNormal));
  EXPECT_EQ(button->image(ui::controlStateNormal), uikit::Styles::bundleImage("paperclip"));
  EXPECT_EQ(button->explicitTintColor(), uikit::Styles::color(uikit::Styles::Color::text));
  EXPECT_EQ(button->accessibilityLabel(), "add image");
  // Exactly one touch-up action, so a tap opens a single sheet.
  EXPECT_EQ(button->actionCount(ui::touchUpInside), 1u);

  const auto& picker = controller_->imagePicker();
  EXPECT_EQ(picker->parent(), controller_);
  EXPECT_EQ(controller_->children(), (std::vector<ui::ViewControllerPtr>{picker}));
  EXPECT_EQ(picker->delegate(), controller_);
  // The picker is only presented and is never added to the view tree.
  EXPECT_FALSE(picker->isViewLoaded());  // never on screen
}

TEST_F(PatientInputAttachmentTest, ATapClosesTheKeyboardAndShowsTheSheetAnchoredToTheButton) {
  // On a pad the sheet is shown as a popover, which needs an anchor.
  drive::setIdiom(ui::UserInterfaceIdiom::pad);
  ASSERT_TRUE(field_->becomeFirstResponder());
  ASSERT_TRUE(drive::tap(*controller_->button()));
  drive::settle();
  // The tap ends editing in the text field before the sheet opens.
  EXPECT_FALSE(field_->isFirstResponder());
  const auto sheet = drive::presentedAlert();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->title(), "Upload Photo");
  ASSERT_TRUE(sheet->popoverPresentationController());
  EXPECT_EQ(sheet->popoverPresentationController()->sourceView(), controller_->button());
  EXPECT_FALSE(sheet->wasPresentedAnimated());
  // Every tap builds a new sheet.
  ASSERT_TRUE(drive::tapAlertAction("Cancel"));
  drive::settle();
  ASSERT_TRUE(drive::tap(*controller_->button()));
  drive::settle();
  // After a cancel, a new tap presents a different sheet object.
  EXPECT_NE(drive::presentedAlert(), sheet);
}

TEST_F(PatientInputAttachmentTest, APickedPictureIsSentUprightAtScaleOneWithinTheUploadBound) {
  struct Case {
    const char* name;
    ui::Image picked;
    ui::Size uploaded;  // pixels
  } const cases[] = {
      {"fits", picture(30, 20, 1), {30, 20}},
      {"scale 2", picture(30, 20, 2), {30, 20}},
      {"stored turned a quarter", picture(40, 10, 1, platform::ImageOrientation::right), {10, 40}},
      {"wider than 2000", picture(2400, 30, 1), {2000, 25}},
      {"taller than 4000", picture(10, 4200, 2), {10, 4000}},
  };
  // Counts the pictures sent; the service answer id is 100 plus this count, so each copy is
  // distinct.
  std::size_t sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The picker answer and the service answer are scripted before the pick that uses them.
    pickers_->answerPhotos({drive::photoResult(c.picked)});
    rig_.session->script(serviceCopy(static_cast<int>(100 + sent)));
    pick("Choose Existing");
    ++sent;
    const auto shown = shownPictures();
    ASSERT_EQ(shown.size(), sent);
    // Newest first, so the front is the picture from this case.
    EXPECT_EQ(shown.front(), c.uploaded);  // newest first
    const auto requests = rig_.session->requests();
    // One POST per picture, so the request count grows with `sent`.
    ASSERT_EQ(requests.size(), sent);
    EXPECT_EQ(requests.back().httpMethod, "POST");
    EXPECT_TRUE(requests.back().url.ends_with("/streams/s-1/messages"));
  }
  // Every send created its own local event.
  EXPECT_EQ(localIds().size(), sent);  // each from a fresh local event
}

TEST_F(PatientInputAttachmentTest, NothingIsSentWithoutAPicture) {
  struct Case {
    const char* name;
    const char* source;
  } const cases[] = {{"camera without a picture", "Take Photo"},
                     {"photo picker cancelled", "Choose Existing"}};
  // The camera answers with no image and the photo picker with no results.
  pickers_->answerCamera(ui::ImagePickerInfo{});
  pickers_->answerPhotos({});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pick(c.source);
    // Each pick leaves nothing presented over the screen.
    EXPECT_EQ(drive::topMostController(*window_), screen_);
  }
  EXPECT_TRUE(shownPictures().empty());
  EXPECT_TRUE(rig_.session->requests().empty());
}

}  // namespace patient_input_attachment_test
}  // namespace halvoran::conversation
