// The camera and photo pickers, finished through the picker driver as a host's camera and photo
// library would.
#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include "platform/dispatch/Runtime.h"
#include "platform/ui/media/ImagePickerController.h"
#include "platform/ui/media/PhotoPickerViewController.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/PickerDriver.h"
#include "support/ui/PictureFixtures.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui::test_support {
namespace {

// Wraps a gradient bitmap of the given size as an image; different sizes give images that compare
// unequal.
Image picture(int width, int height) {
  return Image::bitmap(
      std::make_shared<const platform::Bitmap>(halvoran::test_support::gradient(width, height)));
}

// Records what the pickers report; a camera cancel falls back to the default (dismissal).
struct PickerRecordingDelegate final : ImagePickerControllerDelegate,
                                       PhotoPickerViewControllerDelegate {
  // Records what the camera returned and dismisses the picker, so the presenter is left with
  // nothing presented.
  void imagePickerControllerDidFinishPickingMediaWithInfo(
      const std::shared_ptr<ImagePickerController>& picker, const ImagePickerInfo& info) override {
    infos.push_back(info);
    picker->dismiss(false);
  }
  void imagePickerControllerDidCancel(
      const std::shared_ptr<ImagePickerController>& picker) override {
    ++cancels;
    // Falling through to the base implementation is what clears the presenter in the cancelled
    // case.
    ImagePickerControllerDelegate::imagePickerControllerDidCancel(picker);
  }
  void pickerDidFinishPicking(const std::shared_ptr<PhotoPickerViewController>& picker,
                              const std::vector<PhotoPickerResult>& found) override {
    // One entry per `finish`; an empty vector stands for a cancel.
    results.push_back(found);
    picker->dismiss(false);
  }
  std::vector<ImagePickerInfo> infos;
  int cancels = 0;
  std::vector<std::vector<PhotoPickerResult>> results;
};

// A key window whose root presents the pickers, and the driver as the host's camera and library.
struct Stage {
  UiEnvironment env;
  std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
  std::shared_ptr<Window> window = makeKeyWindow(root);
  std::shared_ptr<PickerDriver> driver = PickerDriver::install();
};

// The camera counts as available only while a camera source is registered: `PickerDriver::install`
// registers one, and `registerCameraSource(nullptr)` removes it. The photo library is available
// throughout.
TEST(ImagePicker, TheCameraExistsOnlyWithAHostSourceAndTheLibraryAlways) {
  UiEnvironment env;
  using Source = ImagePickerController::SourceType;
  EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(Source::camera));
  EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(Source::photoLibrary));
  const auto driver = PickerDriver::install();
  EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(Source::camera));
  EXPECT_TRUE(ImagePickerController::isSourceTypeAvailable(Source::photoLibrary));
  ImagePickerController::registerCameraSource(nullptr);
  EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(Source::camera));
}

