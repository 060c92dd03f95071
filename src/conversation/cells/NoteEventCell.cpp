/*
 * Builds and paints the card of a note row. make constructs the cell and then runs setUp, which
 * styles the header, body and cell, adds the card, then the stripes and the stack inside it, and
 * finally paints the colours of the current design. setUp has to run after construction because
 * the button's target is a weak pointer from self(), which needs the cell to be owned by a
 * shared_ptr already. The colours of each design come from one table, read by updateDesign and
 * again for the border when the appearance changes. A tap on the action button is forwarded to the
 * weakly held delegate, along with the stored action, stream id and action message name.
 */
#include "conversation/cells/NoteEventCell.h"

#include "conversation/views/SmallBodySize.h"
#include "platform/texts/ConversationTexts.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation {
namespace {

using texts::EventStreamStrings;
using uikit::Styles;
using Role = Styles::Color;

constexpr ui::CGFloat kCornerRadius = 4;
constexpr ui::CGFloat kBorderWidth = 1;
// The stack starts 8 points after the leading stripe and is inset 10 points from the other card
// edges; 10 is more than the 4-point trailing stripe, so content never covers it.
constexpr ui::CGFloat kStackAfterStripe = 8;
constexpr ui::CGFloat kStackInset = 10;
constexpr ui::CGFloat kSpacerMinWidth = 5;
constexpr ui::CGFloat kChevronSide = 20;
// The chevron glyph is scaled from the small body size. For example, a size of 14 gives a
// 17.5-point icon inside the 20-point square set by kChevronSide.
constexpr ui::CGFloat kChevronFactor = 1.25;
constexpr ui::CGFloat kAfterHeader = 5;
constexpr ui::CGFloat kAfterBody = 10;
constexpr ui::CGFloat kAfterTranslation = 10;

// The colours of one design: each stripe's alpha and colour, the card's border and fill.
struct DesignColors {
  // An alpha of 0 hides a stripe but keeps its place in the layout. In the table below, only the
  // goal design shows the trailing stripe, and it hides the leading one.
  ui::CGFloat lineAlpha;
  Role line;
  ui::CGFloat trailingAlpha;
  Role trailing;
  Role border;
  Role background;
};

// none breaks out of the switch to the shared default at the end, which is also what any value
// outside the enum gets: a visible leading stripe in the primary colour, a hidden trailing one,
// and the plain border and background.
DesignColors designColors(NoteCellDesign design) {
  switch (design) {
    case NoteCellDesign::none:
      break;
    case NoteCellDesign::nonBillable:
      return {1,
              Role::healthCoachBorder,
              0,
              Role::primary,
              Role::healthCoachBorder,
              Role::healthCoachBackground};
    case NoteCellDesign::goal:
      return {0, Role::goalBoarder, 1, Role::goalBoarder, Role::goalBoarder, Role::goalBackground};
  }
  return {1, Role::primary, 0, Role::primary, Role::border, Role::background};
}

// Required compression resistance means the layout never squeezes the view below its content size
// on that axis; on the vertical axis, labels with unlimited lines grow to fit instead of being
// cut.
void resist(ui::View& view, ui::LayoutAxis axis) {
  view.setContentCompressionResistancePriority(ui::LayoutPriority::required(), axis);
}

}  // namespace

