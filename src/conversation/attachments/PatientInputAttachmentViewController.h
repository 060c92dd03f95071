#pragma once

#include <memory>

#include "conversation/attachments/ImagePicker.h"
#include "conversation/attachments/ImagePickerDelegate.h"
#include "platform/dispatch/Queue.h"
#include "platform/ui/control/Button.h"
#include "platform/ui/controller/ViewController.h"

namespace halvoran::conversation {

// The paperclip of the message input bar: a tap closes the keyboard and opens the photo-source
// sheet; the picked picture is stood upright at one pixel a point and reduced to 2000 x 4000
// pixels off the main thread, then sent into the open conversation as a new local message. Its
// view is the button. Main thread.
class PatientInputAttachmentViewController : public ui::ViewController, public ImagePickerDelegate {
  struct Tag {};

 public:
  // The largest upload, in pixels.
  static constexpr ui::CGFloat kMaxUploadWidth = 2000;
  static constexpr ui::CGFloat kMaxUploadHeight = 4000;
  static constexpr const char* kButtonImageName = "paperclip";

  PatientInputAttachmentViewController(Tag, std::shared_ptr<ui::Button> button,
                                       std::shared_ptr<ImagePicker> imagePicker);
  // Dresses `button` as the paperclip.
  static std::shared_ptr<PatientInputAttachmentViewController> make(
      std::shared_ptr<ui::Button> button = ui::Button::make(),
      std::shared_ptr<ImagePicker> imagePicker = ImagePicker::make());

  const std::shared_ptr<ui::Button>& button() const { return button_; }
  const std::shared_ptr<ImagePicker>& imagePicker() const { return imagePicker_; }

  void loadView() override;
  // Takes the picker as its child and its delegate, and listens to the button.
  void viewDidLoad() override;

  void didTapAttachmentButton();
  void imagePickerDidSelect(const std::shared_ptr<ImagePicker>& picker,
                            const ui::Image& image) override;

 private:
  std::shared_ptr<PatientInputAttachmentViewController> self();
  void setUpButton();

  const std::shared_ptr<ui::Button> button_;
  const std::shared_ptr<ImagePicker> imagePicker_;
};

// Where pictures are prepared for upload: the global queue of the runtime in use.
platform::QueuePtr backgroundQueue();

}  // namespace halvoran::conversation
