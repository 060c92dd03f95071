/*
 * Fills a note cell for one event. configureNoteCell reads the main store once into a NoteContext:
 * whether an encounter is active, whether the patient reads English, and the current time. It then
 * hides the action button, sets the delegate and design, and builds the body, the title and the
 * header from helpers that read that context. When the patient's language is not English, the
 * helpers prefer the translated headline and a complete translated button over the event's own.
 * The button becomes visible again only through prepareButton, so a reused cell never shows a
 * button its new row lacks.
 */
#include "conversation/presenter/NoteCellContent.h"

#include <optional>
#include <utility>

#include "conversation/presenter/PatientLanguage.h"
#include "conversation/views/SmallBodySize.h"
#include "core/analytics/AnalyticsEvents.h"
#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "model/helpers/StringHelpers.h"
#include "platform/texts/ConversationTexts.h"
#include "platform/texts/RecordsTexts.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::conversation {
namespace {

using model::ActionButtonAction;
using model::StreamEvent;
using model::StreamEventType;
using ActionButton = model::StreamEventMetadata::ActionButton;
using texts::EventStreamStrings;
using uikit::Styles;

// The title is drawn at 1.33 times the small body size; at a size of 12 it is about 15.96 points.
constexpr double kNoteTitleFactor = 1.33;

// Who reads the row and when.
struct NoteContext {
  bool encounterActive = false;
  bool english = false;
  platform::Date now;
};

NoteContext readContext() {
  const auto& container = uikit::ThemeConfiguration::container();
  const auto state = container.resolve(core::DI::Name::mainStore)->state();
  const auto encounter = core::currentActiveEncounter(*state);
  // An encounter counts as active only when one exists and its state is active.
  return {encounter && encounter->state == model::Encounter::State::active,
          isPatientLanguageEnglish(*state), container.resolve(core::DI::Name::dateProvider)->now()};
}

const model::ActionContent* actionOf(const StreamEvent& event) {
  return std::get_if<model::ActionContent>(&event.metadata);
}

bool isComplete(const std::optional<ActionButton>& button) {
  // Complete means a label and a stream id are both present, even for an assessment button.
  return button && button->label && button->streamId;
}

NoteCellDesign designOf(const StreamEvent& event) {
  const auto* action = actionOf(event);
  // A goal action takes precedence over the non-billable flag.
  if (action && action->action == model::StreamEventAction::goal) return NoteCellDesign::goal;
  return event.isNonBillable ? NoteCellDesign::nonBillable : NoteCellDesign::none;
}

// The body of the row; shows or hides the translation. Every row sets the block's visibility.
std::string bodyAndTranslation(NoteEventCell& cell, const StreamEvent& event, bool english) {
  auto& translation = *cell.translatedMessageView();
  // Progress notes and encounters show their translation state, and universal events pick their
  // body by language.
  switch (event.type) {
    case StreamEventType::progressNote:
    case StreamEventType::encounter:
      translation.showTranslationState(event);
      return event.body;
    case StreamEventType::universal:
      translation.setHidden(true);
      return displayedBody(event, english);
    default:
      translation.setHidden(true);
      return event.body;
  }
}

std::string titleOfAction(const StreamEvent& event) {
  const auto* action = actionOf(event);
  if (!action) return "";
  switch (action->action) {
    case model::StreamEventAction::dismiss:
      return texts::localized(EventStreamStrings::encounterClosedTitle, "Closed");
    case model::StreamEventAction::cancel:
      return texts::localized(EventStreamStrings::encounterPatientEndedChatTitle,
                              "Patient Ended Chat");
    case model::StreamEventAction::transfer:
      return texts::localized(EventStreamStrings::encounterTransferredTitle, "Transferred");
    default:
      return "";
  }
}

std::string headlineTitle(const StreamEvent& event, bool english) {
  // An absent or empty headline falls back to the action's title. That title is empty when there
  // is no action or when the action is not dismiss, cancel or transfer.
  if (!event.headline || event.headline->empty()) return titleOfAction(event);
  const auto& translated = event.translatedMessage;
  // A translated headline is used only for a patient who does not read English.
  if (translated && translated->headline && !english) return *translated->headline;
  return *event.headline;
}

// The translated button when the patient reads another language and it is complete.
const ActionButton& buttonSource(const StreamEvent& event, const ActionButton& own, bool english) {
  const auto& translated = event.translatedMessage;
  // An incomplete translated button falls back to the row's own button.
  if (!english && translated && translated->metadata &&
      isComplete(translated->metadata->actionButton)) {
    return *translated->metadata->actionButton;
  }
  return own;
}

void prepareButton(NoteEventCell& cell, const StreamEvent& event, const ActionButton& own,
                   const NoteContext& context) {
  // An invitation to a video visit expires; other buttons stay. A button without an expiry is
  // never shown.
  if (!own.expiresAt) return;
  // The comparison is strict, so a video invitation is still shown at exactly its expiry moment.
  // Other actions are shown after expiry.
  if (context.now > *own.expiresAt && own.action == ActionButtonAction::videoNow) return;
  auto& button = *cell.actionButton();
  button.setHidden(false);
  const auto& source = buttonSource(event, own, context.english);
  button.setTitle(model::uppercased(source.label.value_or("")));
  // A reused card may hold a button that an assessment disabled.
  button.setEnabled(true);
  // The action comes from the chosen button, the translated one when it is used, while the expiry
  // check above reads the row's own button.
  cell.setAction(source.action);
  switch (source.action) {
    case ActionButtonAction::navigate:
    case ActionButtonAction::videoNow:
      button.setBackground(Styles::color(Styles::Color::actionButtonGreen));
      cell.setStreamId(source.streamId);
      break;
    case ActionButtonAction::assessment:
      button.setBackground(Styles::color(Styles::Color::actionButtonGreen));
      // An assessment button can be pressed only while an encounter is active.
      button.setEnabled(context.encounterActive);
      // The action message name always comes from the row's own button, even when its label comes
      // from the translation.
      cell.setActionMessageName(own.actionMessageName);
      break;
    // An unknown action leaves the button visible with its title but sets no colour or target.
    case ActionButtonAction::unknown:
      break;
  }
}

std::string titleAndDetails(NoteEventCell& cell, const StreamEvent& event,
                            const NoteContext& context) {
  const bool progressNote = event.type == StreamEventType::progressNote;
  // The details line and the chevron appear only on progress notes, which never get an action
  // button.
  cell.details()->setHidden(!progressNote);
  cell.chevron()->setHidden(!progressNote);
  if (progressNote) {
    return event.isNonBillable
               ? texts::localized(texts::ProgressNoteStrings::clinicalDocumentationNoteTitle,
                                  "Clinical documentation note")
               : texts::localized(texts::ProgressNoteStrings::progressNoteTitle, "Progress Note");
  }
  const auto* action = actionOf(event);
  // The button is prepared only when the row's own button is complete.
  if (action && isComplete(action->actionButton)) {
    prepareButton(cell, event, *action->actionButton, context);
  }
  return headlineTitle(event, context.english);
}

ui::TextAttributes headerAttributes(ui::Font font) {
  ui::TextAttributes attributes;
  attributes.font = std::move(font);
  attributes.foregroundColor = Styles::color(Styles::Color::text);
  return attributes;
}

ui::AttributedString headerText(const std::string& title, const StreamEvent& event,
                                const std::string& date, const std::string& time) {
  const auto size = smallBodySize();
  ui::AttributedString text(title + "\n\n",
                            headerAttributes(ui::Font::boldSystemFont(size * kNoteTitleFactor)));
  text.append(ui::AttributedString(event.author.name + "\n",
                                   headerAttributes(ui::Font::boldSystemFont(size))));
  // The day and time are joined with " @ " and followed by a trailing space.
  text.append(ui::AttributedString(date + " @ " + time + " ",
                                   headerAttributes(ui::Font::systemFont(size))));
  return text;
}

}  // namespace

std::shared_ptr<NoteEventCell> configureNoteCell(const std::shared_ptr<NoteEventCell>& cell,
                                                 const model::StreamEvent& event,
                                                 const std::string& date, const std::string& time,
                                                 std::weak_ptr<NoteEventCellDelegate> delegate) {
  const auto context = readContext();
  // Hidden first, so only prepareButton can show it for this row.
  cell->actionButton()->setHidden(true);
  cell->setDelegate(std::move(delegate));
  cell->setCellDesign(designOf(event));
  // updateDesign runs after the design is set, so the cell draws the new row's design.
  cell->updateDesign();
  const auto body = bodyAndTranslation(*cell, event, context.english);
  const auto title = titleAndDetails(*cell, event, context);
  cell->headerLabel()->setAttributedText(headerText(title, event, date, time));
  cell->bodyLbl()->setText(body);
  // Joined as plain text: no part of it is read as a format.
  cell->setAccessibilityLabel(title + ". " + date + " at " + time + ". " + event.author.name +
                              ". " + body);
  return cell;
}

}  // namespace halvoran::conversation
