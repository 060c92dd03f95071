#pragma once

#include <memory>
#include <optional>

#include "platform/ui/canvas/CanvasView.h"
#include "platform/ui/values/Image.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/View.h"

namespace halvoran::forms {

// The white signing box: a canvas drawn on with a black pen, over a base line and "Sign Here".
// It always keeps the light look, so the ink is black whatever the appearance.
class HLVSignatureView : public ui::View {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kBorderWidth = 1;
  static constexpr ui::CGFloat kSignHereFontSize = 25;
  static constexpr ui::CGFloat kLineInset = 5;
  // The base line sits at three quarters of the canvas's bottom margin.
  static constexpr ui::CGFloat kLinePosition = 0.75;
  static constexpr ui::CGFloat kLabelGap = 10;

  HLVSignatureView(Tag, ui::Rect frame);
  static std::shared_ptr<HLVSignatureView> make(ui::Rect frame = {});

  bool readyToDraw() const { return readyToDraw_; }
  const std::shared_ptr<ui::CanvasView>& canvas();
  ui::CGFloat maxStrokeWidth() const { return maxStrokeWidth_; }
  const ui::Color& strokeColor() const { return strokeColor_; }
  ui::CGFloat strokeAlpha() const { return strokeAlpha_; }
  const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
  const std::shared_ptr<ui::Label>& lblSignHere() const { return lblSignHere_; }

  // A picture is never drawing data, so the canvas stays as it is.
  void restoreDrawing(const std::optional<ui::Image>& image);
  // The drawing over the whole box, in the box's own (light) look, at the scale of the screen
  // of its window, or 1 without a window. Nothing when the box has no size.
  std::optional<ui::Image> renderedImage();
  // Scales the drawing by newHeight / oldHeight on both axes; a height of 0 leaves it as it is.
  void rescaleDrawing(ui::CGFloat newHeight, ui::CGFloat oldHeight);

  void updateConstraints() override;

 private:
  void setupView();
  void installConstraints();

  bool readyToDraw_ = false;
  std::shared_ptr<ui::CanvasView> canvas_;
  ui::CGFloat maxStrokeWidth_ = 4.0;
  ui::Color strokeColor_ = ui::Color::black();
  ui::CGFloat strokeAlpha_ = 1.0;
  const std::shared_ptr<ui::View> lineView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::Label> lblSignHere_ = std::make_shared<ui::Label>();
};

}  // namespace halvoran::forms
