/*
 * Builds the banner card once and then only reacts to it. make() creates the view and runs
 * setUp(), which styles the layer and nests a horizontal button stack inside a main stack, beside
 * the message label and a flexible spacer. setUp() also wires both buttons and a pan recognizer
 * back to the banner through weak pointers. applyTraits() sets everything that depends on
 * appearance or text size and runs again from traitCollectionDidChange. configure() supplies the
 * text and the closures, and the tap and pan handlers only call those closures, so the banner
 * never moves or removes itself.
 */
#include "conversation/banners/StreamBannerView.h"

#include "platform/texts/SharedTexts.h"
#include "platform/ui/values/Font.h"
#include "uikit/helpers/TextSize.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation {
namespace stream_banner_detail {

using uikit::Styles;

// Two points under the body style's size, read on each call so it follows the user's text size; a
// body size of 17 gives 15.
ui::CGFloat bannerTextSize() {
  return ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2;
}

// Required hugging keeps the view from stretching wider than its content; the caller chooses how
// hard it resists being squeezed.
void holdWidth(ui::View& view, ui::LayoutPriority compression) {
  view.setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::horizontal);
  view.setContentCompressionResistancePriority(compression, ui::LayoutAxis::horizontal);
}

}  // namespace stream_banner_detail

using stream_banner_detail::bannerTextSize;
using stream_banner_detail::holdWidth;
using uikit::Styles;

StreamBannerView::StreamBannerView(Tag, ui::Rect frame) : View(frame) {}

// The private Tag keeps outside code on this path, so setUp only runs on a banner already owned by
// a shared_ptr, which it needs in order to hand out weak pointers to itself.
std::shared_ptr<StreamBannerView> StreamBannerView::make(ui::Rect frame) {
  auto banner = std::make_shared<StreamBannerView>(Tag{}, frame);
  banner->setUp();
  return banner;
}

void StreamBannerView::setUp() {
  auto& banner = layer();
  banner.cornerRadius = kCornerRadius;
  banner.borderWidth = 1;
  banner.shadowOpacity = 1;
  banner.shadowOffset = {3, 3};
  banner.shadowRadius = 3;
  setBackgroundColor(Styles::color(Styles::Color::backgroundLight));

  stackView_->setAlignment(ui::StackAlignment::fill);
  stackView_->setDistribution(ui::StackDistribution::fill);
  stackView_->setSpacing(kSpacing);
  stackView_->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                      ui::LayoutAxis::horizontal);
  stackView_->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                      ui::LayoutAxis::vertical);
  addSubview(stackView_);
  stackView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  // Inset 16 points on every side, so the card is the stack's content plus 32 points in each
  // direction.
  ui::LayoutConstraint::activate({
      stackView_->leadingAnchor().constraintEqualTo(leadingAnchor(), kInset),
      stackView_->trailingAnchor().constraintEqualTo(trailingAnchor(), -kInset),
      stackView_->topAnchor().constraintEqualTo(topAnchor(), kInset),
      stackView_->bottomAnchor().constraintEqualTo(bottomAnchor(), -kInset),
  });

  lblBannerMsg_->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  lblBannerMsg_->setNumberOfLines(0);
  lblBannerMsg_->setTextAlignment(ui::TextAlignment::left);
  // The label gives way before the buttons (defaultHigh against their required), so a long message
  // wraps onto more lines instead of squeezing the buttons.
  holdWidth(*lblBannerMsg_, ui::LayoutPriority::defaultHigh());
  stackView_->addArrangedSubview(lblBannerMsg_);

  // The spacer hugs loosely, so any spare width lands here and pushes the buttons to the trailing
  // edge.
  const auto spacer = std::make_shared<ui::View>();
  spacer->setBackgroundColor(ui::Color::clear());
  spacer->setContentHuggingPriority(ui::LayoutPriority::defaultLow(), ui::LayoutAxis::horizontal);
  spacer->setTranslatesAutoresizingMaskIntoConstraints(false);
  spacer->widthAnchor().constraintGreaterThanOrEqualToConstant(0)->setActive(true);
  stackView_->addArrangedSubview(spacer);

  buttonStackView_->setAxis(ui::LayoutAxis::horizontal);
  buttonStackView_->setAlignment(ui::StackAlignment::fill);
  buttonStackView_->setDistribution(ui::StackDistribution::fill);
  buttonStackView_->setSpacing(kSpacing);
  stackView_->addArrangedSubview(buttonStackView_);

  btnPerformAction_->setTitleColor(Styles::color(Styles::Color::text), ui::controlStateNormal);
  holdWidth(*btnPerformAction_, ui::LayoutPriority::required());
  // A weak target, so the button does not keep the banner alive.
  btnPerformAction_->addTarget(
      std::weak_ptr(std::static_pointer_cast<StreamBannerView>(sharedView())),
      &StreamBannerView::actionButtonTapped, ui::touchUpInside);
  buttonStackView_->addArrangedSubview(btnPerformAction_);

  btnClose_->setImage(Styles::symbolImage("xmark"), ui::controlStateNormal);
  btnClose_->setAccessibilityLabel(
      texts::localized(texts::SharedStrings::closeButtonTitle, "CLOSE"));
  btnClose_->setTintColor(Styles::color(Styles::Color::text));
  holdWidth(*btnClose_, ui::LayoutPriority::required());
  btnClose_->addTarget(std::weak_ptr(std::static_pointer_cast<StreamBannerView>(sharedView())),
                       &StreamBannerView::closeButtonTapped, ui::touchUpInside);
  buttonStackView_->addArrangedSubview(btnClose_);

  panRecognizer_ = std::make_shared<ui::PanGestureRecognizer>();
  const auto self = std::static_pointer_cast<StreamBannerView>(sharedView());
  panRecognizer_->addTarget(std::weak_ptr(self), &StreamBannerView::handlePan);
  panRecognizer_->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(self));
  addGestureRecognizer(panRecognizer_);

  applyTraits();
}

