// A picture picked with the paperclip travels to the local service, which serves it back; PIL
// reads what it serves.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "conversation/attachments/PatientInputAttachmentViewController.h"
#include "core/state/conversation/EventStreamState.h"
#include "model/StreamEvent.h"
#include "platform/ui/controller/AlertController.h"
#include "support/net/PythonPeer.h"
#include "support/service/ServiceScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/PickerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::conversation {
namespace attachment_upload_integration_test {

namespace drive = ui::test_support;

// The fixture stored turned a quarter (Exif orientation 6): upright it is 32 x 24 with a red,
// green, blue and white quarter.
ui::Image turnedPhoto() {
  // Opens the fixture in binary mode; if the file is missing the stream yields no bytes and the
  // vector stays empty.
  std::ifstream in(std::string(HALVORAN_TEST_SUPPORT_DIR) + "/ui/fixtures/oriented-6.jpg",
                   std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  // A failed decode falls back to an empty image, so a bad fixture fails the orientation check in
  // the test instead of throwing here.
  return ui::Image::fromEncoded(bytes).value_or(ui::Image());
}

// The service's address of the picture of the newest message, once the service's copy is shown.
std::optional<std::string> servedAddress(const App::State& s) {
  // Scans the open stream's events in stored order and returns the first image attachment that has
  // a URL. Events without image metadata, without an attachment, or whose attachment has no URL
  // are skipped. Calls value() on the events, so they must already be loaded.
  for (const auto& event : s.activeStream->events.value()) {
    const auto* content = std::get_if<model::ImageAttachmentContent>(&event->metadata);
    if (content && content->attachment && content->attachment->url) {
      return content->attachment->url;
    }
  }
  return std::nullopt;
}

// Each channel may be off by up to 40 either way, to allow for JPEG compression. For example,
// (230, 30, 10) counts as red (255, 0, 0) because 25, 30 and 10 are all within 40.
bool near(const boost::json::value& rgb, std::int64_t r, std::int64_t g, std::int64_t b) {
  const auto& c = rgb.as_array();
  return std::llabs(c[0].as_int64() - r) <= 40 && std::llabs(c[1].as_int64() - g) <= 40 &&
         std::llabs(c[2].as_int64() - b) <= 40;
}

class AttachmentUploadIntegrationTest : public testing_service::ServiceScreenTest {};

TEST_F(AttachmentUploadIntegrationTest, APickedTurnedJpegIsPostedAsMultipartAndServedUpright) {
  signInAndOpen(waiter(), "stream-derm");
  ASSERT_FALSE(HasFatalFailure());
  const ui::Image photo = turnedPhoto();
  // Confirms the fixture decoded with its quarter-turn orientation, so the upright checks below
  // show that the upload turned it.
  ASSERT_EQ(photo.imageOrientation(), platform::ImageOrientation::right);

  std::shared_ptr<drive::PickerDriver> pickers;
  std::shared_ptr<PatientInputAttachmentViewController> controller;
  // Installs the picker stub and primes it with the photo before the tap, so choosing an existing
  // picture hands it back at once.
  onMain([&] {
    pickers = drive::PickerDriver::install();
    pickers->answerPhotos({drive::photoResult(photo)});
    auto screen = std::make_shared<ui::ViewController>();
    controller = PatientInputAttachmentViewController::make();
    screen->addChild(controller);
    screen->view()->addSubview(controller->view());
    controller->didMove(screen);
    window_ = drive::makeKeyWindow(screen);
    drive::tap(*controller->button());
  });
  // Polls until the action sheet is shown with the expected title and its "Choose Existing" action
  // can be tapped. Because the tap happens inside the predicate, it runs as soon as the sheet
  // appears.
  ASSERT_TRUE(eventually([] {
    const auto sheet = drive::presentedAlert();
    return sheet && sheet->title() == "Upload Photo" && drive::tapAlertAction("Choose Existing");
  }));
  std::optional<std::string> address;
  // Waits on store states until an event shows a served URL, and keeps that address for the
  // inspection below.
  ASSERT_TRUE(waiter().waitFor([&](const App::State& s) {
    address = servedAddress(s);
    return address.has_value();
  }));

  // One multipart POST with the three fields.
  int posts = 0;
  // Only POSTs to this stream's messages path are counted; any other request the service received
  // is ignored.
  for (const auto& request : service_->received()) {
    if (request.method != "POST" || request.path != "/api/sdk/v2/streams/stream-derm/messages") {
      continue;
    }
    ++posts;
    EXPECT_TRUE(request.header("Content-Type").value_or("").starts_with("multipart/form-data"));
    const std::string body = request.bodyText();
    for (const char* field : {"message[body]", "message[message_type]", "message[attachment]"}) {
      // Looks for each form part's name in the raw body and streams the field name when it is
      // missing.
      EXPECT_NE(body.find(std::string("name=\"") + field + "\""), std::string::npos) << field;
    }
  }
  EXPECT_EQ(posts, 1);

  // What the service serves is an upright JPEG of the picture's upright size.
  const boost::json::object asked{{"url", *address}, {"ca_der", service_->caDer().string()}};
  // Passes the served URL and the service's CA certificate to a Python script as JSON. The script
  // prints what PIL sees in the picture, as JSON on its standard output.
  const auto run =
      testing_net::runPeerScript("../service/inspect_picture.py", boost::json::serialize(asked));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto seen = boost::json::parse(run.output).as_object();
  EXPECT_EQ(seen.at("format"), "JPEG");
  // 32 x 24 is the upright size. Exif orientation 6 means the stored pixels are 24 x 32, so a
  // picture served unturned would not match.
  EXPECT_EQ(seen.at("size"), (boost::json::array{32, 24}));
  EXPECT_EQ(seen.at("orientation"), 1);
  const auto& corners = seen.at("corners").as_array();
  // The four corner samples must match the fixture's red, green, blue and white quarters in the
  // order the script reports them.
  EXPECT_TRUE(near(corners[0], 255, 0, 0)) << corners;
  EXPECT_TRUE(near(corners[1], 0, 255, 0)) << corners;
  EXPECT_TRUE(near(corners[2], 0, 0, 255)) << corners;
  EXPECT_TRUE(near(corners[3], 255, 255, 255)) << corners;

  // Teardown on the main thread drops the controller and clears the camera source and photo
  // results provider, so the stub does not stay registered.
  onMain([&] {
    controller.reset();
    ui::ImagePickerController::registerCameraSource(nullptr);
    ui::PhotoPickerViewController::registerResultsProvider(nullptr);
  });
}

}  // namespace attachment_upload_integration_test
}  // namespace halvoran::conversation
