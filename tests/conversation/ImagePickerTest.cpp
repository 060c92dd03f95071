// The photo-source sheet, the camera permission, the two pickers and what they hand on.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "conversation/attachments/ImagePicker.h"
#include "platform/dispatch/Runtime.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/PickerDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation {
namespace image_picker_test {

namespace drive = ui::test_support;
using Status = ui::AuthorizationStatus;
using Strings = std::vector<std::string>;

// What reached the delegate: the picture's size in points, and whether on the main queue.
struct Pick {
  // The size in points as the delegate received it, after any limiting.
  ui::Size size;
  bool onMain = false;
  friend bool operator==(const Pick&, const Pick&) = default;
};

// Writes what it receives to a list the test keeps, which outlives the delegate.
class RecordingDelegate final : public ImagePickerDelegate {
 public:
  void imagePickerDidSelect(const std::shared_ptr<ImagePicker>& picker,
                            const ui::Image& image) override {
    EXPECT_TRUE(picker);
    // Records the queue, so tests can require that the hand-off happens on the main queue.
    picks->push_back({image.size(), platform::Runtime::shared()->mainQueue()->isCurrent()});
  }
  // Held through a shared pointer, so a test can still read the list after resetting the delegate.
  const std::shared_ptr<std::vector<Pick>> picks = std::make_shared<std::vector<Pick>>();
};

// A camera permission scripted per case. The prompt's answer comes on the global queue.
struct ScriptedPermission {
  Status status = Status::authorized;
  bool grants = false;
  int prompts = 0;

  // The closures capture this, so the ScriptedPermission must outlive the picker built from it.
  // Reassigning its fields later changes what the port answers.
  CameraPermission port() {
    return {[this](ui::MediaType type) {
              // The status query is expected to be for video capture.
              EXPECT_EQ(type, ui::MediaType::video);
              return status;
            },
            [this](ui::MediaType, std::function<void(bool)> answer) {
              // Each prompt is counted, and the answer is posted to the global queue, so it
              // arrives only after a settle.
              ++prompts;
              platform::Runtime::shared()->globalQueue()->async(
                  [answer = std::move(answer), granted = grants] { answer(granted); });
            }};
  }
};

Strings titles(const ui::AlertController& alert) {
  Strings out;
  for (const auto& action : alert.actions()) out.push_back(action->title().value_or("<none>"));
  return out;
}

// A picture of that size in points, without pixels.
ui::Image photo(ui::Size size) {
  const std::string name =
      "photo-" + std::to_string(size.width) + "x" + std::to_string(size.height);
  // Registered at scale 1, so the image's size in points equals `size` with no pixels kept; the
  // name makes each size its own asset.
  ui::ImageCatalog::registerAssets({{name, size, 1}});
  return *ui::Image::named(name);
}

// The picker as the attachment button uses it: a child of a screen in a key window, with the
// anchor view in that screen, a recording delegate and a scripted camera and permission.
class ImagePickerTest : public ::testing::Test {
 protected:
  ImagePickerTest() { open(); }

  void open(bool camera = true) {
    // The old window is dropped before a new key window is made for the new screen.
    window_.reset();
    screen_ = std::make_shared<ui::ViewController>();
    window_ = drive::makeKeyWindow(screen_);
    screen_->view()->addSubview(anchor_);
    picker_ =
        ImagePicker::make({[camera](auto type) {
                            // Only the camera source depends on `camera`; every other source is
                            // reported as available.
                            return type != ui::ImagePickerController::SourceType::camera || camera;
                          }},
                          permission_.port(), [this](auto title, auto style, auto handler) {
                            // Counts each action made through the factory, then builds a plain
                            // one.
                            ++actionsMade_;
                            return ImagePicker::plainAction(title, style, handler);
                          });
    // The picker is added as the screen's child, with addChild followed by didMove.
    screen_->addChild(picker_);
    picker_->didMove(screen_);
    picker_->setDelegate(delegate_);
  }

