/*
 * Fills a message cell from one event and the main store's current state. configure first gathers
 * into a MessageRow everything the row shows: the author, the current dependent, the time, whether
 * the writer is a guardian, the continuation flag, the patient's language, the picture and the
 * style. The helpers below then read only that row and set the header, the avatars, the
 * screen-reader properties, the text with its translation, the picture and the opacity. showText
 * must run after textAndTranslation, because with an empty text it hides the translation block
 * that textAndTranslation may have just shown.
 */
#include "conversation/presenter/MessageEventCellPresenter.h"

#include <optional>
#include <utility>
#include <vector>

#include "conversation/presenter/PatientLanguage.h"
#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "model/Patient.h"
#include "model/helpers/StringHelpers.h"
#include "platform/texts/ConversationTexts.h"
#include "uikit/theme/StyleTable.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::conversation {
namespace {

using model::StreamEvent;
using model::StreamEventType;
using uikit::Styles;

constexpr ui::CGFloat kAvatarBorderWidth = 2;
constexpr ui::CGFloat kPendingAlpha = 0.5;

// What one row shows of its event and of who reads it.
struct MessageRow {
  // A reference into the caller's event, so a MessageRow is valid only during configure.
  const StreamEvent& event;
  // May be null when no dependent is selected; guardian is then false, so the code that reads the
  // dependent's name never runs.
  std::shared_ptr<const model::Dependent> dependent;
  std::string time;
  bool guardian = false;
  bool continuation = false;
  bool english = false;
  std::shared_ptr<const model::ImageAttachment> attachment;
  // Read for every row, so the texts follow the text size of the moment.
  MessageEventCell::Style style;
};

// A patient who is not the dependent writing in the dependent's stream: a parent or guardian.
bool isGuardianMessage(const StreamEvent& event, const model::Dependent* dependent) {
  // An author who is a patient with an id other than the dependent's counts as a guardian. A
  // provider never does, and nor does anyone when there is no dependent.
  return dependent && event.author.id != dependent->id &&
         event.author.type == model::UserType::patient;
}

std::shared_ptr<const model::ImageAttachment> imageAttachmentOf(const StreamEvent& event) {
  // Any other kind of metadata gives no picture.
  const auto* content = std::get_if<model::ImageAttachmentContent>(&event.metadata);
  return content ? content->attachment : nullptr;
}

ui::AttributedString headerText(const MessageRow& row, const MessageEventCell::Style& style) {
  // A continued row still gets an empty string in the name style, so the hidden or empty label
  // keeps its font.
  if (row.continuation) return ui::AttributedString("", style.headerNameAttrs);
  auto name = model::strip(row.event.author.name);
  // A guardian's header reads "dependent / author", and the guardian's pronouns are left out.
  if (row.guardian) name = model::strip(row.dependent->name) + " / " + name;
  const auto pronouns = model::strip(row.event.author.pronouns.value_or(""));
  ui::AttributedString text(std::move(name), style.headerNameAttrs);
  if (!pronouns.empty() && !row.guardian) {
    text.append(ui::AttributedString(" (" + pronouns + ")", style.headerPronounsAttrs));
  }
  // With author name N, pronouns P and time T, the header reads "N (P)  T", with two spaces before
  // the time.
  text.append(ui::AttributedString("  " + row.time, style.headerTimeAttrs));
  return text;
}

void showHeader(MessageEventCell& cell, const MessageRow& row) {
  auto& header = *cell.headerLabel();
  // An empty header stays in place above a continued picture, so the picture keeps its spacing.
  header.setHidden(row.continuation && !row.attachment);
  header.setAttributedText(headerText(row, row.style));
}

void showAvatars(MessageEventCell& cell, const MessageRow& row) {
  auto& big = *cell.avatarView();
  auto& small = *cell.lilAvatarView();
  // A continued row shows no avatar. The small avatar appears only for a guardian who does not
  // continue an earlier message.
  big.setHidden(row.continuation);
  small.setHidden(row.continuation || !row.guardian);
  const auto& author = row.event.author;
  if (row.guardian) {
    // For a guardian, the big avatar shows the dependent and the small one shows the author.
    big.configure(row.dependent->profileImageUrl, row.dependent->initials);
    small.configure(author.profileImageUrl, author.initials);
  } else {
    big.configure(author.profileImageUrl, author.initials);
  }
}

void describeForAccessibility(MessageEventCell& cell, const MessageRow& row) {
  cell.setIsAccessibilityElement(false);
  // The big avatar's ring takes the health-coach colour for that role and the primary colour for
  // every other role.
  const auto ring = row.event.author.role == model::ProviderRole::healthCoach
                        ? Styles::Color::healthCoachBorder
                        : Styles::Color::primary;
  cell.avatarView()->setBorder(Styles::color(ring), kAvatarBorderWidth);
  auto& attachment = *cell.attachmentView();
  attachment.setAccessibilityLabel(texts::localized(
      texts::EventStreamStrings::attachmentAccessibilityAnnouncement, "Tap to view photo"));
  // The picture is read aloud only when the row has one; an empty body and an absent translation
  // are skipped likewise.
  attachment.setIsAccessibilityElement(row.attachment != nullptr);
  attachment.setAccessibilityTraits(ui::accessibilityTraitImage);
  cell.headerLabel()->setIsAccessibilityElement(!row.continuation);
  cell.messageTextView()->setIsAccessibilityElement(!row.event.body.empty());
  cell.avatarView()->setAccessibilityTraits(ui::accessibilityTraitImage);
  cell.translatedMessageView()->bodyLabel()->setIsAccessibilityElement(
      row.event.translatedMessage.has_value());
}

// The text of the row; shows or hides the translation. Every row sets the block's visibility, so
// a reused cell never keeps the translation of an earlier row.
std::string textAndTranslation(MessageEventCell& cell, const MessageRow& row) {
  auto& translation = *cell.translatedMessageView();
  const auto& event = row.event;
  // Only messages show their translation state. A pre-encounter alert instead picks its body by
  // the patient's language through displayedBody.
  switch (event.type) {
    case StreamEventType::message:
      translation.showTranslationState(event);
      return event.body;
    case StreamEventType::preEncounterAlert:
      translation.setHidden(true);
      return displayedBody(event, row.english);
    default:
      translation.setHidden(true);
      return event.body;
  }
}

void showText(MessageEventCell& cell, const MessageRow& row, const std::string& text) {
  // The screen reader goes through header, picture, text and then translation, in that order.
  std::vector<std::shared_ptr<ui::View>> elements{cell.headerLabel(), cell.attachmentView()};
  if (text.empty()) {
    cell.translatedMessageView()->setHidden(true);
  } else {
    cell.messageTextView()->setAttributedText(
        ui::AttributedString(text, row.style.messageTextAttrs));
    elements.push_back(cell.messageTextView());
    if (row.event.translatedMessage) {
      elements.push_back(cell.translatedMessageView()->bodyLabel());
    }
  }
  cell.setAccessibilityElements(std::move(elements));
}

void showAttachment(MessageEventCell& cell, const MessageRow& row, ui::CGFloat width) {
  if (!row.attachment) {
    // A row without a picture passes empty values, which also clears a picture left in a reused
    // cell.
    cell.configureAttachment(std::nullopt, std::nullopt, width);
    return;
  }
  std::optional<ui::Image> local;
  // An image already held in memory goes along with the display URL.
  if (row.attachment->image) local = *row.attachment->image;
  cell.configureAttachment(row.attachment->displayURL(), std::move(local), width);
}

}  // namespace

std::shared_ptr<MessageEventCell> MessageEventCellPresenter::configure(
    const std::shared_ptr<MessageEventCell>& cell, const model::StreamEvent& event,
    const std::string& time, bool isContinuation, const ui::TableView& tableView) {
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  const auto state = store->state();
  // The current dependent, which may be null.
  const auto& dependent = state->currentDependent.value();
  const MessageRow row{event,
                       dependent,
                       time,
                       isGuardianMessage(event, dependent.get()),
                       isContinuation,
                       isPatientLanguageEnglish(*state),
                       imageAttachmentOf(event),
                       uikit::styleOf<MessageEventCell>()};
  showHeader(*cell, row);
  showAvatars(*cell, row);
  describeForAccessibility(*cell, row);
  showText(*cell, row, textAndTranslation(*cell, row));
  showAttachment(*cell, row, tableView.bounds().size.width);
  // An event whose id is 0 is drawn at kPendingAlpha (0.5); every other event is drawn fully
  // opaque.
  cell->contentView()->setAlpha(event.id == 0 ? kPendingAlpha : 1.0);
  return cell;
}

}  // namespace halvoran::conversation
