#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "forms/fields/FieldViewBase.h"
#include "forms/signature/HLVSignatureViewControllerDelegate.h"
#include "platform/ui/view/ImageView.h"
#include "uikit/buttons/FancyButton.h"

namespace halvoran::forms {

class ActionMessageSignatureFieldView;

// The form host's side of a signature field. Held weakly.
class ActionMessageSignatureFieldViewDelegate {
 public:
  virtual ~ActionMessageSignatureFieldViewDelegate() = default;
  // The accepted picture under the field's name, or none after CLEAR.
  virtual void signatureChanged(const std::string& fieldName,
                                const std::optional<ui::Image>& image) = 0;
  // The patient tapped the box: open the capture screen with this title for the field.
  virtual void openSignatureScreen(
      const std::shared_ptr<ActionMessageSignatureFieldView>& fieldView, const std::string& title,
      const std::optional<ui::Image>& image) = 0;
};

// The capture screen's title for a field's subtext: the text inside its first pair of
// parentheses (possibly empty), else "Signature".
std::string signatureScreenTitle(const std::optional<std::string>& subtext);

// A "signature" field: the title, a white 3:1 box that reads "Tap Here To Sign" and opens the
// capture screen through the host, and below it the subtext beside CLEAR (stacked at large text
// sizes on a phone held upright). An accepted signature shows in the box and goes to the host
// under the field's name; CLEAR takes it away. A field without label or subtext shows nothing.
class ActionMessageSignatureFieldView : public FieldViewBase,
                                        public HLVSignatureViewControllerDelegate {
  struct Tag {};

 public:
  static constexpr double kPromptFactor = 1.3;
  static constexpr ui::CGFloat kBoxCornerRadius = 5;
  static constexpr ui::CGFloat kRowSpacing = 10;
  static constexpr ui::CGFloat kClearMaxTextSize = 30;
  static constexpr ui::CGFloat kClearMinWidth = 80;
  static constexpr ui::CGFloat kClearMinHeight = 30;
  static constexpr double kClearFade = 0.5;

  ActionMessageSignatureFieldView(Tag, Field field);
  static std::shared_ptr<ActionMessageSignatureFieldView> make(Field field);

  std::shared_ptr<ActionMessageSignatureFieldViewDelegate> signatureFieldDelegate() const {
    return signatureFieldDelegate_.lock();
  }
  void setSignatureFieldDelegate(std::weak_ptr<ActionMessageSignatureFieldViewDelegate> delegate) {
    signatureFieldDelegate_ = std::move(delegate);
  }

  const std::shared_ptr<uikit::FancyButton>& clearButton() const { return clearButton_; }
  const std::shared_ptr<ui::View>& sigBackgroundView() const { return sigBackgroundView_; }
  const std::shared_ptr<ui::Label>& lblSubtext() const { return lblSubtext_; }
  const std::shared_ptr<ui::Label>& lblTitle() const { return label(); }
  const std::shared_ptr<ui::StackView>& horzStack() const { return horzStack_; }
  const std::shared_ptr<ui::Label>& lblTapHere() const { return lblTapHere_; }
  const std::shared_ptr<ui::ImageView>& signatureImgView() const { return signatureImgView_; }

  // Never: the field has no text input.
  bool isActive() const override { return false; }
  // A held picture shows in the box with the prompt hidden; anything else is ignored.
  void showAnswer(const HeldAnswer& answer) override;

  void signatureButtonTapped();
  void clearButtonTapped();
  void signatureCaptured(const ui::Image& image) override;

  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  void setupView();
  void setUpBox();
  void setUpRow();
  void applyFonts();
  void chooseRowAxis();
  void showSignature(const ui::Image& image);

  std::weak_ptr<ActionMessageSignatureFieldViewDelegate> signatureFieldDelegate_;
  // The subtext does not change, so neither does the capture screen's title read from it.
  const std::optional<std::string> titleInSubtext_;
  const std::shared_ptr<uikit::FancyButton> clearButton_ = uikit::FancyButton::make();
  const std::shared_ptr<ui::View> sigBackgroundView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::Label> lblSubtext_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::StackView> horzStack_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::Label> lblTapHere_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::ImageView> signatureImgView_ = std::make_shared<ui::ImageView>();
};

}  // namespace halvoran::forms
