/*
 * Builds the message row once and empties it on reuse. The constructor reads the style table, and
 * make() runs setUp. setUp styles the avatars and texts, sets the content margins, and paints
 * every background in the style's colour. It then lays the avatar pair and a vertical column out
 * in a horizontal row. The presenter fills the views afterwards; prepareForReuse empties what may
 * have been filled. configureAttachment and layoutSubviews handle the picture and the selected
 * background.
 */
#include "conversation/cells/MessageEventCell.h"

#include "conversation/views/SmallBodySize.h"
#include "uikit/theme/StyleTable.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation {
namespace {

using uikit::Styles;

constexpr ui::CGFloat kAvatarBorder = 2;
constexpr ui::EdgeInsets kContentMargins{3, 8, 0, 8};
// Both edges of the row sit 2 points after their margins.
constexpr ui::CGFloat kRowOffset = 2;
constexpr ui::CGFloat kMessageRowSpacing = 10;
// The selected background stops short of the row's bottom.
constexpr ui::CGFloat kSelectedBackgroundShortening = 8;

// Every header and message attribute set shares the theme's text colour and differs only in font.
ui::TextAttributes textAttributes(ui::Font font) {
  ui::TextAttributes attributes;
  attributes.foregroundColor = Styles::color(Styles::Color::text);
  attributes.font = std::move(font);
  return attributes;
}

void resistVerticalCompression(ui::View& view) {
  view.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                               ui::LayoutAxis::vertical);
}

}  // namespace

// For small body text of 15 points, the name is 17.25 bold, pronouns and message are 16.05, and
// the time is 11.7. Only the message set also gets a paragraph style with no spacing before.
// Values follow the Style struct's field order.
MessageEventCell::Style MessageEventCell::defaultStyle() {
  const auto small = smallBodySize();
  auto message = textAttributes(ui::Font::systemFont(small * 1.07));
  message.paragraphStyle = ui::ParagraphStyle{.paragraphSpacingBefore = 0};
  return {Styles::color(Styles::Color::background),
          Styles::color(Styles::Color::coal_50),
          textAttributes(ui::Font::boldSystemFont(small * 1.15)),
          textAttributes(ui::Font::systemFont(small * 1.07)),
          textAttributes(ui::Font::systemFont(small * 0.78)),
          std::move(message)};
}

MessageEventCell::MessageEventCell(Tag, ui::TableViewCellStyle style, std::string reuseIdentifier)
    : TableViewCell(style, std::move(reuseIdentifier)),
      style_(uikit::styleOf<MessageEventCell>()) {}

std::shared_ptr<MessageEventCell> MessageEventCell::make(const std::string& reuseIdentifier) {
  auto cell = std::make_shared<MessageEventCell>(Tag{}, ui::TableViewCellStyle::defaultStyle,
                                                 reuseIdentifier);
  cell->setUp();
  return cell;
}

// Backgrounds are painted after setUpTexts and before layOut; paintBackground reaches the text
// view's subviews as they are at that point.
void MessageEventCell::setUp() {
  setUpAvatars();
  setUpTexts();
  contentView()->setLayoutMargins(kContentMargins);
  paintBackground();
  layOut();
}

void MessageEventCell::setUpAvatars() {
  for (const auto& avatar : {avatarView_, lilAvatarView_}) {
    avatar->setBorder(Styles::color(Styles::Color::primary), kAvatarBorder);
  }
  lilAvatarView_->setFontSize(kLilInitialsSize);
}

void MessageEventCell::setUpTexts() {
  headerLabel_->setNumberOfLines(0);
  headerLabel_->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  headerLabel_->setTextAlignment(ui::TextAlignment::left);
  auto& text = *messageTextView_;
  text.setDataDetectorTypes(ui::dataDetectorAll);
  // With scrolling off, the text view sizes to its whole text, which is what the row's height is
  // built from.
  text.setScrollEnabled(false);
  text.setEditable(false);
  text.setTextAlignment(ui::TextAlignment::left);
  text.setLinkTextAttributes(Styles::linkAttributes());
  translatedMessageView_->setHidden(true);
}

void MessageEventCell::paintBackground() {
  setBackgroundColor(style_.background);
  contentView()->setBackgroundColor(style_.background);
  messageTextView_->setBackgroundColor(style_.background);
  for (const auto& view : messageTextView_->subviews()) view->setBackgroundColor(style_.background);
  headerLabel_->setBackgroundColor(style_.background);
}