  // Shows the sheet from the screen and taps `title`.
  void choose(const std::string& title) {
    // The sheet comes from present(anchor_) and the screen presents it. Settling before and after
    // the tap lets presentations and queued handlers finish.
    screen_->present(picker_->present(anchor_), false);
    drive::settle();
    ASSERT_TRUE(drive::tapAlertAction(title));
    drive::settle();
  }

  ui::ViewControllerPtr top() const { return drive::topMostController(*window_); }

  drive::UiEnvironment env;
  // Installed for the fixture's lifetime, so camera and photo answers can be scripted through
  // answerCamera and answerPhotos.
  std::shared_ptr<drive::PickerDriver> pickers_ = drive::PickerDriver::install();
  ScriptedPermission permission_;
  int actionsMade_ = 0;
  std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
  std::shared_ptr<ui::View> anchor_ = std::make_shared<ui::View>(ui::Rect{10, 20, 44, 30});
  std::shared_ptr<ui::ViewController> screen_;
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<ImagePicker> picker_;
};

TEST_F(ImagePickerTest, TheSheetOffersTheCameraOnlyWhenThereIsOneAndSettlesItsPermission) {
  enum class Shown { nothing, camera, accessAlert };
  struct Case {
    const char* name;
    bool camera;
    Status status;
    bool grants;
    Strings actions;
    int prompts;
    Shown shown;
  };
  const Strings all{"Cancel", "Take Photo", "Choose Existing"};
  // Without a camera, "Take Photo" is left out and no prompt is made, whatever the status. With
  // one, notDetermined prompts once and shows the camera only when granted, and authorised shows
  // it at once. Denied and restricted show the access alert, and a status outside these shows
  // nothing.
  const Case cases[] = {
      {"no camera",
       false,
       Status::authorized,
       false,
       {"Cancel", "Choose Existing"},
       0,
       Shown::nothing},
      {"no camera, never asked",
       false,
       Status::notDetermined,
       true,
       {"Cancel", "Choose Existing"},
       0,
       Shown::nothing},
      {"asked, granted", true, Status::notDetermined, true, all, 1, Shown::camera},
      {"asked, refused", true, Status::notDetermined, false, all, 1, Shown::nothing},
      {"authorised", true, Status::authorized, false, all, 0, Shown::camera},
      {"denied", true, Status::denied, false, all, 0, Shown::accessAlert},
      {"restricted", true, Status::restricted, false, all, 0, Shown::accessAlert},
      {"a status unknown here (raw 7)", true, static_cast<Status>(7), true, all, 0, Shown::nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset before open, which also zeroes the prompt count for this case.
    permission_ = {c.status, c.grants, 0};
    open(c.camera);
    const auto sheet = picker_->present(anchor_);
    EXPECT_EQ(sheet->title(), "Upload Photo");
    EXPECT_EQ(sheet->message(), std::nullopt);
    EXPECT_EQ(sheet->preferredStyle(), ui::AlertControllerStyle::actionSheet);
    EXPECT_EQ(titles(*sheet), c.actions);
    // The first action is cancel, with no handler of its own.
    EXPECT_EQ(sheet->actions().front()->style(), ui::AlertActionStyle::cancel);
    EXPECT_FALSE(sheet->actions().front()->handler());
    EXPECT_EQ(picker_->presentationView(), anchor_);
    // Without a camera there is no "Take Photo" to tap.
    if (!c.camera) continue;

    choose("Take Photo");
    EXPECT_EQ(permission_.prompts, c.prompts);
    const auto camera = std::dynamic_pointer_cast<ui::ImagePickerController>(top());
    const auto alert = std::dynamic_pointer_cast<ui::AlertController>(top());
    EXPECT_EQ(camera != nullptr, c.shown == Shown::camera);
    EXPECT_EQ(alert && alert->title() == "Need Camera Access", c.shown == Shown::accessAlert);
    // Each check is an equivalence, so a case fails both when its expected outcome is missing and
    // when another outcome appears.
    EXPECT_EQ(top() == screen_, c.shown == Shown::nothing);
    if (camera) {
      EXPECT_EQ(camera->sourceType(), ui::ImagePickerController::SourceType::camera);
      EXPECT_EQ(camera->imagePickerDelegate(), picker_);
      EXPECT_EQ(camera->modalPresentationStyle(), ui::ModalPresentationStyle::fullScreen);
      EXPECT_EQ(camera->navigationBar()->explicitTintColor(),
                uikit::Styles::color(uikit::Styles::Color::primary));
    }
  }
}

TEST_F(ImagePickerTest, ChoosingExistingPresentsThePhotoPickerForOnePicture) {
  choose("Choose Existing");
  const auto library = std::dynamic_pointer_cast<ui::PhotoPickerViewController>(top());
  ASSERT_TRUE(library);
  // Limit 1 and images only: one picture per pick.
  EXPECT_EQ(library->configuration(),
            (ui::PhotoPickerConfiguration{1, ui::PhotoPickerFilter::images}));
  EXPECT_EQ(library->delegate(), picker_);
  EXPECT_EQ(library->modalPresentationStyle(), ui::ModalPresentationStyle::popover);
  // The photo library asks for no camera permission.
  EXPECT_EQ(permission_.prompts, 0);
}

TEST_F(ImagePickerTest, ThePickersAreQueuedOnTheMainQueueEvenWhenCalledThere) {
  const std::function<void(ImagePicker&)> calls[] = {
      [](ImagePicker& picker) { picker.showPhotoLibrary(); },
      [](ImagePicker& picker) {
        picker.showImagePicker(ui::ImagePickerController::SourceType::photoLibrary);
      },
  };
  for (const auto& call : calls) {
    open();
    bool shownAtOnce = true;
    // The call is made from a block already on the main queue. top() is read right after it, and
    // still seeing the screen shows that the picker queued its presentation rather than presenting
    // at once.
    env.runtime()->mainQueue()->async([&] {
      call(*picker_);
      shownAtOnce = top() != screen_;
    });
    drive::settle();
    EXPECT_FALSE(shownAtOnce);
    // After settling, the queued presentation has happened.
    EXPECT_NE(top(), screen_);
  }
}

TEST_F(ImagePickerTest, TheAccessAlertOffersTheSettingsPageThroughTheActionFactory) {
  struct Case {
    const char* tap;
    std::vector<std::string> opened;
  } const cases[] = {{"Allow Camera", {"app-settings:"}}, {"Cancel", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tap);
    // Clears the opened URLs left by earlier cases.
    ui::Application::shared().reset();
    permission_ = {Status::denied, false, 0};
    open();
    // Zeroed after open, so only the actions made during choose are counted.
    actionsMade_ = 0;
    choose("Take Photo");
    const auto alert = std::dynamic_pointer_cast<ui::AlertController>(top());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->preferredStyle(), ui::AlertControllerStyle::alert);
    EXPECT_EQ(alert->message(), "Camera access is required to take a photo.");
    EXPECT_EQ(titles(*alert), (Strings{"Cancel", "Allow Camera"}));
    EXPECT_EQ(alert->actions()[0]->style(), ui::AlertActionStyle::cancel);
    EXPECT_FALSE(alert->actions()[0]->handler());
    // Two means both alert actions came through the factory and the sheet's three did not.
    EXPECT_EQ(actionsMade_, 2);
    ASSERT_TRUE(drive::tapAlertAction(c.tap));
    drive::settle();
    // "Allow Camera" is expected to open the settings address once and "Cancel" to open nothing;
    // either way the alert is gone afterwards.
    EXPECT_EQ(ui::Application::shared().openedURLs(), c.opened);
    EXPECT_EQ(top(), screen_);
  }
}

TEST_F(ImagePickerTest, OnAPadTheSheetAndThePhotoPickerPointAtTheAnchorAtLeastOnePointWide) {
  drive::setIdiom(ui::UserInterfaceIdiom::pad);
  struct Case {
    const char* name;
    ui::Size anchor;
    ui::Rect pointedAt;
  } const cases[] = {
      {"a sized anchor", {44, 30}, {0, 0, 44, 30}},
      {"no width", {0, 20}, {0, 0, 1, 20}},
      {"no height", {30, 0}, {0, 0, 30, 1}},
      {"neither", {0, 0}, {0, 0, 1, 1}},
  };
  // A zero side is raised to 1 point, so {0, 20} points at {0, 0, 1, 20}. The rect is in the
  // anchor's own coordinates, so the frame origin 10, 20 does not appear in it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The frame is set before open, which adds the anchor to the new screen.
    anchor_->setFrame({{10, 20}, c.anchor});
    open();
    const auto sheet = picker_->present(anchor_);
    ASSERT_TRUE(sheet->popoverPresentationController());
    EXPECT_EQ(sheet->popoverPresentationController()->sourceView(), anchor_);
    EXPECT_EQ(sheet->popoverPresentationController()->sourceRect(), c.pointedAt);

    choose("Choose Existing");
    const auto library = std::dynamic_pointer_cast<ui::PhotoPickerViewController>(top());
    ASSERT_TRUE(library);
    ASSERT_TRUE(library->popoverPresentationController());
    EXPECT_EQ(library->popoverPresentationController()->sourceView(), anchor_);
    EXPECT_EQ(library->popoverPresentationController()->sourceRect(), c.pointedAt);
  }
}