TEST(ImagePicker, TheDelegateReceivesExactlyWhatTheCameraEndedWith) {
  const auto edited = picture(2, 2), original = picture(4, 3);
  struct Case {
    const char* name;
    std::optional<ImagePickerInfo> answer;  // none: cancelled
  } const cases[] = {
      {"edited and original", ImagePickerInfo{edited, original}},
      {"original only", ImagePickerInfo{std::nullopt, original}},
      {"neither", ImagePickerInfo{}},
      {"cancelled", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh stage per case keeps driver answers and presentations from leaking between cases.
    const Stage stage;
    const auto& root = stage.root;
    const auto& driver = stage.driver;
    // The driver answers the camera with this value when the picker appears; nullopt makes it
    // cancel.
    driver->answerCamera(c.answer);
    const auto delegate = std::make_shared<PickerRecordingDelegate>();
    const auto picker = ImagePickerController::make();
    picker->setSourceType(ImagePickerController::SourceType::camera);
    picker->setImagePickerDelegate(delegate);
    picker->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
    picker->navigationBar()->setTintColor(Color::systemRed());
    root->present(picker, false);
    settle();
    // Settling runs the presentation, which the driver records as a single appearance.
    EXPECT_EQ(driver->appeared().size(), 1u);
    // The delegate gets the answer exactly as given, an empty info included; a cancel gives no
    // info and one cancel instead.
    EXPECT_EQ(delegate->infos,
              c.answer ? std::vector<ImagePickerInfo>{*c.answer} : std::vector<ImagePickerInfo>{});
    EXPECT_EQ(delegate->cancels, c.answer ? 0 : 1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
  }
}

TEST(ImagePicker, KeepsItsSetupAndHoldsItsDelegateWeakly) {
  UiEnvironment env;
  const auto picker = ImagePickerController::make();
  // A new picker defaults to the photo library.
  EXPECT_EQ(picker->sourceType(), ImagePickerController::SourceType::photoLibrary);
  picker->setModalPresentationStyle(ModalPresentationStyle::popover);
  const auto anchor = std::make_shared<View>(Rect{0, 0, 40, 20});
  // With the popover style set, the picker offers a popover controller that keeps its source view.
  picker->popoverPresentationController()->setSourceView(anchor);
  EXPECT_EQ(picker->popoverPresentationController()->sourceView(), anchor);
  picker->navigationBar()->setTintColor(Color(1, 0, 0));
  EXPECT_EQ(picker->navigationBar()->tintColor(), Color(1, 0, 0));
  auto delegate = std::make_shared<PickerRecordingDelegate>();
  picker->setImagePickerDelegate(delegate);
  // The test held the only strong reference, so resetting it must leave the picker's delegate
  // null.
  delegate.reset();
  EXPECT_EQ(picker->imagePickerDelegate(), nullptr);
  PickerDriver::finish(picker, ImagePickerInfo{});  // nobody to tell: nothing happens
}

// Gives an image's description, a provided object's type identifier, or the error's domain.
// `std::get` throws `bad_variant_access` if the object holds none of these.
std::string describe(const LoadedObject& object) {
  if (const auto* image = std::get_if<Image>(&object)) return image->description();
  if (const auto* other = std::get_if<ProvidedObject>(&object))
    return "object " + other->typeIdentifier;
  return "error " + std::get<platform::NSError>(object).domain;
}

TEST(PhotoPicker, EachResultLoadsExactlyWhatTheLibraryHandedIn) {
  const platform::NSError failure{"PHPhotosErrorDomain", 3164, {}};
  struct Case {
    const char* name;
    std::vector<LoadedObject> items;  // empty: cancelled
    bool canLoadImage;
  } const cases[] = {
      {"cancelled", {}, false},
      {"a picture", {picture(3, 2)}, true},
      {"a video", {ProvidedObject{"public.movie"}}, false},
      {"a load error", {failure}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Stage stage;
    const auto& root = stage.root;
    const auto& driver = stage.driver;
    std::vector<PhotoPickerResult> answer;
    // Each library item is wrapped as a picker result the driver hands back.
    for (const auto& item : c.items) answer.push_back(photoResult(item));
    driver->answerPhotos(answer);
    const auto delegate = std::make_shared<PickerRecordingDelegate>();
    // One item at most, images only.
    const auto picker =
        PhotoPickerViewController::make({.selectionLimit = 1, .filter = PhotoPickerFilter::images});
    picker->setDelegate(delegate);
    root->present(picker, false);
    settle();
    // The delegate is called exactly once, even on a cancel, when it gets an empty vector.
    ASSERT_EQ(delegate->results.size(), 1u);
    const auto& results = delegate->results.front();
    ASSERT_EQ(results.size(), c.items.size());
    EXPECT_EQ(root->presentedViewController(), nullptr);
    for (std::size_t i = 0; i < results.size(); ++i) {
      const auto& provider = *results[i].itemProvider;
      // Only an image item can load as an image, so only the picture case reports true.
      EXPECT_EQ(provider.canLoadObject(ObjectKind::image), c.canLoadImage);
      std::vector<std::string> loaded;
      provider.loadObject([&](const LoadedObject& object) { loaded.push_back(describe(object)); });
      // The loading callback is queued rather than run inside `loadObject`; pumping below runs it.
      EXPECT_TRUE(loaded.empty()) << "never on the caller's stack";
      pump();
      // What loads must describe the same as what went in: the picture, the movie type or the
      // error domain.
      EXPECT_EQ(loaded, std::vector<std::string>{describe(c.items[i])});
    }
  }
}

TEST(PhotoPicker, ResultsPastTheSelectionLimitAreCut) {
  UiEnvironment env;
  const auto delegate = std::make_shared<PickerRecordingDelegate>();
  const auto picker =
      PhotoPickerViewController::make({.selectionLimit = 1, .filter = std::nullopt});
  picker->setDelegate(delegate);
  // Two results against a limit of 1: the delegate must receive only the first.
  PickerDriver::finish(picker, {photoResult(picture(1, 1)), photoResult(picture(2, 2))});
  ASSERT_EQ(delegate->results.size(), 1u);
  EXPECT_EQ(delegate->results.front().size(), 1u);
  // A nullopt filter is kept as given, not replaced by a default.
  EXPECT_EQ(picker->configuration().filter, std::nullopt);
}

TEST(PhotoPicker, LoadingCompletesOnTheGlobalQueueOfTheThreadedRuntime) {
  // A threaded runtime with 2 threads replaces the current one; the previous one is kept for
  // restoring.
  const auto runtime = platform::Runtime::makeThreaded(2);
  const auto previous = platform::Runtime::install(runtime);
  const auto provider = std::make_shared<const ItemProvider>(picture(2, 1));
  std::promise<bool> onGlobal;
  const auto caller = std::this_thread::get_id();
  // The callback checks that it runs on the global queue, on a thread other than the caller's,
  // with an image; the promise carries that result back.
  provider->loadObject([&](const LoadedObject& object) {
    onGlobal.set_value(runtime->globalQueue()->isCurrent() &&
                       std::this_thread::get_id() != caller &&
                       std::holds_alternative<Image>(object));
  });
  // Blocks until the callback has run on the other thread.
  EXPECT_TRUE(onGlobal.get_future().get());
  // Restores the previous runtime; `EXPECT` failures don't return early, so this always runs.
  platform::Runtime::install(previous);
}

}  // namespace
}  // namespace halvoran::ui::test_support
