/*
 * Builds preset row configurations from the current body text size and lays out a content view: an
 * image beside a text stack, pinned inside fixed margins. Views must come from make, which runs
 * setUp before the first configuration. Each setConfiguration re-applies every field, so the
 * labels and the image hide whenever their value is absent.
 */
#include "platform/ui/table/ListContentConfiguration.h"

#include "platform/ui/view/LayoutConstraint.h"

namespace halvoran::ui {
namespace {

constexpr CGFloat kSecondarySizeDrop = 2;
constexpr CGFloat kImageSpacing = 16;
constexpr CGFloat kTextSpacing = 3;
constexpr CGFloat kSideBySideSpacing = 8;
// setUp negates the bottom and trailing insets so that the stack sits inside the view on those
// edges.
constexpr EdgeInsets kMargins{11, 16, 11, 16};

// Read on every call, so the presets follow the current preferred body size.
CGFloat bodySize() {
  return Font::preferredFont(TextStyle::body).pointSize();
}

}  // namespace

ListContentConfiguration ListContentConfiguration::cell() {
  // The aggregate order is text, secondaryText, image, textProperties, secondaryTextProperties,
  // then the side-by-side flag. For example, a 17-point body gives 17-point text and 15-point
  // secondary text.
  return {
      std::nullopt,
      std::nullopt,
      std::nullopt,
      {Font::systemFont(bodySize()), Color::label()},
      {Font::systemFont(bodySize() - kSecondarySizeDrop), Color::systemGray()},
      false,
  };
}

ListContentConfiguration ListContentConfiguration::valueCell() {
  auto configuration = cell();
  // Value cells show both texts at body size, unlike the smaller secondary text of cell().
  configuration.secondaryTextProperties.font = Font::systemFont(bodySize());
  configuration.prefersSideBySideTextAndSecondaryText = true;
  return configuration;
}

ListContentConfiguration ListContentConfiguration::plainHeader() {
  auto configuration = cell();
  configuration.textProperties.font = Font::boldSystemFont(bodySize());
  return configuration;
}

ListContentView::ListContentView(Tag) {}

std::shared_ptr<ListContentView> ListContentView::make(ListContentConfiguration configuration) {
  auto view = std::make_shared<ListContentView>(Tag{});
  view->setUp();
  view->setConfiguration(std::move(configuration));
  return view;
}

void ListContentView::setUp() {
  textStack_->setAxis(LayoutAxis::vertical);
  textStack_->setSpacing(kTextSpacing);
  textStack_->addArrangedSubview(textLabel_);
  textStack_->addArrangedSubview(secondaryTextLabel_);
  rowStack_->setAxis(LayoutAxis::horizontal);
  rowStack_->setSpacing(kImageSpacing);
  rowStack_->setAlignment(StackAlignment::center);
  rowStack_->addArrangedSubview(imageView_);
  rowStack_->addArrangedSubview(textStack_);
  addSubview(rowStack_);
  // Turned off so that the anchor constraints below place the stack instead of its frame.
  rowStack_->setTranslatesAutoresizingMaskIntoConstraints(false);
  LayoutConstraint::activate({
      rowStack_->topAnchor().constraintEqualTo(topAnchor(), kMargins.top),
      rowStack_->bottomAnchor().constraintEqualTo(bottomAnchor(), -kMargins.bottom),
      rowStack_->leadingAnchor().constraintEqualTo(leadingAnchor(), kMargins.left),
      rowStack_->trailingAnchor().constraintEqualTo(trailingAnchor(), -kMargins.right),
  });
}

void ListContentView::setConfiguration(ListContentConfiguration configuration) {
  configuration_ = std::move(configuration);
  apply();
}

void ListContentView::apply() {
  const auto& c = configuration_;
  imageView_->setImage(c.image);
  imageView_->setHidden(!c.image);
  textLabel_->setText(c.text);
  textLabel_->setFont(c.textProperties.font);
  textLabel_->setTextColor(c.textProperties.color);
  textLabel_->setHidden(!c.text);
  secondaryTextLabel_->setText(c.secondaryText);
  secondaryTextLabel_->setFont(c.secondaryTextProperties.font);
  secondaryTextLabel_->setTextColor(c.secondaryTextProperties.color);
  secondaryTextLabel_->setHidden(!c.secondaryText);
  // Stacked texts use the 3-point gap and side-by-side texts the 8-point gap; this overwrites
  // setUp's vertical axis on every apply.
  const bool sideBySide = c.prefersSideBySideTextAndSecondaryText;
  textStack_->setAxis(sideBySide ? LayoutAxis::horizontal : LayoutAxis::vertical);
  textStack_->setSpacing(sideBySide ? kSideBySideSpacing : kTextSpacing);
}

}  // namespace halvoran::ui
