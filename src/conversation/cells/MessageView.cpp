/*
 * Shows one notice (an error, a logged-out or a welcome message) as a picture, a centred title and
 * a text stacked down the safe area. make() runs setUp, which styles the title and the text, adds
 * the three views, lays them out and fills them from the current config. setConfig refills
 * everything through updateContent. setTitle and setMessage each change only their own part and
 * keep the value for the next refill.
 */
#include "conversation/cells/MessageView.h"

#include "conversation/views/SmallBodySize.h"
#include "model/helpers/StringHelpers.h"
#include "platform/texts/ConversationTexts.h"
#include "uikit/theme/Styles.h"

namespace halvoran::conversation {
namespace {

using texts::EventStreamStrings;

constexpr ui::CGFloat kGap = 10;
constexpr ui::CGFloat kSide = 40;
constexpr ui::CGFloat kTitleFactor = 1.5;
// The message text is a fixed step larger than small body text, not a factor of it.
constexpr ui::CGFloat kMessageStep = 1.1;

}  // namespace

MessageView::MessageView(Tag, ui::Rect frame) : ui::View(frame) {}

std::shared_ptr<MessageView> MessageView::make(ui::Rect frame) {
  auto view = std::make_shared<MessageView>(Tag{}, frame);
  view->setUp();
  return view;
}

// The welcome title joins the localized word, a space and the name, then uppercases the whole. The
// word "Welcome" with the name "sam" gives "WELCOME SAM". With an empty name the result ends in
// that space.
std::string MessageView::titleText(Config config, std::string_view name) {
  switch (config) {
    case Config::error:
      return texts::localized(EventStreamStrings::errorTitle, "ERROR");
    case Config::loggedOut:
      return texts::localized(EventStreamStrings::loggedOutTitle, "LOGGED OUT");
    case Config::welcome:
      break;
  }
  const auto word = texts::localized(EventStreamStrings::welcomeTitle, "WELCOME");
  return model::uppercased(word + " " + std::string(name));
}

// Only error and logged out have a picture; welcome gets none.
std::optional<std::string_view> MessageView::pictureName(Config config) {
  switch (config) {
    case Config::error:
      return "error";
    case Config::loggedOut:
      return "loggedOut";
    case Config::welcome:
      break;
  }
  return std::nullopt;
}

void MessageView::setUp() {
  imageView_->setContentMode(ui::ContentMode::scaleAspectFit);
  setUpTitle();
  setUpMessage();
  addSubview(imageView_);
  addSubview(titleLabel_);
  addSubview(messageTextView_);
  layOut();
  updateContent();
}

void MessageView::setUpTitle() {
  auto& label = *titleLabel_;
  label.setNumberOfLines(0);
  label.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  label.setTextAlignment(ui::TextAlignment::center);
  // At small body text of 15 points, the title is 22.5 points and the message 16.1.
  label.setFont(ui::Font::boldSystemFont(smallBodySize() * kTitleFactor));
  label.setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
}

void MessageView::setUpMessage() {
  auto& text = *messageTextView_;
  text.setDataDetectorTypes(ui::dataDetectorAll);
  text.setScrollEnabled(false);
  text.setEditable(false);
  text.setSelectable(true);
  text.setFont(ui::Font::systemFont(smallBodySize() + kMessageStep));
  text.setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  text.setTextAlignment(ui::TextAlignment::center);
  text.setLinkTextAttributes(uikit::Styles::linkAttributes());
  text.setBackgroundColor(backgroundColor());
}

void MessageView::layOut() {
  for (const auto& view : subviews()) view->setTranslatesAutoresizingMaskIntoConstraints(false);
  const auto safe = safeAreaLayoutGuide();
  // Kept so updateContent can collapse the picture to zero height; the picture's width is left to
  // the image's own size.
  pictureHeight_ = imageView_->heightAnchor().constraintEqualToConstant(0);
  // Each part sits 10 points below the one above it. Title and text are inset 40 points from the
  // safe area's sides, and the text ends at the safe area's bottom.
  ui::LayoutConstraint::activate({
      imageView_->centerXAnchor().constraintEqualTo(centerXAnchor()),
      imageView_->topAnchor().constraintEqualTo(safe->topAnchor()),
      pictureHeight_,
      titleLabel_->topAnchor().constraintEqualTo(imageView_->bottomAnchor(), kGap),
      titleLabel_->leadingAnchor().constraintEqualTo(safe->leadingAnchor(), kSide),
      titleLabel_->trailingAnchor().constraintEqualTo(safe->trailingAnchor(), -kSide),
      messageTextView_->topAnchor().constraintEqualTo(titleLabel_->bottomAnchor(), kGap),
      messageTextView_->leadingAnchor().constraintEqualTo(safe->leadingAnchor(), kSide),
      messageTextView_->trailingAnchor().constraintEqualTo(safe->trailingAnchor(), -kSide),
      messageTextView_->bottomAnchor().constraintEqualTo(safe->bottomAnchor()),
  });
}

void MessageView::updateContent() {
  const auto name = pictureName(config_);
  imageView_->setImage(name ? uikit::Styles::bundleImage(*name) : std::nullopt);
  // With no picture the height is 0, so the title starts 10 points below the safe area's top.
  pictureHeight_->setConstant(imageView_->image() ? kPictureHeight : 0);
  titleLabel_->setText(titleText(config_, title_));
  messageTextView_->setText(message_);
}

void MessageView::setTitle(std::string title) {
  title_ = std::move(title);
  titleLabel_->setText(titleText(config_, title_));
}

void MessageView::setMessage(std::string message) {
  message_ = std::move(message);
  messageTextView_->setText(message_);
  // Welcome text is left-aligned; the other configs keep it centred.
  messageTextView_->setTextAlignment(config_ == Config::welcome ? ui::TextAlignment::left
                                                                : ui::TextAlignment::center);
}

void MessageView::setConfig(Config config) {
  config_ = config;
  updateContent();
}

}  // namespace halvoran::conversation
