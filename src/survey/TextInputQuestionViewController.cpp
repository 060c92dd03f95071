/*
 * Builds the free-text field and the page that hosts it. UserInputView sets an icon and a
 * self-growing text view in a row above a thin underline, shows a placeholder while empty, and
 * when editing ends either brings the placeholder back or passes the text to its delegate. The
 * page stacks a top spacer, the title, the field and a bottom spacer inside a scroll view pinned
 * to its view, and reports the field's text to its own delegate with the question's name. Saved
 * answers from the state arrive through questionDidChange and are shown by configure without any
 * report.
 */
#include "survey/TextInputQuestionViewController.h"

#include "model/helpers/StringHelpers.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/control/BarButtonItem.h"
#include "survey/SurveyLayout.h"
#include "uikit/helpers/TextSize.h"
#include "uikit/theme/Styles.h"

namespace halvoran::survey {
namespace text_input_detail {

// Sizes in points: the gap between stacked views, the title's inset from each side of the stack,
// and the field's further inset from the title's edges, so the field sits 15 + 5 = 20 points in
// from each side.
constexpr ui::CGFloat kStackSpacing = 15;
constexpr ui::CGFloat kTitleInset = 15;
constexpr ui::CGFloat kFieldInset = 5;

}  // namespace text_input_detail

// ---- the field

UserInputView::UserInputView(Tag)
    : placeholderText_(texts::localized(texts::PatientSatSurveyStrings::textInputPlaceHolderTitle,
                                        "Share feedback")) {}

// setupViews runs after make_shared because setUpTextView and setUpToolbar call shared_from_this.
std::shared_ptr<UserInputView> UserInputView::make() {
  auto view = std::make_shared<UserInputView>(Tag{});
  view->setupViews();
  return view;
}

void UserInputView::setupViews() {
  auto row = std::make_shared<ui::StackView>();
  row->setAxis(ui::LayoutAxis::horizontal);
  row->setAlignment(ui::StackAlignment::center);
  row->setDistribution(ui::StackDistribution::fill);
  auto& icon = *iconView_;
  icon.setImage(uikit::Styles::bundleImage("chatBox"));
  icon.setTintColor(surveyTextColor());
  // The icon keeps its width at required priority, so the text view, at defaultHigh, takes the
  // rest of the row.
  icon.setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::horizontal);
  row->addArrangedSubview(iconView_);
  setUpTextView();
  row->addArrangedSubview(textView_);
  // The text view is never shorter than the icon.
  textView_->heightAnchor()
      .constraintGreaterThanOrEqualTo(iconView_->heightAnchor())
      ->setActive(true);
  // The row must be inside this view before setUpUnderline ties it to this view's edges.
  addSubview(row);
  setUpUnderline(*row);
  setUpToolbar();
}

// Without scrolling the text view grows with its text. The placeholder has the answer's colour.
void UserInputView::setUpTextView() {
  auto& text = *textView_;
  text.setDelegate(std::static_pointer_cast<UserInputView>(shared_from_this()));
  text.setScrollEnabled(false);
  // Starts with the placeholder; textViewDidBeginEditing clears it only on an exact string match.
  text.setText(placeholderText_);
  text.setTextColor(surveyTextColor());
  text.setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  text.setFont(surveyAnswerFont());
  text.setAdjustsFontForContentSizeCategory(true);
  text.setContentHuggingPriority(ui::LayoutPriority::defaultHigh(), ui::LayoutAxis::horizontal);
  // Required vertical resistance keeps the growing text from being squeezed shorter than its
  // content.
  text.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                               ui::LayoutAxis::vertical);
  text.setTranslatesAutoresizingMaskIntoConstraints(false);
}

