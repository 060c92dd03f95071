/*
 * Shows one progress note on a vertically scrolling page: the dated body text, an optional
 * translation, an "Attending Provider" heading, a line and the provider block. The constructor
 * only styles the views. viewDidLoad adds navigation, builds the layout, and fills the provider,
 * translation and note from the note set on the controller. The back button observes the store
 * only between appearing and disappearing. Dates and times come from the EventStreamPresenter;
 * without one, the note's text is left as it was.
 */
#include "records/ProgressNoteViewController.h"

#include <utility>

#include "conversation/views/SmallBodySize.h"
#include "platform/texts/RecordsTexts.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/values/AttributedString.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/DataDetector.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/theme/Styles.h"

namespace halvoran::records {
namespace progress_note_detail {

using uikit::Styles;

// Every run of the note shares the text colour and line spacing; only the font differs between the
// bold heading and the body.
ui::TextAttributes noteAttributes(ui::Font font) {
  ui::TextAttributes attributes;
  attributes.font = std::move(font);
  attributes.foregroundColor = Styles::color(Styles::Color::text);
  attributes.paragraphStyle =
      ui::ParagraphStyle{.lineSpacing = ProgressNoteViewController::kLineSpacing};
  return attributes;
}

// "December 5, 2026 @ 3:07 PM", a space and two line breaks, in bold; then the body.
ui::AttributedString noteText(const conversation::EventStreamPresenter& presenter,
                              const model::StreamEvent& note) {
  // The presenter gives separate date and time texts for the note's creation time, which are
  // joined with " @ ".
  const auto texts = presenter.dateAndTime(note.createdAt);
  ui::AttributedString text(
      texts.date + " @ " + texts.time + " \n\n",
      noteAttributes(ui::Font::boldSystemFont(conversation::smallBodySize())));
  text.append(ui::AttributedString(
      note.body, noteAttributes(ui::Font::systemFont(conversation::smallBodySize()))));
  return text;
}

// False for no note, no translation, or a translation whose body is empty, so an empty translation
// is never shown.
bool hasTranslation(const model::StreamEvent* note) {
  return note && note->translatedMessage && !note->translatedMessage->body.empty();
}

}  // namespace progress_note_detail

using uikit::Styles;

ProgressNoteViewController::ProgressNoteViewController(
    Tag, std::shared_ptr<const conversation::EventStreamPresenter> presenter)
    : streamPresenter_(std::move(presenter)) {
  // Views are styled at construction, before the view loads; the layout waits for viewDidLoad.
  makeViews();
}

std::shared_ptr<ProgressNoteViewController> ProgressNoteViewController::make(
    std::shared_ptr<const conversation::EventStreamPresenter> presenter) {
  // The constructor's Tag is private, so make is the way to create the controller, and it ensures
  // a shared_ptr owns it, which self() needs.
  return std::make_shared<ProgressNoteViewController>(Tag{}, std::move(presenter));
}

std::shared_ptr<ProgressNoteViewController> ProgressNoteViewController::self() {
  // Casts the base's shared_from_this; this is valid only for a controller created through make.
  return std::static_pointer_cast<ProgressNoteViewController>(shared_from_this());
}

void ProgressNoteViewController::makeViews() {
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(true);
  scrollContentStackView_->setAxis(ui::LayoutAxis::vertical);
  scrollContentStackView_->setAlignment(ui::StackAlignment::fill);
  scrollContentStackView_->setDistribution(ui::StackDistribution::fill);
  auto& note = *noteTextView_;
  note.setContentInset(kNoteInset);
  // All data detectors are on and editing is off, so links and numbers in the note can be tapped.
  // Scrolling is off so the text view grows with its text inside the outer scroll view.
  note.setDataDetectorTypes(ui::dataDetectorAll);
  note.setScrollEnabled(false);
  note.setEditable(false);
  note.setBackgroundColor(Styles::color(Styles::Color::background));
  auto& heading = *providerLabel_;
  heading.setInsets(kProviderLabelInsets);
  heading.setText(
      texts::localized(texts::ProgressNoteStrings::attendingProviderTitle, "Attending Provider"));
  heading.setFont(ui::Font::boldSystemFont(conversation::smallBodySize()));
  heading.setTextColor(Styles::color(Styles::Color::text));
  heading.setBackgroundColor(Styles::color(Styles::Color::background));
  providerLabelContainer_->setBackgroundColor(Styles::color(Styles::Color::background));
  line_->setBackgroundColor(Styles::color(Styles::Color::border));
}

void ProgressNoteViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  addNavigation();
  view()->setBackgroundColor(Styles::color(Styles::Color::background));
  labelBackItem();
  // The layout is built before the provider, translation and note fill the views it placed; the
  // note's text and title are set only when a note exists.
  layOut();
  showProvider();
  showTranslation();
  if (progressNote_) showNote();
}

void ProgressNoteViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // Store observation starts on every appearance and is cancelled on every disappearance, so the
  // back button reacts only while the page is visible.
  if (backButton_) backButton_->observeStore();
}

void ProgressNoteViewController::viewDidDisappear(bool animated) {
  ViewController::viewDidDisappear(animated);
  if (backButton_) backButton_->cancellables().cancelAll();
}

// A Cancel item on a pad, the back arrow elsewhere.
void ProgressNoteViewController::addNavigation() {
  backButton_ = uikit::addCancelOrBackArrow(self());
}

void ProgressNoteViewController::labelBackItem() {
  const auto navigation = navigationController();
  // Any link may be missing: no navigation controller, no back item or no back button leaves the
  // labels unset.
  const auto back = navigation ? navigation->navigationBar()->backItem() : nullptr;
  const auto& button = back ? back->backBarButtonItem() : nullptr;
  if (!button) return;
  button->setAccessibilityLabel(texts::localized(texts::SharedStrings::backButtonTitle, "Back"));
  button->setAccessibilityHint(
      texts::localized(texts::ProgressNoteStrings::backButtonAccessibilityHint,
                       "Tap to go back to chat with a doctor"));
}