std::shared_ptr<ui::View> MessageEventCell::avatarContainer() {
  auto container = std::make_shared<ui::View>();
  for (const auto& avatar : {avatarView_, lilAvatarView_}) {
    avatar->setTranslatesAutoresizingMaskIntoConstraints(false);
    container->addSubview(avatar);
  }
  // The container takes the big avatar's width and top. The small one's top left corner sits on
  // the big one's centre, 24.5 points in, so at 28 points wide it reaches 52.5 and overhangs the
  // container's right edge by 3.5.
  ui::LayoutConstraint::activate({
      avatarView_->widthAnchor().constraintEqualToConstant(kAvatarSide),
      avatarView_->heightAnchor().constraintEqualToConstant(kAvatarSide),
      avatarView_->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
      avatarView_->topAnchor().constraintEqualTo(container->topAnchor()),
      avatarView_->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
      lilAvatarView_->widthAnchor().constraintEqualToConstant(kLilAvatarSide),
      lilAvatarView_->heightAnchor().constraintEqualToConstant(kLilAvatarSide),
      lilAvatarView_->topAnchor().constraintEqualTo(avatarView_->centerYAnchor()),
      lilAvatarView_->leftAnchor().constraintEqualTo(avatarView_->centerXAnchor()),
  });
  return container;
}

void MessageEventCell::layOut() {
  const auto content = contentView();
  const auto avatars = avatarContainer();
  const auto column = ui::StackView::make(
      {headerLabel_, attachmentView_, messageTextView_, translatedMessageView_});
  column->setAxis(ui::LayoutAxis::vertical);
  const auto row = ui::StackView::make({avatars, column});
  row->setAlignment(ui::stackAlignmentTop);
  row->setSpacing(kMessageRowSpacing);
  row->setTranslatesAutoresizingMaskIntoConstraints(false);
  content->addSubview(row);
  const auto margins = content->layoutMarginsGuide();
  // The top follows the layout margin, while the bottom ignores it and meets the content view's
  // edge directly.
  ui::LayoutConstraint::activate({
      row->topAnchor().constraintEqualTo(margins->topAnchor()),
      row->bottomAnchor().constraintEqualTo(content->bottomAnchor()),
      row->leadingAnchor().constraintEqualTo(margins->leadingAnchor(), kRowOffset),
      row->trailingAnchor().constraintEqualTo(margins->trailingAnchor(), kRowOffset),
  });
  // Every level from the content view down to the text holds its full height under vertical
  // squeeze, so the row grows to fit the text instead of any of them being cut.
  for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
           content, row, column, avatars, headerLabel_, messageTextView_}) {
    resistVerticalCompression(*view);
  }
}

// Empties the picture, makes it fully visible and hides the initials, so a reused avatar starts
// from the picture view whichever of the two it showed before.
void MessageEventCell::resetAvatar(uikit::AvatarView& avatar) {
  const auto& picture = avatar.imageView();
  picture->setImage(std::optional<std::string>());
  picture->setHidden(false);
  picture->setAlpha(1);
  avatar.initialsLabel()->setHidden(true);
}

void MessageEventCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  headerLabel_->setText("");
  messageTextView_->setText("");
  // Both avatars are shown again and reset, so a reused row starts with both visible whatever the
  // last fill did.
  avatarView_->setHidden(false);
  resetAvatar(*lilAvatarView_);
  lilAvatarView_->setHidden(false);
  resetAvatar(*avatarView_);
  // Both the URL and the image are cleared, since configureAttachment sets only one of them.
  attachmentView_->setImageUrl(std::nullopt);
  attachmentView_->setImage(std::nullopt);
  // The presenter touches the translation only for some kinds of message, so a reused row would
  // otherwise keep the translation of the row it showed before.
  translatedMessageView_->clear();
  cellCacheKey_.reset();
}

void MessageEventCell::configureAttachment(const std::optional<std::string>& imageUrl,
                                           std::optional<ui::Image> image, ui::CGFloat width) {
  if (image) {
    attachmentView_->setImage(std::move(image));
  } else {
    attachmentView_->setImageUrl(imageUrl);
  }
  attachmentView_->setWidth(width);
  attachmentView_->invalidateIntrinsicContentSize();
  // Rows with an attachment get no selection highlight.
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
}

void MessageEventCell::layoutSubviews() {
  TableViewCell::layoutSubviews();
  if (const auto& selected = selectedBackgroundView()) {
    // With a 120-point row, the selected background is 112 points high from the top, leaving the
    // bottom 8 points uncovered.
    auto frame = bounds();
    frame.size.height -= kSelectedBackgroundShortening;
    selected->setFrame(frame);
  }
}

}  // namespace halvoran::conversation