void UserInputView::setUpUnderline(ui::StackView& row) {
  auto& line = *underlineView_;
  line.setBackgroundColor(surveyTextColor());
  line.setTranslatesAutoresizingMaskIntoConstraints(false);
  addSubview(underlineView_);
  row.setTranslatesAutoresizingMaskIntoConstraints(false);
  // The row fills the view down to 3 points above the underline, which is 1 point tall at the
  // bottom, so the view is 4 points taller than the row.
  ui::LayoutConstraint::activate({
      line.heightAnchor().constraintEqualToConstant(kUnderlineHeight),
      line.leadingAnchor().constraintEqualTo(leadingAnchor()),
      line.trailingAnchor().constraintEqualTo(trailingAnchor()),
      line.bottomAnchor().constraintEqualTo(bottomAnchor()),
      row.leadingAnchor().constraintEqualTo(leadingAnchor()),
      row.topAnchor().constraintEqualTo(topAnchor()),
      row.trailingAnchor().constraintEqualTo(trailingAnchor()),
      row.bottomAnchor().constraintEqualTo(line.topAnchor(), -kUnderlineGap),
  });
}

void UserInputView::setUpToolbar() {
  auto& bar = *toolbar_;
  // Starts as wide as the main screen and 50 points tall; sizeToFit may then change the size.
  bar.setFrame({0, 0, ui::Screen::main().bounds().width(), kToolbarHeight});
  bar.setBarStyle(ui::BarStyle::defaultStyle);
  auto done = std::make_shared<ui::BarButtonItem>(
      texts::localized(texts::SharedStrings::doneButtonTitle, "Done"),
      ui::BarButtonItemStyle::done);
  // The Done item targets the view weakly.
  done->setAction(std::weak_ptr(std::static_pointer_cast<UserInputView>(shared_from_this())),
                  &UserInputView::doneButtonAction);
  // The flexible space pushes Done to the trailing end.
  bar.setItems({std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::flexibleSpace),
                std::move(done)});
  bar.sizeToFit();
  // The toolbar shows above the keyboard while the text view is being edited.
  textView_->setInputAccessoryView(toolbar_);
}

void UserInputView::doneButtonAction() {
  // Ending the text view's edit leads to textViewDidEndEditing, which reports the text or brings
  // the placeholder back.
  textView_->resignFirstResponder();
}

void UserInputView::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
  ui::View::traitCollectionDidChange(previous);
  // Rebuilt so the answer font follows the current preferred body size.
  textView_->setFont(surveyAnswerFont());
}

void UserInputView::textViewDidBeginEditing(ui::TextView& view) {
  // Any text equal to the placeholder is cleared, a saved answer with the same words included.
  if (view.text() == placeholderText_) view.setText(std::string());
}

// The answer is the text as typed, its outer spaces included; only a blank text is not one.
void UserInputView::textViewDidEndEditing(ui::TextView& view) {
  // E.g. "  " counts as blank and brings the placeholder back, while " ok " is reported as " ok ".
  leftBlank_ = model::strip(view.text()).empty();
  if (leftBlank_) {
    view.setText(placeholderText_);
    return;
  }
  // With no delegate the text stays in the field but goes nowhere.
  if (const auto d = delegate()) d->userInputView(*this, view.text());
}

void UserInputView::showAnswer(const std::string& text) {
  // The text is set directly, so an empty saved answer shows as empty, not as the placeholder.
  textView_->setText(text);
  leftBlank_ = false;
}

// ---- the page

std::shared_ptr<TextInputQuestionViewController> TextInputQuestionViewController::make(
    std::string questionName) {
  auto page = std::make_shared<TextInputQuestionViewController>(Tag{}, std::move(questionName));
  // setupViews runs after make_shared because setUpField calls shared_from_this.
  page->setupViews();
  return page;
}

void TextInputQuestionViewController::setupViews() {
  setUpStack();
  setUpTitle();
  setUpField();
  stackView_->addArrangedSubview(bottomSpacerView_);
  // Both spacers hug at low priority, so they take up any extra height while the title and field
  // keep their natural heights.
  bottomSpacerView_->setContentHuggingPriority(ui::LayoutPriority::defaultLow(),
                                               ui::LayoutAxis::vertical);
  // Runs last, since setUpField creates the constraint that it switches.
  applyCentring();
}