// The page scrolls vertically only: its content has the scroll view's width.
void ProgressNoteViewController::layOut() {
  const auto& root = view();
  // The content view exists only here; the constraints below tie it to the scroll view.
  const auto content = std::make_shared<ui::View>();
  for (const ui::ViewPtr& v : {ui::ViewPtr(scrollView_), content,
                               ui::ViewPtr(scrollContentStackView_), ui::ViewPtr(providerLabel_)}) {
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
  }
  root->addSubview(scrollView_);
  scrollView_->addSubview(content);
  content->addSubview(scrollContentStackView_);
  providerLabelContainer_->addSubview(providerLabel_);
  for (const ui::ViewPtr& part : {ui::ViewPtr(noteTextView_), ui::ViewPtr(translatedMessageView_),
                                  providerLabelContainer_, line_, ui::ViewPtr(providerCell_)}) {
    scrollContentStackView_->addArrangedSubview(part);
  }
  // Extra space after the translation sets it apart from the heading that follows.
  scrollContentStackView_->setCustomSpacing(kTranslationSpacing, *translatedMessageView_);
  noteTextView_->setTextColor(Styles::color(Styles::Color::text));
  noteTextView_->setFont(ui::Font::systemFont(conversation::smallBodySize()));
  // Low vertical hugging lets the note's text view be the part that stretches.
  noteTextView_->setContentHuggingPriority(ui::LayoutPriority::defaultLow(),
                                           ui::LayoutAxis::vertical);
  const auto safe = root->safeAreaLayoutGuide();
  const auto labelSafe = providerLabelContainer_->safeAreaLayoutGuide();
  ui::LayoutConstraint::activate({
      scrollView_->topAnchor().constraintEqualTo(safe->topAnchor()),
      scrollView_->bottomAnchor().constraintEqualTo(safe->bottomAnchor()),
      scrollView_->leadingAnchor().constraintEqualTo(safe->leadingAnchor()),
      scrollView_->trailingAnchor().constraintEqualTo(safe->trailingAnchor()),
      content->topAnchor().constraintEqualTo(scrollView_->topAnchor()),
      content->bottomAnchor().constraintEqualTo(scrollView_->bottomAnchor()),
      content->leadingAnchor().constraintEqualTo(scrollView_->leadingAnchor()),
      content->trailingAnchor().constraintEqualTo(scrollView_->trailingAnchor()),
      content->widthAnchor().constraintEqualTo(scrollView_->widthAnchor()),
      scrollContentStackView_->topAnchor().constraintEqualTo(content->topAnchor(), kStackTop),
      scrollContentStackView_->leadingAnchor().constraintEqualTo(content->leadingAnchor(),
                                                                 kSideInset),
      scrollContentStackView_->trailingAnchor().constraintEqualTo(content->trailingAnchor(),
                                                                  -kSideInset),
      scrollContentStackView_->bottomAnchor().constraintEqualTo(content->bottomAnchor()),
      providerLabel_->topAnchor().constraintEqualTo(labelSafe->topAnchor()),
      providerLabel_->bottomAnchor().constraintEqualTo(labelSafe->bottomAnchor()),
      providerLabel_->leadingAnchor().constraintEqualTo(labelSafe->leadingAnchor()),
      providerLabel_->trailingAnchor().constraintEqualTo(labelSafe->trailingAnchor()),
      line_->heightAnchor().constraintEqualToConstant(kLineHeight),
  });
}

// The author and the plan; without a note, empty texts.
void ProgressNoteViewController::showProvider() {
  auto& cell = *providerCell_;
  if (!progressNote_) {
    // Empty strings for the avatar and no text for the labels clear whatever a previous note left.
    cell.avatar()->configure(std::string(), std::string());
    cell.name()->setText(std::nullopt);
    cell.planName()->setText(std::nullopt);
    return;
  }
  const auto& author = progressNote_->author;
  cell.avatar()->configure(author.profileImageUrl, author.initials);
  cell.name()->setText(author.name);
  // The plan line shows plan_, a value held by the controller rather than taken from the note.
  cell.planName()->setText(plan_);
}

void ProgressNoteViewController::showTranslation() {
  const bool shown = progress_note_detail::hasTranslation(progressNote_.get());
  // The view is filled only when shown; otherwise it is hidden, so the stack closes up its space.
  if (shown) translatedMessageView_->showTranslation(*progressNote_->translatedMessage);
  translatedMessageView_->setHidden(!shown);
}

void ProgressNoteViewController::showNote() {
  const auto& note = *progressNote_;
  // Without a presenter, the note's text view keeps its earlier text.
  if (streamPresenter_) {
    noteTextView_->setAttributedText(progress_note_detail::noteText(*streamPresenter_, note));
  }
  // Non-billable notes are titled as clinical documentation notes.
  setTitle(note.isNonBillable
               ? texts::localized(texts::ProgressNoteStrings::clinicalDocumentationNoteTitle,
                                  "Clinical documentation note")
               : texts::localized(texts::ProgressNoteStrings::progressNoteTitle, "Progress Note"));
  // Health coaches get their own ring colour and every other role gets the primary one, replacing
  // the ring the provider view set in its setUp.
  const auto ring = note.author.role == model::ProviderRole::healthCoach
                        ? Styles::Color::healthCoachBorder
                        : Styles::Color::primary;
  providerCell_->avatar()->setBorder(Styles::color(ring), kRingWidth);
}

}  // namespace halvoran::records
