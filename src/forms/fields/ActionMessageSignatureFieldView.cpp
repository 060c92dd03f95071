/*
 * Builds a signature field: a title, a white bordered box whose tap asks the delegate to open the
 * capture screen, and a row holding the subtext and a CLEAR button. The capture screen's title
 * comes from the first parenthesised text of the subtext and is worked out once in the
 * constructor. A captured image arrives through signatureCaptured, goes to the delegate under the
 * field's name, and is shown in the box with the prompt hidden. CLEAR reports no image and fades
 * the prompt back in. Fonts and the row's axis are set when the view is built and set again on
 * each trait change once built.
 */
#include "forms/fields/ActionMessageSignatureFieldView.h"

#include <memory>

#include "forms/model/FormTextScan.h"
#include "forms/signature/SignatureCanvas.h"
#include "platform/texts/FormTexts.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "uikit/helpers/TextSize.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {
namespace signature_field_detail {

// A present but empty parenthesised text is kept as the title; only a missing one falls back to
// the localised "Signature".
std::string titleOr(const std::optional<std::string>& inSubtext) {
  if (inSubtext) return *inSubtext;
  return texts::localized(texts::ActionMessageFieldStrings::signatureTitleFallback, "Signature");
}

// Required hugging and compression resistance keep the view at its content size along that axis.
void holdBothWays(ui::View& view, ui::LayoutAxis axis) {
  view.setContentHuggingPriority(ui::LayoutPriority::required(), axis);
  view.setContentCompressionResistancePriority(ui::LayoutPriority::required(), axis);
}

}  // namespace signature_field_detail

std::string signatureScreenTitle(const std::optional<std::string>& subtext) {
  // Uses the same lookup as the constructor's titleInSubtext_, so this title matches the one
  // passed when the box is tapped.
  return signature_field_detail::titleOr(subtext ? firstParenthesised(*subtext) : std::nullopt);
}

ActionMessageSignatureFieldView::ActionMessageSignatureFieldView(Tag, Field field)
    : FieldViewBase(std::move(field)),
      titleInSubtext_(this->field().subtext ? firstParenthesised(*this->field().subtext)
                                            : std::nullopt) {}

std::shared_ptr<ActionMessageSignatureFieldView> ActionMessageSignatureFieldView::make(
    Field field) {
  auto view = std::make_shared<ActionMessageSignatureFieldView>(Tag{}, std::move(field));
  view->setupView();
  return view;
}

void ActionMessageSignatureFieldView::setupView() {
  // Without a subtext there is nothing to build beyond the priorities.
  if (!field().subtext) {
    // Called with an empty type list only to set the priority; its result is ignored because
    // nothing else is built.
    buildFrame({}, ui::LayoutPriority::defaultLow());
    return;
  }
  if (!buildFrame({model::ActionMessagesFieldType::signature}, ui::LayoutPriority::defaultLow())) {
    return;
  }
  signature_field_detail::holdBothWays(*lblTitle(), ui::LayoutAxis::vertical);
  setUpBox();
  setUpRow();
  applyFonts();
}

void ActionMessageSignatureFieldView::setUpBox() {
  auto& box = *sigBackgroundView_;
  box.setOverrideUserInterfaceStyle(ui::UserInterfaceStyle::light);
  box.setBackgroundColor(ui::Color::white());
  box.layer().cornerRadius = kBoxCornerRadius;
  box.layer().borderColor = ui::Color::black().cgColor();
  box.layer().borderWidth = 1;
  box.setClipsToBounds(true);
  box.setTranslatesAutoresizingMaskIntoConstraints(false);
  stackView()->addArrangedSubview(sigBackgroundView_);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(weakSelf<ActionMessageSignatureFieldView>(),
                 &ActionMessageSignatureFieldView::signatureButtonTapped);
  box.addGestureRecognizer(tap);
  auto& prompt = *lblTapHere_;
  prompt.setText(texts::localized(texts::ActionMessageFieldStrings::tapToSignSignatureText,
                                  "Tap Here To Sign"));
  prompt.setTextColor(uikit::Styles::color(uikit::Styles::Color::coal_70));
  prompt.setNumberOfLines(0);
  prompt.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  prompt.setTextAlignment(ui::TextAlignment::center);
  prompt.setTranslatesAutoresizingMaskIntoConstraints(false);
  box.addSubview(lblTapHere_);
  signatureImgView_->setContentMode(ui::ContentMode::scaleAspectFit);
  pinInside(signatureImgView_, box);
  // The box's height follows its width by the capture canvas's height-to-width ratio, so a shown
  // signature keeps the shape it was drawn in.
  ui::LayoutConstraint::activate({
      box.heightAnchor().constraintEqualTo(
          box.widthAnchor(), ui::Multiplier{signatureCanvasHeight / signatureCanvasWidth}),
      prompt.leadingAnchor().constraintEqualTo(box.leadingAnchor()),
      prompt.trailingAnchor().constraintEqualTo(box.trailingAnchor()),
      prompt.centerXAnchor().constraintEqualTo(box.centerXAnchor()),
      prompt.centerYAnchor().constraintEqualTo(box.centerYAnchor()),
      prompt.topAnchor().constraintGreaterThanOrEqualTo(box.topAnchor()),
      prompt.bottomAnchor().constraintGreaterThanOrEqualTo(box.bottomAnchor()),
  });
}