void StreamBannerView::applyTraits() {
  // Layer colours are fixed values, so each is resolved against the current trait collection and
  // has to be resolved again whenever that changes.
  layer().borderColor = Styles::color(Styles::Color::border).resolve(traitCollection());
  layer().shadowColor = Styles::color(Styles::Color::shadowColor).resolve(traitCollection());
  lblBannerMsg_->setFont(ui::Font::systemFont(bannerTextSize(), ui::FontWeight::regular));
  // At 0.8 of the message size, a 15-point message gives a 12-point bold title.
  btnPerformAction_->titleLabel()->setFont(
      ui::Font::boldSystemFont(bannerTextSize() * kActionFontFactor));
  // With a large content size the stack turns vertical, putting the spacer and the buttons below
  // the message instead of beside it.
  stackView_->setAxis(uikit::isLargeContentSize(*this) ? ui::LayoutAxis::vertical
                                                       : ui::LayoutAxis::horizontal);
}

void StreamBannerView::configure(const std::string& message,
                                 const std::optional<std::string>& buttonTitle,
                                 std::function<void()> closeAction,
                                 std::function<void()> buttonAction) {
  lblBannerMsg_->setText(message);
  lblBannerMsg_->setAccessibilityLabel(message);
  closeAction_ = std::move(closeAction);
  // When either one is missing, the button is removed from the button stack and from its
  // superview; buttonAction_ is then left untouched and keeps whatever it held.
  if (!buttonAction || !buttonTitle) {
    buttonStackView_->removeArrangedSubview(btnPerformAction_);
    btnPerformAction_->removeFromSuperview();
  } else {
    buttonAction_ = std::move(buttonAction);
    btnPerformAction_->setTitle(*buttonTitle, ui::controlStateNormal);
  }
  // Layout runs at once, so the banner's size matches the new text by the time configure returns.
  setNeedsLayout();
  layoutIfNeeded();
}

void StreamBannerView::actionButtonTapped() {
  if (buttonAction_) buttonAction_();
}

void StreamBannerView::closeButtonTapped() {
  if (closeAction_) closeAction_();
}

void StreamBannerView::handlePan(ui::GestureRecognizer& recognizer) {
  using State = ui::GestureRecognizerState;
  const auto state = recognizer.state();
  // Began and any other state are ignored; only a moving, finished or cancelled pan is checked.
  if (state != State::changed && state != State::ended && state != State::cancelled) return;
  const auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer);
  // Upward is negative: a flick at -250 points per second is below -100 and closes the banner,
  // while -50 or any downward pan does nothing.
  if (pan == nullptr || pan->velocity().y >= kCloseVelocity) return;
  if (closeAction_) closeAction_();
}

void StreamBannerView::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  View::traitCollectionDidChange(previous);
  applyTraits();
}

}  // namespace halvoran::conversation