void TextInputQuestionViewController::setUpStack() {
  const auto& root = view();
  root->addSubview(scrollView_);
  // The scroll view fills the root view; the stack is pinned to the scroll view and matches its
  // width, so the page can scroll only vertically.
  pinToEdges(*scrollView_, *root);
  auto& stack = *stackView_;
  stack.setAxis(ui::LayoutAxis::vertical);
  stack.setAlignment(ui::StackAlignment::center);
  stack.setDistribution(ui::StackDistribution::fill);
  stack.setSpacing(text_input_detail::kStackSpacing);
  stack.setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);
  scrollView_->addSubview(stackView_);
  pinToEdges(stack, *scrollView_);
  stack.widthAnchor().constraintEqualTo(scrollView_->widthAnchor())->setActive(true);
  topSpacer_->setContentHuggingPriority(ui::LayoutPriority::defaultLow(), ui::LayoutAxis::vertical);
  // The top spacer goes in first, so it sits above the title.
  stack.addArrangedSubview(topSpacer_);
}

void TextInputQuestionViewController::setUpTitle() {
  auto& title = *titleLabel_;
  title.setNumberOfLines(0);
  title.setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  title.setTextAlignment(ui::TextAlignment::center);
  title.setFont(surveyTitleFont());
  title.setTextColor(surveyTextColor());
  title.setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::vertical);
  title.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                ui::LayoutAxis::vertical);
  stackView_->addArrangedSubview(titleLabel_);
  title.setTranslatesAutoresizingMaskIntoConstraints(false);
  // The stack centres its children, so these constraints set the title's width: 15 points in from
  // each side.
  ui::LayoutConstraint::activate({
      title.leadingAnchor().constraintEqualTo(stackView_->leadingAnchor(),
                                              text_input_detail::kTitleInset),
      title.trailingAnchor().constraintEqualTo(stackView_->trailingAnchor(),
                                               -text_input_detail::kTitleInset),
  });
}

void TextInputQuestionViewController::setUpField() {
  auto& field = *userInputView_;
  // The page is the field's delegate, so finished text passes through userInputView.
  field.setDelegate(std::static_pointer_cast<TextInputQuestionViewController>(shared_from_this()));
  field.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                ui::LayoutAxis::vertical);
  stackView_->addArrangedSubview(userInputView_);
  field.setTranslatesAutoresizingMaskIntoConstraints(false);
  // Ties the field's centre to the root view's centre across the scroll view; it is only created
  // here, and applyCentring decides whether it is active.
  centerConstraint_ = field.centerYAnchor().constraintEqualTo(view()->centerYAnchor());
  ui::LayoutConstraint::activate({
      field.leadingAnchor().constraintEqualTo(titleLabel_->leadingAnchor(),
                                              text_input_detail::kFieldInset),
      field.trailingAnchor().constraintEqualTo(titleLabel_->trailingAnchor(),
                                               -text_input_detail::kFieldInset),
  });
}

// At the accessibility text sizes the field is not held in the middle of the screen, so the page
// grows and scrolls.
void TextInputQuestionViewController::applyCentring() {
  // At the usual sizes the constraint is active and the field stays centred; at accessibility
  // sizes it is off, so the content's own height sets the layout and the page scrolls.
  if (centerConstraint_) centerConstraint_->setActive(!isAccessibilityContentSize());
}

bool TextInputQuestionViewController::isAccessibilityContentSize() const {
  // Virtual, so the choice of text-size category can be overridden.
  return uikit::isAccessibilityCategory(*this);
}

void TextInputQuestionViewController::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  SurveyQuestionPage::traitCollectionDidChange(previous);
  titleLabel_->setFont(surveyTitleFont());
  // The title font and the centring are both decided again, since the text size may have changed.
  applyCentring();
}

// ---- content

void TextInputQuestionViewController::configure(const std::string& title,
                                                const std::optional<std::string>& text) {
  titleLabel_->setText(title);
  titleLabel_->setAccessibilityLabel(title);
  // Without a text the field keeps what it shows; showAnswer sends no report.
  if (text) userInputView_->showAnswer(*text);
}

void TextInputQuestionViewController::questionDidChange(const Question& question) {
  // A question with no saved value passes no text, so the field is left as it is.
  configure(question.title, question.value ? question.value->stringValue : std::nullopt);
}

void TextInputQuestionViewController::userInputView(UserInputView&,
                                                    const std::string& didFinishWith) {
  // The field's text goes on with the question's name; with no delegate it is dropped.
  if (const auto pager = delegate()) pager->textInputQuestion(*this, didFinishWith, questionName());
}

}  // namespace halvoran::survey