NoteEventCell::NoteEventCell(Tag, ui::TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {}

// This is the only path to a set-up cell. setUp calls self(), which works only once the cell is
// owned by the shared_ptr made here.
std::shared_ptr<NoteEventCell> NoteEventCell::make(const std::string& reuseIdentifier) {
  auto cell =
      std::make_shared<NoteEventCell>(Tag{}, ui::TableViewCellStyle::defaultStyle, reuseIdentifier);
  cell->setUp();
  return cell;
}

std::shared_ptr<NoteEventCell> NoteEventCell::self() {
  return std::static_pointer_cast<NoteEventCell>(shared_from_this());
}

// Order matters here: the card must be in contentView before the stripes and stack are added into
// it and tied to its anchors. updateDesign runs last, so a new cell shows the none design until
// the presenter sets another one.
void NoteEventCell::setUp() {
  setUpHeader();
  setUpBody();
  setUpCell();
  layOutCard();
  layOutStripes();
  layOutStack();
  updateDesign();
}

void NoteEventCell::setUpHeader() {
  const auto text = Styles::color(Role::text);
  details_->setText(texts::localized(EventStreamStrings::detailsLabel, "DETAILS"));
  details_->setTextColor(text);
  details_->setFont(ui::Font::boldSystemFont(smallBodySize()));
  details_->setAccessibilityLabel(texts::localized(
      EventStreamStrings::detailsAccessibilityAnnouncement, "tap for more details"));
  // The chevron is drawn as an icon string in the text colour rather than as an image, so it
  // follows the same colour role as the labels.
  chevron_->setAttributedText(
      Styles::iconString(text, Styles::Icon::chevron, smallBodySize() * kChevronFactor));
  // With zero lines and vertical resistance, a long header wraps and makes the row taller instead
  // of being truncated.
  headerLabel_->setNumberOfLines(0);
  headerLabel_->setTextColor(text);
  resist(*headerLabel_, ui::LayoutAxis::vertical);
}

void NoteEventCell::setUpBody() {
  bodyLbl_->setNumberOfLines(0);
  bodyLbl_->setTextColor(Styles::color(Role::text));
  bodyLbl_->setFont(ui::Font::systemFont(smallBodySize()));
  resist(*bodyLbl_, ui::LayoutAxis::vertical);
  actionButton_->setConfig(uikit::FancyButton::Config::normal);
  resist(*actionButton_, ui::LayoutAxis::vertical);
  // Required hugging together with required resistance pins the button to exactly its content
  // height. It stays hidden until the presenter shows it.
  actionButton_->setContentHuggingPriority(ui::LayoutPriority::required(),
                                           ui::LayoutAxis::vertical);
  actionButton_->setHidden(true);
  // The target is held weakly, so the button does not keep its own cell alive.
  actionButton_->addTarget(std::weak_ptr(self()), &NoteEventCell::actionButtonTapped,
                           ui::touchUpInside);
  translatedMessageView_->setHidden(true);
}

void NoteEventCell::setUpCell() {
  // Highlighting is turned off even though the table allows selection. The cell itself is not an
  // accessibility element; VoiceOver visits the header, body, details and button in that order,
  // and skips the chevron and the translation.
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  setAccessoryType(ui::TableViewCellAccessoryType::none);
  setBackgroundColor(Styles::color(Role::background));
  setIsAccessibilityElement(false);
  setAccessibilityElements(
      std::vector<std::shared_ptr<ui::View>>{headerLabel_, bodyLbl_, details_, actionButton_});
}

void NoteEventCell::layOutCard() {
  const auto content = contentView();
  container_->setTranslatesAutoresizingMaskIntoConstraints(false);
  content->addSubview(container_);
  // Low vertical hugging lets the card stretch to the content view's height, which is its own
  // content plus kCardInset above and below.
  container_->setContentHuggingPriority(ui::LayoutPriority::defaultLow(), ui::LayoutAxis::vertical);
  container_->layer().cornerRadius = kCornerRadius;
  container_->layer().borderWidth = kBorderWidth;
  // Clipping makes the stripes and fill follow the 4-point rounded corners.
  container_->setClipsToBounds(true);
  ui::LayoutConstraint::activate({
      container_->topAnchor().constraintEqualTo(content->topAnchor(), kCardInset),
      container_->bottomAnchor().constraintEqualTo(content->bottomAnchor(), -kCardInset),
      container_->leadingAnchor().constraintEqualTo(content->leadingAnchor(), kCardInset),
      container_->trailingAnchor().constraintEqualTo(content->trailingAnchor(), -kCardInset),
  });
}

void NoteEventCell::layOutStripes() {
  // Both stripes span the card's full height at kStripeWidth. Because the stack is anchored to
  // line_'s trailing edge, the leading stripe takes its 4 points even when its alpha is 0, so the
  // text starts 4 + 8 = 12 points from the card's edge.
  for (const auto& stripe : {line_, lineTrailing_}) {
    stripe->setTranslatesAutoresizingMaskIntoConstraints(false);
    container_->addSubview(stripe);
    ui::LayoutConstraint::activate({
        stripe->topAnchor().constraintEqualTo(container_->topAnchor()),
        stripe->bottomAnchor().constraintEqualTo(container_->bottomAnchor()),
        stripe->widthAnchor().constraintEqualToConstant(kStripeWidth),
    });
  }
  ui::LayoutConstraint::activate({
      line_->leadingAnchor().constraintEqualTo(container_->leadingAnchor()),
      lineTrailing_->trailingAnchor().constraintEqualTo(container_->trailingAnchor()),
  });
}

std::shared_ptr<ui::StackView> NoteEventCell::headerRow() {
  // The spacer has a minimum width of 5 and takes up the free width, which pushes details and the
  // chevron to the trailing edge. Since the spacer, details and chevron resist horizontal
  // compression, the header label is the view that wraps when space runs short.
  const auto spacer = std::make_shared<ui::View>();
  spacer->setBackgroundColor(ui::Color::clear());
  spacer->setTranslatesAutoresizingMaskIntoConstraints(false);
  const auto row = ui::StackView::make({headerLabel_, spacer, details_, chevron_});
  // Top alignment keeps details and the chevron on the header's first line when the header wraps.
  row->setAlignment(ui::stackAlignmentTop);
  resist(*row, ui::LayoutAxis::vertical);
  for (const auto& view :
       {spacer, std::shared_ptr<ui::View>(details_), std::shared_ptr<ui::View>(chevron_)}) {
    resist(*view, ui::LayoutAxis::horizontal);
  }
  chevron_->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      spacer->widthAnchor().constraintGreaterThanOrEqualToConstant(kSpacerMinWidth),
      chevron_->widthAnchor().constraintEqualToConstant(kChevronSide),
      chevron_->heightAnchor().constraintEqualToConstant(kChevronSide),
  });
  return row;
}

