#pragma once

#include <memory>

#include "forms/signature/HLVSignatureView.h"
#include "forms/signature/HLVSignatureViewControllerDelegate.h"
#include "platform/ui/controller/ViewController.h"
#include "uikit/buttons/FancyButton.h"

namespace halvoran::forms {

// The screen the patient signs on: the signing box centred on a dark ground with CLEAR in its
// corner, Cancel and Accept in the bar. Accept hands a non-empty drawing to the delegate as a
// picture of the whole box; both close the screen. A size change keeps the strokes where they
// were relative to the box.
class HLVSignatureVC : public ui::ViewController {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kCornerRadius = 5;
  static constexpr ui::CGFloat kSafeInset = 1;
  static constexpr ui::CGFloat kClearInset = 5;
  static constexpr ui::CGFloat kClearMinWidth = 80;
  static constexpr ui::CGFloat kClearHeight = 30;
  static constexpr ui::CGFloat kClearMaxTextSize = 25;

  explicit HLVSignatureVC(Tag);
  static std::shared_ptr<HLVSignatureVC> make();

  const std::shared_ptr<HLVSignatureView>& signatureView() const { return signatureView_; }
  const std::shared_ptr<uikit::FancyButton>& btnClear() const { return btnClear_; }
  std::shared_ptr<HLVSignatureViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<HLVSignatureViewControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  void cancelButtonTapped();
  void saveButtonTapped();
  void clearButtonTapped();

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void viewWillTransition(ui::Size size,
                          const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;

 private:
  std::shared_ptr<HLVSignatureVC> self();
  void setUpBarButtons();
  void layOutBox();
  void layOutClearButton();

  const std::shared_ptr<HLVSignatureView> signatureView_ = HLVSignatureView::make();
  std::weak_ptr<HLVSignatureViewControllerDelegate> delegate_;
  const std::shared_ptr<uikit::FancyButton> btnClear_ = uikit::FancyButton::make();
};

}  // namespace halvoran::forms
