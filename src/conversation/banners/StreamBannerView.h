#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/control/Button.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/View.h"

namespace halvoran::conversation {

// A small card that floats over the top of the conversation to tell the patient something that
// needs attention: a message, an optional action button and a close button. A quick upward flick
// counts as closing it. The banner only lays out, styles and reports taps and flicks: its owner
// places it, animates it and takes it away inside the close action.
class StreamBannerView : public ui::View, public ui::GestureRecognizerDelegate {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kCornerRadius = 5;
  static constexpr ui::CGFloat kInset = 16;
  static constexpr ui::CGFloat kSpacing = 10;
  static constexpr ui::CGFloat kActionFontFactor = 0.8;
  // An upward flick faster than this (points per second, upwards negative) closes the banner.
  static constexpr ui::CGFloat kCloseVelocity = -100;

  StreamBannerView(Tag, ui::Rect frame);
  static std::shared_ptr<StreamBannerView> make(ui::Rect frame = {});

  // Shows `message` (text and accessibility label) and keeps `closeAction`. The action button
  // stays only when both `buttonTitle` and `buttonAction` are given; otherwise it leaves the
  // banner for good.
  void configure(const std::string& message, const std::optional<std::string>& buttonTitle,
                 std::function<void()> closeAction, std::function<void()> buttonAction);

  void actionButtonTapped();
  void closeButtonTapped();
  // Changed, ended or cancelled with an upward velocity beyond kCloseVelocity runs the close
  // action, every time it qualifies; the banner does not follow the finger.
  void handlePan(ui::GestureRecognizer& recognizer);
  // Colours of the layer, fonts and the stack's direction follow the appearance and text size.
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

  const std::shared_ptr<ui::Label>& lblBannerMsg() const { return lblBannerMsg_; }
  const std::shared_ptr<ui::Button>& btnPerformAction() const { return btnPerformAction_; }
  const std::shared_ptr<ui::Button>& btnClose() const { return btnClose_; }
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const std::shared_ptr<ui::StackView>& buttonStackView() const { return buttonStackView_; }
  const std::shared_ptr<ui::PanGestureRecognizer>& panRecognizer() const { return panRecognizer_; }
  const std::function<void()>& buttonAction() const { return buttonAction_; }
  const std::function<void()>& closeAction() const { return closeAction_; }

 private:
  void setUp();
  void applyTraits();

  const std::shared_ptr<ui::Label> lblBannerMsg_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Button> btnPerformAction_ = ui::Button::make();
  const std::shared_ptr<ui::Button> btnClose_ = ui::Button::make();
  const std::shared_ptr<ui::StackView> stackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::StackView> buttonStackView_ = std::make_shared<ui::StackView>();
  std::shared_ptr<ui::PanGestureRecognizer> panRecognizer_;
  std::function<void()> buttonAction_;
  std::function<void()> closeAction_;
};

}  // namespace halvoran::conversation
