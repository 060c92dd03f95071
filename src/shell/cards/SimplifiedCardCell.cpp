/*
 * Builds and fills the compact home card. `make` constructs the cell and runs `setupView`, which
 * lays out the shared card and then fixes the two spacer widths. `configure` fills one row, and
 * `prepareForReuse` restores the colours, spacer widths and leading square before the next
 * `configure`.
 */
#include "shell/cards/SimplifiedCardCell.h"

#include "uikit/theme/Styles.h"

namespace halvoran::shell {

SimplifiedCardCell::SimplifiedCardCell(Tag, ui::TableViewCellStyle style,
                                       std::string reuseIdentifier)
    : CardCell(style, std::move(reuseIdentifier)) {}

std::shared_ptr<SimplifiedCardCell> SimplifiedCardCell::make(const std::string& reuseIdentifier) {
  auto cell = std::make_shared<SimplifiedCardCell>(Tag{}, ui::TableViewCellStyle::defaultStyle,
                                                   reuseIdentifier);
  // The spacer width constraints stay empty until `setupView` runs, and `prepareForReuse` relies
  // on them.
  cell->setupView();
  return cell;
}

void SimplifiedCardCell::setupView() {
  setUpCard();
  // Arranged subviews lie in the order they are added: spacer, content container, then the
  // trailing spacer. `setUpContent` fills the container in between.
  mainStackView()->addArrangedSubview(leadingSpacerView());
  mainStackView()->addArrangedSubview(contentContainerView());
  setUpContent(kLeadingGap, true);
  mainStackView()->addArrangedSubview(trailingSpacerView());
  // The constraints are kept so that `prepareForReuse` can put back the widths 12 and 16 in place.
  leadingSpacerWidth_ = fixWidth(*leadingSpacerView(), kLeadingSpacer);
  trailingSpacerWidth_ = fixWidth(*trailingSpacerView(), kTrailingSpacer);
}

void SimplifiedCardCell::configure(const ui::Color& background, const ui::Color& border,
                                   const std::shared_ptr<ui::View>& leadingView,
                                   const std::optional<std::string>& title,
                                   const std::optional<std::string>& subtext) {
  setBackground(background);
  setBorder(border);
  placeLeadingView(leadingView);
  // The title is cleared when absent, while an absent subtext keeps the previous row's text.
  setLabelText(*titleLabel(), title, false);
  setLabelText(*subtextLabel(), subtext, true);
}

// The label texts stay for the next configure to set.
void SimplifiedCardCell::prepareForReuse() {
  CardCell::prepareForReuse();
  // Repaints the card from the current selection state.
  paintCard();
  setBorder(uikit::Styles::color(uikit::Styles::Color::primary));
  leadingSpacerWidth_->setConstant(kLeadingSpacer);
  trailingSpacerWidth_->setConstant(kTrailingSpacer);
  // After this, the leading square stays empty until a `configure` brings a leading view.
  emptyLeadingView();
}

}  // namespace halvoran::shell
