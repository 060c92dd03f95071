/*
 * Builds and fills the table row for one live caption. make constructs the cell, then setUpFields
 * sets the fixed properties of the avatars, labels and text view, and setupViews paints them in
 * the style's background and lays out the avatar pair beside a column of name header, message and
 * a hidden translation view. configure fills the row from a Caption, prepareForReuse empties it,
 * and layoutSubviews trims the selected background.
 */
#include "video/captions/CaptionCell.h"

#include <initializer_list>

#include "conversation/cells/AvatarPair.h"
#include "conversation/views/SmallBodySize.h"
#include "platform/ui/view/StackView.h"
#include "uikit/theme/StyleTable.h"
#include "uikit/theme/Styles.h"

namespace halvoran::video {
namespace caption_cell_detail {

using uikit::Styles;

// The text view sits up and to the left so that its text lines up with the name above it.
constexpr ui::EdgeInsets kTextInset{-6, -4, 0, 0};

// Required vertical compression resistance keeps the view from being squeezed shorter than its
// content when the row's height is tight.
void resistVerticalCompression(ui::View& view) {
  view.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                               ui::LayoutAxis::vertical);
}

void setUpHeaderLabel(ui::Label& label) {
  label.setNumberOfLines(0);
  label.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  label.setTextAlignment(ui::TextAlignment::left);
  label.setUserInteractionEnabled(false);
}

// A header label in the cell's background, its font and white text.
void paintHeaderLabel(ui::Label& label, const ui::Color& background, ui::Font font,
                      ui::LayoutPriority hugging) {
  label.setBackgroundColor(background);
  resistVerticalCompression(label);
  label.setContentHuggingPriority(hugging, ui::LayoutAxis::horizontal);
  label.setFont(std::move(font));
  label.setTextColor(ui::Color::white());
}

std::string pronounText(const std::optional<std::string>& pronouns) {
  // Absent and empty pronouns both give an empty string; "she/her" gives " (she/her) ", with a
  // space before and after.
  if (!pronouns || pronouns->empty()) return "";
  return " (" + *pronouns + ") ";
}

}  // namespace caption_cell_detail

CaptionCell::Style CaptionCell::defaultStyle() {
  return {ui::Color::clear(), uikit::Styles::color(uikit::Styles::Color::coal_50)};
}

CaptionCell::Style CaptionCell::style() {
  // Comes from the style table; the static_assert below checks at compile time that this cell
  // meets uikit::Styleable.
  return uikit::styleOf<CaptionCell>();
}

static_assert(uikit::Styleable<CaptionCell>);

CaptionCell::CaptionCell(Tag, ui::TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)) {}

std::shared_ptr<CaptionCell> CaptionCell::make(const std::string& reuseIdentifier) {
  auto cell =
      std::make_shared<CaptionCell>(Tag{}, ui::TableViewCellStyle::defaultStyle, reuseIdentifier);
  cell->setUpFields();
  cell->setupViews();
  return cell;
}

void CaptionCell::setUpFields() {
  conversation::AvatarPair::style(*avatarView_, *lilAvatarView_);
  caption_cell_detail::setUpHeaderLabel(*headerLabel_);
  caption_cell_detail::setUpHeaderLabel(*pronounLabel_);
  auto& text = *messageTextView_;
  text.setContentInset(caption_cell_detail::kTextInset);
  text.setDataDetectorTypes(ui::dataDetectorAll);
  text.setScrollEnabled(false);
  text.setEditable(false);
  text.setUserInteractionEnabled(false);
}

void CaptionCell::setupViews() {
  setUpContentView();
  const auto background = style().background;
  setBackgroundColor(background);
  // The style is read once here; a later change to the style table reaches only cells built
  // afterwards.
  contentView()->setBackgroundColor(background);
  auto& text = *messageTextView_;
  text.setLinkTextAttributes(uikit::Styles::linkAttributes());
  text.setBackgroundColor(background);
  for (const auto& view : text.subviews()) view->setBackgroundColor(background);
  text.setTextAlignment(ui::TextAlignment::left);
  caption_cell_detail::resistVerticalCompression(text);
  text.setFont(ui::Font::systemFont(conversation::smallBodySize()));
  text.setTextColor(ui::Color::white());
  setUpRow(headerContainer(background));
  translatedMessageView_->setHidden(true);
  lilAvatarView_->setHidden(true);
  // Alpha 0 rather than hidden keeps the avatar's space in the row, so the texts stay in place
  // until configure shows it.
  avatarView_->setAlpha(0);
}

void CaptionCell::setUpContentView() {
  const auto content = contentView();
  // kContentMargins inset the row's top, leading and trailing edges; its bottom is pinned to the
  // content view itself in setUpRow.
  content->setLayoutMargins(kContentMargins);
  content->layer().cornerRadius = kCornerRadius;
  content->setClipsToBounds(true);
  caption_cell_detail::resistVerticalCompression(*content);
}