TEST_F(ImagePickerTest, TheCameraHandsOnTheEditedElseTheOriginalPictureAndAlwaysCloses) {
  struct Case {
    const char* name;
    ui::ImagePickerInfo info;
    std::vector<Pick> picks;
  } const cases[] = {
      {"edited and original", {photo({30, 20}), photo({40, 10})}, {{{30, 20}, true}}},
      {"original only", {std::nullopt, photo({40, 10})}, {{{40, 10}, true}}},
      {"neither", {std::nullopt, std::nullopt}, {}},
      {"a 6000 x 4000 photo",
       {std::nullopt, photo({6000, 4000})},
       {{{4096, 4096 * 4000.0 / 6000}, true}}},
  };
  // The edited picture wins over the original, and nothing is handed on without either. A 6000 by
  // 4000 photo is scaled by 4096 / 6000 to 4096 by about 2730.67.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    delegate_->picks->clear();
    open();
    pickers_->answerCamera(c.info);
    choose("Take Photo");
    EXPECT_EQ(top(), screen_);  // the camera closed
    EXPECT_EQ(*delegate_->picks, c.picks);
  }
}

TEST_F(ImagePickerTest, ThePhotoPickerHandsOnOnlyAPictureAndAlwaysClosesFirst) {
  struct Case {
    const char* name;
    std::vector<ui::PhotoPickerResult> results;
    std::vector<Pick> picks;
  };
  // Only a loaded picture is handed on. A cancel (no results), a movie or a load error hands on
  // nothing, and a 1000 by 5000 picture is limited by its height to 1000 * 4096 / 5000 = 819.2 by
  // 4096.
  const Case cases[] = {
      {"cancelled", {}, {}},
      {"a video", {drive::photoResult(ui::ProvidedObject{"public.movie"})}, {}},
      {"a load error", {drive::photoResult(platform::NSError{"PHPhotosErrorDomain", 3, {}})}, {}},
      {"a picture", {drive::photoResult(photo({30, 20}))}, {{{30, 20}, true}}},
      {"a tall picture", {drive::photoResult(photo({1000, 5000}))}, {{{819.2, 4096}, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    delegate_->picks->clear();
    open();
    pickers_->answerPhotos(c.results);
    choose("Choose Existing");
    // The picker has closed in every case, the cancelled and failed ones included.
    EXPECT_EQ(top(), screen_);
    EXPECT_EQ(*delegate_->picks, c.picks);
  }
}

TEST_F(ImagePickerTest, NothingIsHandedOnOnceThePickerOrItsDelegateIsGone) {
  // A photo that loads after the picker was released.
  const auto library = ui::PhotoPickerViewController::make({});
  // The photo is handed in while the picker is alive, then the picker is dropped before settle
  // runs the hand-off, so nothing may reach the delegate.
  picker_->pickerDidFinishPicking(library, {drive::photoResult(photo({30, 20}))});
  picker_->removeFromParent();
  picker_.reset();
  drive::settle();
  EXPECT_TRUE(delegate_->picks->empty());

  // A camera picture whose delegate went away before the main queue ran.
  open();
  const auto camera = ui::ImagePickerController::make();
  picker_->imagePickerControllerDidFinishPickingMediaWithInfo(camera,
                                                              {std::nullopt, photo({30, 20})});
  // The list is kept past the delegate's release so it can still be read afterwards.
  const auto picks = delegate_->picks;
  delegate_.reset();
  drive::settle();
  EXPECT_TRUE(picks->empty());
}

TEST_F(ImagePickerTest, PicturesAreLimitedTo4096PointsWidthFirstThenHeight) {
  struct Case {
    ui::Size start, limited;
  } const cases[] = {
      {{6000, 4000}, {4096, 4096 * 4000.0 / 6000}},
      {{1000, 5000}, {819.2, 4096}},
      {{5000, 8000}, {2560, 4096}},
      {{4096, 4096}, {4096, 4096}},
      {{1500, 1000}, {1500, 1000}},
  };
  // Width is limited first, then height. 5000 by 8000 becomes 4096 by 6553.6, then scaling by 4096
  // / 6553.6 = 0.625 gives 2560 by 4096. Sides of 4096 or less stay as they are.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start.width);
    EXPECT_EQ(ImagePicker::limitedToMaxSide(photo(c.start)).size(), c.limited);
  }
  // A picture that cannot be redrawn passes as it is.
  const ui::Image empty;
  EXPECT_EQ(ImagePicker::limitedToMaxSide(empty).size(), empty.size());
}

TEST_F(ImagePickerTest, TheDefaultsAreThePlatformsCameraAndPermission) {
  class Host final : public ui::CaptureAccessHost {
   public:
    // Reports denied, so "Take Photo" is expected to give the access alert without a prompt.
    Status authorizationStatus(ui::MediaType) override { return Status::denied; }
    void requestAccess(ui::MediaType, std::function<void(bool)> answer) override { answer(true); }
  };
  // A picker made with no arguments is expected to read camera permission through this host.
  ui::CaptureDevice::setHost(std::make_shared<Host>());
  picker_ = ImagePicker::make();
  screen_->addChild(picker_);
  picker_->didMove(screen_);
  EXPECT_EQ(titles(*picker_->present(anchor_)),
            (Strings{"Cancel", "Take Photo", "Choose Existing"}));
  choose("Take Photo");
  const auto alert = std::dynamic_pointer_cast<ui::AlertController>(top());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Need Camera Access");

  // With no camera source registered, the default picker drops "Take Photo".
  ui::ImagePickerController::registerCameraSource(nullptr);
  EXPECT_EQ(titles(*picker_->present(anchor_)), (Strings{"Cancel", "Choose Existing"}));
}

// The permission answer comes on a pool thread of a threaded runtime; the camera still appears on
// the main thread.
TEST(ImagePickerThreads, APermissionAnsweredOnAnotherThreadShowsTheCameraOnTheMainThread) {
  drive::UiEnvironment env;
  // Two worker threads plus a main queue on its own thread, so the permission answer and the
  // camera run on different threads.
  const auto runtime = platform::Runtime::makeThreaded(2);
  const auto previous = platform::Runtime::install(runtime);
  runtime->runMainOnOwnThread();
  class Camera final : public ui::CameraSource {
   public:
    void pickerDidAppear(const std::shared_ptr<ui::ImagePickerController>&) override {
      appeared.set_value(platform::isMainThread());
    }
    std::promise<bool> appeared;
  };
  const auto camera = std::make_shared<Camera>();
  ui::ImagePickerController::registerCameraSource(camera);
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ImagePicker> picker;
  // The window, screen and picker are made on the main queue, and later released there too.
  runtime->mainQueue()->async([&] {
    auto screen = std::make_shared<ui::ViewController>();
    window = drive::makeKeyWindow(screen);
    picker = ImagePicker::make(
        {}, {[](ui::MediaType) { return Status::notDetermined; },
             [](ui::MediaType, std::function<void(bool)> answer) {
               // The answer comes on a detached thread outside the runtime, so a camera that
               // appears on the main thread shows the picker moved the answer there.
               std::thread([answer = std::move(answer)] { answer(true); }).detach();
             }});
    screen->addChild(picker);
    picker->didMove(screen);
    picker->checkCameraPermission();
  });
  auto future = camera->appeared.get_future();
  // Ten seconds bounds the wait; the result is kept and checked only after cleanup.
  const bool shown = future.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  std::promise<void> released;
  runtime->mainQueue()->async([&] {
    picker.reset();
    window.reset();
    released.set_value();
  });
  released.get_future().wait_for(std::chrono::seconds(10));
  // The runtime is stopped and the previous one reinstalled before any ASSERT, because a fatal
  // failure returns from the test and would skip these steps.
  runtime->stop();
  platform::Runtime::install(previous);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(future.get());
}

// A camera photo is limited on a work queue: while the one worker is held busy, the main queue
// goes on serving other work, and the limited photo arrives on the main thread afterwards.
TEST(ImagePickerThreads, TheMainQueueServesOtherWorkWhileAPhotoIsLimited) {
  drive::UiEnvironment env;
  // A single worker, which the block below keeps waiting on `release`.
  const auto runtime = platform::Runtime::makeThreaded(1);
  const auto previous = platform::Runtime::install(runtime);
  runtime->runMainOnOwnThread();
  class Delegate final : public ImagePickerDelegate {
   public:
    void imagePickerDidSelect(const std::shared_ptr<ImagePicker>&,
                              const ui::Image& image) override {
      picked.set_value({image.size(), platform::isMainThread()});
    }
    std::promise<Pick> picked;
  };
  std::promise<void> release;
  // The shared future is copied into the block, and the block waits until release is set later.
  runtime->globalQueue()->async([held = release.get_future().share()] { held.wait(); });
  const auto delegate = std::make_shared<Delegate>();
  // Shared, so the main-queue block and the test thread can both wait on it.
  const auto picked = delegate->picked.get_future().share();
  std::shared_ptr<ImagePicker> picker;
  std::promise<bool> servedBeforeThePhoto;
  runtime->mainQueue()->async([&] {
    picker = ImagePicker::make();
    picker->setDelegate(delegate);
    picker->imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController::make(),
                                                               {std::nullopt, photo({6000, 4000})});
    // Queued after the photo was handed in. It runs while the worker is still held, so the photo
    // must not have arrived yet.
    runtime->mainQueue()->async([&] {
      servedBeforeThePhoto.set_value(picked.wait_for(std::chrono::seconds(0)) !=
                                     std::future_status::ready);
    });
  });
  auto served = servedBeforeThePhoto.get_future();
  const bool mainServed = served.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  // Freed only after the main queue has served the block, which lets the worker limit the photo.
  release.set_value();
  const bool arrived = picked.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  std::promise<void> released;
  runtime->mainQueue()->async([&] {
    picker.reset();
    released.set_value();
  });
  released.get_future().wait_for(std::chrono::seconds(10));
  runtime->stop();
  platform::Runtime::install(previous);
  ASSERT_TRUE(mainServed && arrived);
  EXPECT_TRUE(served.get());
  // Scaling 6000 by 4000 by 4096 / 6000 gives 4096 by about 2730.67, delivered on the main thread.
  EXPECT_EQ(picked.get(), (Pick{{4096, 4096 * 4000.0 / 6000}, true}));
}

}  // namespace image_picker_test
}  // namespace halvoran::conversation