void NoteEventCell::layOutStack() {
  const auto row = headerRow();
  // A hidden body, translation or button takes no space in the vertical stack, so a note without
  // them closes up.
  const auto stack = ui::StackView::make({row, bodyLbl_, translatedMessageView_, actionButton_});
  stack->setAxis(ui::LayoutAxis::vertical);
  stack->setCustomSpacing(kAfterHeader, *row);
  stack->setCustomSpacing(kAfterBody, *bodyLbl_);
  stack->setCustomSpacing(kAfterTranslation, *translatedMessageView_);
  stack->setTranslatesAutoresizingMaskIntoConstraints(false);
  container_->addSubview(stack);
  ui::LayoutConstraint::activate({
      stack->leadingAnchor().constraintEqualTo(line_->trailingAnchor(), kStackAfterStripe),
      stack->topAnchor().constraintEqualTo(container_->topAnchor(), kStackInset),
      stack->bottomAnchor().constraintEqualTo(container_->bottomAnchor(), -kStackInset),
      stack->trailingAnchor().constraintEqualTo(container_->trailingAnchor(), -kStackInset),
  });
}

void NoteEventCell::updateDesign() {
  // The colours are reread from Styles on every call, so repainting picks up the current
  // appearance.
  const auto colors = designColors(cellDesign_);
  line_->setAlpha(colors.lineAlpha);
  line_->setBackgroundColor(Styles::color(colors.line));
  lineTrailing_->setAlpha(colors.trailingAlpha);
  lineTrailing_->setBackgroundColor(Styles::color(colors.trailing));
  // The border is a layer colour, so it is set as a fixed CGColor; traitCollectionDidChange
  // repaints it.
  container_->layer().borderColor = Styles::color(colors.border).cgColor();
  container_->setBackgroundColor(Styles::color(colors.background));
}

void NoteEventCell::actionButtonTapped() {
  // If the delegate has gone away, a tap does nothing.
  if (const auto listener = delegate_.lock()) {
    listener->noteEventCell(action_, streamId_, actionMessageName_);
  }
}

void NoteEventCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  // Clearing the key keeps the table from caching the height of this reused cell under the row it
  // showed before.
  cellCacheKey_.reset();
}

void NoteEventCell::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
  TableViewCell::traitCollectionDidChange(previous);
  // The card's border is a layer colour, fixed when painted: paint it for the new appearance.
  container_->layer().borderColor = Styles::color(designColors(cellDesign_).border).cgColor();
}

}  // namespace halvoran::conversation