void ActionMessageSignatureFieldView::setUpRow() {
  auto& row = *horzStack_;
  row.setDistribution(ui::StackDistribution::fill);
  row.setAlignment(ui::StackAlignment::fill);
  row.setSpacing(kRowSpacing);
  // The axis depends on the content size category; traitCollectionDidChange runs this again.
  chooseRowAxis();
  auto& subtext = *lblSubtext_;
  subtext.setText(*field().subtext);
  subtext.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  subtext.setNumberOfLines(0);
  subtext.setTextAlignment(ui::TextAlignment::left);
  // The subtext hugs horizontally but yields at high priority, while CLEAR resists at required
  // priority, so the subtext wraps before the button shrinks.
  subtext.setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::horizontal);
  subtext.setContentCompressionResistancePriority(ui::LayoutPriority::defaultHigh(),
                                                  ui::LayoutAxis::horizontal);
  auto& clear = *clearButton_;
  clear.setBackground(uikit::Styles::color(uikit::Styles::Color::text));
  clear.setConfig(uikit::FancyButton::Config::outline);
  clear.setMaxTextSize(kClearMaxTextSize);
  const auto title = texts::localized(texts::SignatureStrings::clearButton, "CLEAR");
  clear.setTitle(title);
  clear.setAccessibilityLabel(title);
  signature_field_detail::holdBothWays(clear, ui::LayoutAxis::horizontal);
  clear.addTarget(weakSelf<ActionMessageSignatureFieldView>(),
                  &ActionMessageSignatureFieldView::clearButtonTapped, ui::touchUpInside);
  clear.setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      clear.widthAnchor().constraintGreaterThanOrEqualToConstant(kClearMinWidth),
      clear.heightAnchor().constraintGreaterThanOrEqualToConstant(kClearMinHeight),
  });
  row.addArrangedSubview(lblSubtext_);
  row.addArrangedSubview(clearButton_);
  stackView()->addArrangedSubview(horzStack_);
}

void ActionMessageSignatureFieldView::applyFonts() {
  const auto font = fieldFont();
  lblTitle()->setFont(font);
  lblSubtext_->setFont(font);
  // The prompt is bold and kPromptFactor times the field font; for example, a 17-point font gives
  // 22.1 points.
  lblTapHere_->setFont(ui::Font::boldSystemFont(font.pointSize() * kPromptFactor));
}

void ActionMessageSignatureFieldView::chooseRowAxis() {
  horzStack_->setAxis(uikit::isLargeContentSize(*this) ? ui::LayoutAxis::vertical
                                                       : ui::LayoutAxis::horizontal);
}

void ActionMessageSignatureFieldView::showSignature(const ui::Image& image) {
  signatureImgView_->setImage(image);
  // Alpha 0 hides the prompt but keeps it in the layout, so its centring constraints still hold.
  lblTapHere_->setAlpha(0);
}

void ActionMessageSignatureFieldView::showAnswer(const HeldAnswer& answer) {
  // An unbuilt view has no box in its hierarchy, so a held image is ignored.
  if (!isBuilt()) return;
  if (const auto* image = std::get_if<ui::Image>(&answer)) showSignature(*image);
}

void ActionMessageSignatureFieldView::signatureButtonTapped() {
  const auto listener = signatureFieldDelegate();
  if (!listener) return;
  // The request carries the box's current image, possibly empty, together with the subtext title
  // or the fallback.
  listener->openSignatureScreen(
      std::static_pointer_cast<ActionMessageSignatureFieldView>(sharedView()),
      signature_field_detail::titleOr(titleInSubtext_), signatureImgView_->image());
}

void ActionMessageSignatureFieldView::signatureCaptured(const ui::Image& image) {
  const auto& name = field().name;
  // Without a field name, the image is neither reported nor shown.
  if (!name) return;
  if (const auto listener = signatureFieldDelegate()) listener->signatureChanged(*name, image);
  showSignature(image);
}

void ActionMessageSignatureFieldView::clearButtonTapped() {
  const auto& name = field().name;
  if (!name) return;
  if (const auto listener = signatureFieldDelegate()) {
    // The delegate hears of the removal at once; the image and the prompt change inside the fade
    // animation.
    listener->signatureChanged(*name, std::nullopt);
  }
  // The closure holds the views by shared pointer, so it does not depend on this view while it
  // animates.
  ui::View::animate(kClearFade, [box = signatureImgView_, prompt = lblTapHere_] {
    box->setImage(ui::Image());
    prompt->setAlpha(1);
  });
}

void ActionMessageSignatureFieldView::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  // The base class runs first; fonts and axis are redone only on a built view, because the labels
  // and the row are set up only then.
  FieldViewBase::traitCollectionDidChange(previous);
  if (!isBuilt()) return;
  applyFonts();
  chooseRowAxis();
}

}  // namespace halvoran::forms
