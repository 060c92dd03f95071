/*
 * Builds the thank-you page shown after a completed survey. make constructs the controller and
 * then runs setUpViews, which lays out a vertically centred stack of title, body and optional link
 * above a CLOSE button near the bottom, and then fills texts and fonts. All sizes derive from the
 * body text style's current point size, so fillTexts runs again on every trait change to follow
 * the user's text size. CLOSE only forwards to the delegate, which is held weakly and decides what
 * closing means.
 */
#include "survey/PostSurveyViewController.h"

#include "platform/texts/ConversationTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/values/Font.h"
#include "uikit/theme/Styles.h"

namespace halvoran::survey {
namespace {

constexpr ui::CGFloat kSpacing = 15;
constexpr ui::CGFloat kTitleGrowth = 10;
constexpr ui::CGFloat kCloseWidth = 205;
constexpr ui::CGFloat kCloseHeight = 54;
constexpr ui::CGFloat kCloseBottom = 30;

// Two points under the body style's preferred size: a 17-point body gives 15-point body text and,
// with kTitleGrowth, a 25-point title.
ui::CGFloat textSize() {
  return ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2;
}

ui::Color textColor() {
  return uikit::Styles::color(uikit::Styles::Color::text);
}

// The accessibility label repeats the shown text, and zero lines with word wrapping lets long text
// grow the label downward instead of truncating.
void styleLabel(ui::Label& label, const std::string& text, ui::Font font) {
  label.setText(text);
  label.setAccessibilityLabel(text);
  label.setTextAlignment(ui::TextAlignment::center);
  label.setNumberOfLines(0);
  label.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  label.setFont(std::move(font));
  label.setTextColor(textColor());
}

}  // namespace

PostSurveyViewController::PostSurveyViewController(Tag, std::string titleString, std::string body,
                                                   std::string urlMessage, std::string urlString)
    : titleString_(std::move(titleString)),
      body_(std::move(body)),
      urlMessage_(std::move(urlMessage)),
      urlString_(std::move(urlString)) {}

std::shared_ptr<PostSurveyViewController> PostSurveyViewController::make(std::string titleString,
                                                                         std::string body,
                                                                         std::string urlMessage,
                                                                         std::string urlString) {
  auto page = std::make_shared<PostSurveyViewController>(
      Tag{}, std::move(titleString), std::move(body), std::move(urlMessage), std::move(urlString));
  // Setup runs here rather than in the constructor because setUpCloseButton calls self(), which
  // uses shared_from_this and so needs the object already owned by this shared_ptr.
  page->setUpViews();
  return page;
}

std::shared_ptr<PostSurveyViewController> PostSurveyViewController::self() {
  return std::static_pointer_cast<PostSurveyViewController>(shared_from_this());
}

void PostSurveyViewController::setUpViews() {
  view()->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  navigationItem()->setTitle(
      texts::localized(texts::PatientSatSurveyStrings::surveyTitle, "Survey"));
  setUpStack();
  setUpCloseButton();
  fillTexts();
}

void PostSurveyViewController::setUpStack() {
  const auto& root = view();
  auto& stack = *stackView_;
  stack.setAxis(ui::LayoutAxis::vertical);
  stack.setAlignment(ui::StackAlignment::fill);
  stack.setDistribution(ui::StackDistribution::fill);
  stack.setSpacing(kSpacing);
  stack.setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(stackView_);
  stack.addArrangedSubview(titleLabel_);
  stack.addArrangedSubview(bodyLabel_);
  // The link view joins the stack only with a non-empty message, matching fillTexts, which fills
  // it under the same test, so no blank text view takes space.
  if (!urlMessage_.empty()) stack.addArrangedSubview(urlTextView_);
  // Full width and centred vertically; the top and bottom edges are inequalities so the stack
  // keeps its own height, up to the root's.
  ui::LayoutConstraint::activate({
      stack.leadingAnchor().constraintEqualTo(root->leadingAnchor()),
      stack.trailingAnchor().constraintEqualTo(root->trailingAnchor()),
      stack.topAnchor().constraintGreaterThanOrEqualTo(root->topAnchor()),
      stack.bottomAnchor().constraintLessThanOrEqualTo(root->bottomAnchor()),
      stack.centerYAnchor().constraintEqualTo(root->centerYAnchor()),
  });
}

void PostSurveyViewController::setUpCloseButton() {
  const auto& root = view();
  auto& button = *closeButton_;
  const auto title = texts::localized(texts::SharedStrings::closeButtonTitle, "CLOSE");
  button.setTitle(title);
  button.updateTitle();
  button.setAccessibilityLabel(title);
  // The target is held weakly, so the button does not keep its own page alive.
  button.addTarget(std::weak_ptr(self()), &PostSurveyViewController::closeButtonTapped,
                   ui::touchUpInside);
  button.setTranslatesAutoresizingMaskIntoConstraints(false);
  root->addSubview(closeButton_);
  // At least 205 by exactly 54 points, 30 points above the bottom, and its top never above the
  // stack's bottom, so tall large-text content cannot overlap the button.
  ui::LayoutConstraint::activate({
      button.widthAnchor().constraintGreaterThanOrEqualToConstant(kCloseWidth),
      button.heightAnchor().constraintEqualToConstant(kCloseHeight),
      button.bottomAnchor().constraintEqualTo(root->bottomAnchor(), -kCloseBottom),
      button.centerXAnchor().constraintEqualTo(root->centerXAnchor()),
      button.topAnchor().constraintGreaterThanOrEqualTo(stackView_->bottomAnchor()),
  });
}

void PostSurveyViewController::fillTexts() {
  const auto size = textSize();
  styleLabel(*titleLabel_, titleString_, ui::Font::boldSystemFont(size + kTitleGrowth));
  styleLabel(*bodyLabel_, body_, ui::Font::boldSystemFont(size));
  if (!urlMessage_.empty()) fillLink();
}

// The link runs over the whole text, counted in UTF-16 units as the text view counts.
void PostSurveyViewController::fillLink() {
  ui::AttributedString link(urlMessage_);
  ui::TextAttributes target;
  target.font = ui::Font::systemFont(textSize());
  target.link = urlString_;
  link.addAttributes(target, {0, link.length()});
  auto& view = *urlTextView_;
  // Not editable and not scrolling, so the view shows its text at full height inside the stack
  // while the link stays tappable.
  view.setEditable(false);
  view.setScrollEnabled(false);
  view.setAttributedText(std::move(link));
  view.setLinkTextAttributes(uikit::Styles::linkAttributes());
  view.setAccessibilityLabel(urlMessage_);
  view.setTextAlignment(ui::TextAlignment::center);
  view.setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
}

void PostSurveyViewController::closeButtonTapped() {
  // With no delegate set, or one already released, the tap does nothing.
  if (const auto owner = delegate()) owner->postSurveyDidClose();
}

void PostSurveyViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ui::ViewController::traitCollectionDidChange(previous);
  // Only texts and fonts are refreshed; constraints from setUpViews stay as they are.
  fillTexts();
}

}  // namespace halvoran::survey
