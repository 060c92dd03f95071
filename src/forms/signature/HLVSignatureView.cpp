/*
 * Builds the white signing box. make constructs the view and then calls setupView, which styles
 * it, adds the base line, the label and the canvas, sets the pen, and installs the constraints.
 * installConstraints works only once, guarded by readyToDraw_, whether reached from setupView or
 * from updateConstraints. Rendering and rescaling both act on the canvas drawing.
 */
#include "forms/signature/HLVSignatureView.h"

#include "platform/texts/FormTexts.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {

HLVSignatureView::HLVSignatureView(Tag, ui::Rect frame) : View(frame) {}

std::shared_ptr<HLVSignatureView> HLVSignatureView::make(ui::Rect frame) {
  auto view = std::make_shared<HLVSignatureView>(Tag{}, frame);
  view->setupView();
  return view;
}

const std::shared_ptr<ui::CanvasView>& HLVSignatureView::canvas() {
  // Created on first use; every later call returns the same canvas.
  if (!canvas_) canvas_ = std::make_shared<ui::CanvasView>();
  return canvas_;
}

void HLVSignatureView::setupView() {
  setOverrideUserInterfaceStyle(ui::UserInterfaceStyle::light);
  setBackgroundColor(ui::Color::white());
  layer().borderColor = ui::Color::black().cgColor();
  layer().borderWidth = kBorderWidth;
  const auto& board = canvas();
  board->setBackgroundColor(ui::Color::clear());
  board->setDrawingPolicy(ui::CanvasDrawingPolicy::anyInput);
  lineView_->setBackgroundColor(ui::Color::black());
  lblSignHere_->setText(texts::localized(texts::SignatureStrings::signHereLabel, "Sign Here"));
  lblSignHere_->setFont(ui::Font::boldSystemFont(kSignHereFontSize));
  lblSignHere_->setTextColor(uikit::Styles::color(uikit::Styles::Color::coal_70));
  addSubview(lineView_);
  addSubview(lblSignHere_);
  // The canvas is added last, so strokes are drawn above the line and the label.
  addSubview(board);
  // The tool is read from the fields here just once, so changing the stroke fields later leaves it
  // as it is.
  board->setTool({ui::InkingTool::InkType::pen, strokeColor_.withAlphaComponent(strokeAlpha_),
                  maxStrokeWidth_});
  // This forces a constraint pass; whichever of it and the direct call below comes first installs
  // the constraints, and readyToDraw_ makes the other do nothing.
  setNeedsUpdateConstraints();
  updateConstraintsIfNeeded();
  installConstraints();
}

void HLVSignatureView::updateConstraints() {
  View::updateConstraints();
  installConstraints();
}

void HLVSignatureView::installConstraints() {
  // Set before the work is done, so a second call returns at once.
  if (readyToDraw_) return;
  readyToDraw_ = true;
  const auto& board = canvas();
  for (const auto& view :
       {std::shared_ptr<ui::View>(board), lineView_, std::shared_ptr<ui::View>(lblSignHere_)}) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  const auto margins = board->layoutMarginsGuide();
  const auto line = lineView_;
  // The base line's bottom follows a fraction of the margin's position, which no anchor says.
  const auto lineBottom = std::make_shared<ui::LayoutConstraint>(
      ui::LayoutConstraint::Terms{line, ui::LayoutAttribute::bottom, ui::LayoutRelation::equal,
                                  margins, ui::LayoutAttribute::bottom, kLinePosition, 0});
  // The line is 1 point high and 5 points in from each side margin; the label sits 10 points below
  // the line's margin guide and is centred on the box.
  ui::LayoutConstraint::activate({
      board->topAnchor().constraintEqualTo(topAnchor(), kBorderWidth),
      board->bottomAnchor().constraintEqualTo(bottomAnchor(), kBorderWidth),
      board->leadingAnchor().constraintEqualTo(leadingAnchor(), kBorderWidth),
      board->trailingAnchor().constraintEqualTo(trailingAnchor(), kBorderWidth),
      line->heightAnchor().constraintEqualToConstant(1),
      line->leadingAnchor().constraintEqualTo(margins->leadingAnchor(), kLineInset),
      line->trailingAnchor().constraintEqualTo(margins->trailingAnchor(), -kLineInset),
      lineBottom,
      lblSignHere_->topAnchor().constraintEqualTo(line->layoutMarginsGuide()->bottomAnchor(),
                                                  kLabelGap),
      lblSignHere_->centerXAnchor().constraintEqualTo(centerXAnchor()),
  });
}

void HLVSignatureView::restoreDrawing(const std::optional<ui::Image>& image) {
  // What the field shows is a picture, never drawing data: there is nothing to read back.
  (void)image;
}

std::optional<ui::Image> HLVSignatureView::renderedImage() {
  // Makes the box's light trait collection current while rendering, so colours resolve in the
  // light style set by setupView.
  const ui::TraitCollection::ScopedCurrent current(traitCollection());
  const auto scale = window() ? ui::Screen::main().scale() : ui::CGFloat{1};
  return canvas()->drawing().image(bounds(), scale);
}

void HLVSignatureView::rescaleDrawing(ui::CGFloat newHeight, ui::CGFloat oldHeight) {
  // A box of no height gives no scale: the drawing stays as it is.
  if (!(newHeight > 0) || !(oldHeight > 0)) return;
  const auto& board = canvas();
  board->setDrawing(board->drawing().transformed(newHeight / oldHeight));
}

}  // namespace halvoran::forms