std::shared_ptr<ui::View> CaptionCell::headerContainer(const ui::Color& background) {
  const auto size = conversation::smallBodySize();
  caption_cell_detail::paintHeaderLabel(*headerLabel_, background,
                                        ui::Font::boldSystemFont(size * kNameFactor),
                                        ui::LayoutPriority::defaultHigh());
  caption_cell_detail::paintHeaderLabel(*pronounLabel_, background, ui::Font::systemFont(size),
                                        ui::LayoutPriority::defaultLow());
  auto container = std::make_shared<ui::View>();
  for (const auto& label : {headerLabel_, pronounLabel_}) {
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    container->addSubview(label);
  }
  // The name fixes the container's height; the pronouns share its bottom edge and may end short of
  // the trailing edge, so the smaller pronoun text sits on the name's bottom line.
  ui::LayoutConstraint::activate({
      headerLabel_->topAnchor().constraintEqualTo(container->topAnchor()),
      headerLabel_->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
      headerLabel_->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
      pronounLabel_->leadingAnchor().constraintEqualTo(headerLabel_->trailingAnchor()),
      pronounLabel_->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
      pronounLabel_->trailingAnchor().constraintLessThanOrEqualTo(container->trailingAnchor()),
      pronounLabel_->topAnchor().constraintGreaterThanOrEqualTo(container->topAnchor()),
  });
  return container;
}

void CaptionCell::setUpRow(const std::shared_ptr<ui::View>& header) {
  const auto content = contentView();
  const auto row = std::make_shared<ui::StackView>();
  row->setAlignment(ui::stackAlignmentTop);
  row->setSpacing(kRowSpacing);
  caption_cell_detail::resistVerticalCompression(*row);
  row->setTranslatesAutoresizingMaskIntoConstraints(false);
  content->addSubview(row);
  const auto margins = content->layoutMarginsGuide();
  ui::LayoutConstraint::activate({
      row->bottomAnchor().constraintEqualTo(content->bottomAnchor()),
      row->topAnchor().constraintEqualTo(margins->topAnchor()),
      row->leadingAnchor().constraintEqualTo(margins->leadingAnchor(), kRowOffset),
      row->trailingAnchor().constraintEqualTo(margins->trailingAnchor(), kRowOffset),
  });
  const auto column = std::make_shared<ui::StackView>();
  column->setAxis(ui::LayoutAxis::vertical);
  caption_cell_detail::resistVerticalCompression(*column);
  const auto avatars = conversation::AvatarPair::container(avatarView_, lilAvatarView_);
  caption_cell_detail::resistVerticalCompression(*avatars);
  // Avatars first, then the column of texts, with kRowSpacing between them.
  row->addArrangedSubview(avatars);
  row->addArrangedSubview(column);
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
           header, messageTextView_, translatedMessageView_}) {
    column->addArrangedSubview(view);
  }
}

void CaptionCell::configure(const Caption& caption, const ui::IndexPath& indexPath) {
  // Empty content gives a row with no veil and an invisible avatar; any text gives the dark veil
  // at 0.3 opacity and a visible avatar.
  const bool spoken = !caption.content.empty();
  contentView()->setBackgroundColor(spoken ? ui::Color::black().withAlphaComponent(kVeilOpacity)
                                           : ui::Color::clear());
  avatarView_->setAlpha(spoken ? 1 : 0);
  const auto& speaker = caption.speaker;
  headerLabel_->setText(speaker.name);
  headerLabel_->setAccessibilityIdentifier(speaker.name);
  pronounLabel_->setText(caption_cell_detail::pronounText(speaker.pronouns));
  // Row 3 is named "caption-3"; only the row of the index path is used.
  messageTextView_->setAccessibilityIdentifier("caption-" + std::to_string(indexPath.row));
  messageTextView_->setText(caption.content);
  avatarView_->configure(speaker.profileImageUrl, speaker.initials);
  // Health coaches get their own ring colour; every other role gets the primary colour.
  const auto ring = speaker.role == model::ProviderRole::healthCoach
                        ? uikit::Styles::Color::healthCoachBorder
                        : uikit::Styles::Color::primary;
  avatarView_->setBorder(uikit::Styles::color(ring), conversation::AvatarPair::kBorderWidth);
}

void CaptionCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  headerLabel_->setText("");
  messageTextView_->setText("");
  avatarView_->setHidden(false);
  conversation::AvatarPair::clear(*lilAvatarView_);
  lilAvatarView_->setHidden(true);
  conversation::AvatarPair::clear(*avatarView_);
  // Cleared so a reused cell carries no cache key from the caption it last showed.
  cellCacheKey_.reset();
}

void CaptionCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  if (const auto& selected = selectedBackgroundView()) {
    auto frame = bounds();
    // The frame keeps its origin, so only the bottom is cut: a 60-point-high cell gets a 52-point
    // selected background.
    frame.size.height -= kSelectedBackgroundShortening;
    selected->setFrame(frame);
  }
}

}  // namespace halvoran::video
