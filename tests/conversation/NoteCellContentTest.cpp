/*
 * Tests `configureNoteCell`, which fills a note cell from a stream event under the current app
 * state: header title, details and chevron, action button, the cell's stored action values, body,
 * design, translation block, accessibility label and delegate. `note()` and `withAction()` build
 * events. The fixture's `titleOf`, `buttonOf` and `actionValuesOf` turn a cell into short strings,
 * so one table row describes a whole outcome. `use()` installs the state before each configure
 * call. `withEncounter` adds an active stream whose encounter state decides whether an assessment
 * button is enabled. Passing an existing cell back into `configure` checks what a reconfigured
 * cell keeps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ConversationContentFixture.h"
#include "conversation/cells/NoteEventCell.h"
#include "conversation/presenter/NoteCellContent.h"

namespace halvoran::conversation {
namespace note_cell_content_test {

using model::ActionButtonAction;
using model::LanguageType;
using model::StreamEvent;
using model::StreamEventAction;
using model::StreamEventType;
using test_support::lightAndDark;
using uikit::Styles;
using ActionButton = model::StreamEventMetadata::ActionButton;

// Short names for the readers' languages that `reading()` takes.
constexpr auto kEnglish = LanguageType::english;
constexpr auto kSpanish = LanguageType::spanish;

// Remembers every tap it hears.
class RecordingDelegate : public NoteEventCellDelegate {
 public:
  // Appends in call order, so `taps[0]` is the first tap.
  void noteEventCell(ActionButtonAction action, const std::optional<std::string>& streamId,
                     const std::optional<std::string>& actionMessageName) override {
    taps.push_back({action, streamId, actionMessageName});
  }
  struct Tap {
    ActionButtonAction action;
    std::optional<std::string> streamId;
    std::optional<std::string> actionMessageName;
  };
  std::vector<Tap> taps;
};

// A provider-authored event with a fixed id and author. The body defaults to the text most cases
// expect back.
StreamEvent note(StreamEventType type, std::string body = "Rest and fluids") {
  StreamEvent event;
  event.id = 30;
  event.type = type;
  event.body = std::move(body);
  event.author.id = 7;
  event.author.name = "Dr Ada Lee";
  event.author.type = model::UserType::provider;
  return event;
}

// Replaces any earlier metadata with action content of this kind. The middle field is left empty
// and the button is optional.
StreamEvent withAction(StreamEvent event, StreamEventAction kind,
                       std::optional<ActionButton> button = std::nullopt) {
  event.metadata = model::ActionContent{kind, std::nullopt, std::move(button)};
  return event;
}

class NoteCellContentTest : public test_support::ConversationContentTest {
 protected:
  // A button of `action` to stream "s-2", expiring a minute from now.
  ActionButton button(ActionButtonAction action) const {
    // The second field, "intake-form", surfaces as the action message name for assessment buttons,
    // as in "assessment - intake-form". The label is displayed uppercased as "GO TO CHAT".
    return {action, "intake-form", "Go to chat", "s-2", clock->now() + std::chrono::minutes(1)};
  }

  std::shared_ptr<NoteEventCell> configure(const StreamEvent& event,
                                           std::shared_ptr<NoteEventCell> cell = nullptr) {
    // Without a cell a new one is made, so each table row starts from a built cell. Passing one in
    // tests reconfiguration.
    if (!cell) cell = NoteEventCell::make("NoteEventCell");
    // Fixed date and time strings and the fixture's delegate are passed to every configuration, so
    // the header and accessibility tests can compare exact text.
    return configureNoteCell(cell, event, "December 10, 2025", "3:05 PM", delegate);
  }

  // The title as the first run of the header carries it.
  static std::string titleOf(const NoteEventCell& cell) {
    const auto header = cell.headerLabel()->attributedText();
    if (!header) return "none";
    const auto& text = header->string();
    // If the header has no "\n\n", `find` gives npos and `substr` keeps the whole text.
    return text.substr(0, text.find("\n\n"));
  }

  // "hidden", or the button's title, state and colour role.
  static std::string buttonOf(const NoteEventCell& cell) {
    const auto& button = *cell.actionButton();
    if (button.isHidden()) return "hidden";
    // Green only when both the light and the dark colours match the green role. An enabled unknown
    // button yields "GO TO CHAT enabled", without the colour word.
    const bool green =
        lightAndDark(button.background()) == lightAndDark(Styles::Color::actionButtonGreen);
    return button.title() + (button.isEnabled() ? " enabled" : " disabled") +
           (green ? " green" : "");
  }

  // The cell's action values: "action stream name".
  static std::string actionValuesOf(const NoteEventCell& cell) {
    // The action's raw JSON value, then the stream id and the message name, each "-" when absent.
    // For example, "navigate s-2 -" means the message name is unset.
    return std::string(model::json::rawValue(cell.action())) + " " + cell.streamId().value_or("-") +
           " " + cell.actionMessageName().value_or("-");
  }

  // Works on copies of the made stream and of its active encounter, so the shared test data is not
  // changed. The made stream must have an active encounter, since it is dereferenced.
  static core::App::State withEncounter(core::App::State state, model::Encounter::State look) {
    auto stream =
        std::make_shared<model::MembershipStream>(*halvoran::test_support::makeStream("s-1", 9));
    auto encounter = std::make_shared<model::Encounter>(*stream->activeEncounter);
    encounter->state = look;
    stream->activeEncounter = std::move(encounter);
    state.activeStream = core::EventStream::State(std::move(stream));
    return state;
  }

  const std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

// One table row: the app state in force, the event, and the expected title, details visibility,
// button string, action values and body.
struct Case {
  const char* what;
  core::App::State state;
  StreamEvent event;
  std::string title;
  bool details;  // the details label and the chevron
  std::string button;
  std::string actionValues;
  std::string body;
};

TEST_F(NoteCellContentTest, FillsEachKindOfNote) {
  // Takes the event by value, applies the edit and returns the changed copy, so a row can tweak
  // one field inline.
  const auto edited = [](StreamEvent event, auto&& edit) {
    edit(event);
    return event;
  };
  auto nonBillable = note(StreamEventType::progressNote);
  nonBillable.isNonBillable = true;
  // A headline plus a translated headline and body, to check which one each reader sees.
  auto headlined = note(StreamEventType::encounter);
  headlined.headline = "Your visit";
  headlined.translatedMessage = model::TranslatedMessage{};
  headlined.translatedMessage->headline = "Tu visita";
  headlined.translatedMessage->body = "Descanso y líquidos";
  // Moves the button's expiry to one second before the fixture clock's now.
  const auto past = [this](ActionButton b) {
    b.expiresAt = clock->now() - std::chrono::seconds(1);
    return b;
  };
  // The untranslated metadata has a navigate button to "s-2". The translation carries a videoNow
  // button to "s-5" with its own label and no expiry, so the Spanish row shows which metadata the
  // button is built from.
  auto translatedButton = withAction(note(StreamEventType::universal), StreamEventAction::goal,
                                     button(ActionButtonAction::navigate));
  translatedButton.headline = "Next step";
  translatedButton.translatedMessage = model::TranslatedMessage{};
  translatedButton.translatedMessage->body = "Siguiente";
  translatedButton.translatedMessage->metadata = model::StreamEventMetadata{};
  translatedButton.translatedMessage->metadata->actionButton =
      ActionButton{ActionButtonAction::videoNow, std::nullopt, "ir al chat", "s-5", std::nullopt};
  const auto unlabelled = [this] {
    auto b = button(ActionButtonAction::navigate);
    b.label.reset();
    return b;
  };
  const auto noStream = [this] {
    auto b = button(ActionButtonAction::navigate);
    b.streamId.reset();
    return b;
  };
  const auto noExpiry = [this](ActionButtonAction action) {
    auto b = button(action);
    b.expiresAt.reset();
    return b;
  };
  // Only progress notes show details and the chevron. An expired video invitation is hidden, while
  // an expired navigation still shows. Buttons without an expiry, label or stream are hidden. An
  // assessment is enabled only with an active encounter. Readers without preferences get the
  // translated headline. Hidden rows read "unknown - -" because each row uses a new cell.
  const std::vector<Case> cases{
      {"billable progress note", reading(kEnglish), note(StreamEventType::progressNote),
       "Progress Note", true, "hidden", "unknown - -", "Rest and fluids"},
      {"non-billable progress note", reading(kEnglish), nonBillable, "Clinical documentation note",
       true, "hidden", "unknown - -", "Rest and fluids"},
      {"patient ended the chat", reading(kEnglish),
       withAction(note(StreamEventType::encounter), StreamEventAction::cancel),
       "Patient Ended Chat", false, "hidden", "unknown - -", "Rest and fluids"},
      {"closed", reading(kEnglish),
       withAction(note(StreamEventType::encounter), StreamEventAction::dismiss), "Closed", false,
       "hidden", "unknown - -", "Rest and fluids"},
      {"transferred", reading(kEnglish),
       withAction(note(StreamEventType::encounter), StreamEventAction::transfer), "Transferred",
       false, "hidden", "unknown - -", "Rest and fluids"},
      {"video notice without headline", reading(kEnglish),
       withAction(note(StreamEventType::encounter), StreamEventAction::videoNow), "", false,
       "hidden", "unknown - -", "Rest and fluids"},
      {"translated headline, English reader", reading(kEnglish), headlined, "Your visit", false,
       "hidden", "unknown - -", "Rest and fluids"},
      {"translated headline, Spanish reader", reading(kSpanish), headlined, "Tu visita", false,
       "hidden", "unknown - -", "Rest and fluids"},
      {"translated headline, no preferences", reading(std::nullopt), headlined, "Tu visita", false,
       "hidden", "unknown - -", "Rest and fluids"},
      {"empty headline", reading(kEnglish),
       edited(withAction(note(StreamEventType::encounter), StreamEventAction::cancel),
              [](StreamEvent& e) { e.headline = ""; }),
       "Patient Ended Chat", false, "hidden", "unknown - -", "Rest and fluids"},
      {"expired video invitation", reading(kEnglish),
       withAction(note(StreamEventType::universal), StreamEventAction::videoNow,
                  past(button(ActionButtonAction::videoNow))),
       "", false, "hidden", "unknown - -", "Rest and fluids"},
      {"video invitation in time", reading(kEnglish),
       withAction(note(StreamEventType::universal), StreamEventAction::videoNow,
                  button(ActionButtonAction::videoNow)),
       "", false, "GO TO CHAT enabled green", "video_now s-2 -", "Rest and fluids"},
      {"navigation past its expiry", reading(kEnglish),
       withAction(note(StreamEventType::universal), StreamEventAction::actionMessage,
                  past(button(ActionButtonAction::navigate))),
       "", false, "GO TO CHAT enabled green", "navigate s-2 -", "Rest and fluids"},
      {"video invitation sent without expiry", reading(kEnglish),
       withAction(note(StreamEventType::universal), StreamEventAction::videoNow,
                  noExpiry(ActionButtonAction::videoNow)),
       "", false, "hidden", "unknown - -", "Rest and fluids"},
      {"navigation without expiry", reading(kEnglish),
       withAction(note(StreamEventType::universal), StreamEventAction::actionMessage,
                  noExpiry(ActionButtonAction::navigate)),
       "", false, "hidden", "unknown - -", "Rest and fluids"},
      {"button without label", reading(kEnglish),
       withAction(note(StreamEventType::universal), StreamEventAction::actionMessage, unlabelled()),
       "", false, "hidden", "unknown - -", "Rest and fluids"},
      {"button without stream", reading(kEnglish),
       withAction(note(StreamEventType::universal), StreamEventAction::actionMessage, noStream()),
       "", false, "hidden", "unknown - -", "Rest and fluids"},
      {"assessment, no encounter", reading(kEnglish),
       withAction(note(StreamEventType::universal), StreamEventAction::actionMessage,
                  button(ActionButtonAction::assessment)),
       "", false, "GO TO CHAT disabled green", "assessment - intake-form", "Rest and fluids"},
      {"assessment, encounter assigned",
       withEncounter(reading(kEnglish), model::Encounter::State::assigned),
       withAction(note(StreamEventType::universal), StreamEventAction::actionMessage,
                  button(ActionButtonAction::assessment)),
       "", false, "GO TO CHAT disabled green", "assessment - intake-form", "Rest and fluids"},
      {"assessment, encounter active",
       withEncounter(reading(kEnglish), model::Encounter::State::active),
       withAction(note(StreamEventType::universal), StreamEventAction::actionMessage,
                  button(ActionButtonAction::assessment)),
       "", false, "GO TO CHAT enabled green", "assessment - intake-form", "Rest and fluids"},
      {"unknown button", reading(kEnglish),
       withAction(note(StreamEventType::universal), StreamEventAction::actionMessage,
                  button(ActionButtonAction::unknown)),
       "", false, "GO TO CHAT enabled", "unknown - -", "Rest and fluids"},
      {"translated button, Spanish reader", reading(kSpanish), translatedButton, "Next step", false,
       "IR AL CHAT enabled green", "video_now s-5 -", "Siguiente"},
      {"translated button, English reader", reading(kEnglish), translatedButton, "Next step", false,
       "GO TO CHAT enabled green", "navigate s-2 -", "Rest and fluids"},
  };
  // The state goes in before configuring, since the reader's language and the active encounter are
  // read during configuration.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    use(c.state);
    const auto cell = configure(c.event);
    EXPECT_EQ(titleOf(*cell), c.title);
    EXPECT_EQ(!cell->details()->isHidden(), c.details);
    EXPECT_EQ(!cell->chevron()->isHidden(), c.details);
    EXPECT_EQ(buttonOf(*cell), c.button);
    EXPECT_EQ(actionValuesOf(*cell), c.actionValues);
    EXPECT_EQ(cell->bodyLbl()->text(), c.body);
    // The cell must hold the same delegate the fixture passed in.
    EXPECT_EQ(cell->delegate(), delegate);
  }
}

TEST_F(NoteCellContentTest, TheHeaderHasTitleAuthorAndTimeInTheirFonts) {
  use(reading(kEnglish));
  const auto cell = configure(note(StreamEventType::progressNote));
  // Each run is written as text, then its font weight and scale: a bold title at 1.33 ending in
  // the blank line, the author bold at 1, and date and time joined by "@" in regular.
  EXPECT_EQ(runsOf(cell->headerLabel()->attributedText()),
            "Progress Note\n\n|bold×1.33;Dr Ada Lee\n|bold×1;December 10, 2025 @ 3:05 PM "
            "|regular×1");
  // Every run, not just the first, must carry the text colour in both appearances.
  for (const auto& run : cell->headerLabel()->attributedText()->runs()) {
    EXPECT_EQ(lightAndDark(run.attributes.foregroundColor), lightAndDark(Styles::Color::text));
  }
}

// Parts are joined as they are: a body that looks like a format stays as written.
TEST_F(NoteCellContentTest, TheAccessibilityLabelReadsTitleDateTimeAuthorAndBody) {
  use(reading(kEnglish));
  // The parts are joined with ". ", and the date and time with "at", unlike the header's "@".
  EXPECT_EQ(configure(note(StreamEventType::progressNote))->accessibilityLabel(),
            "Progress Note. December 10, 2025 at 3:05 PM. Dr Ada Lee. Rest and fluids");
  // A body containing "%@" and "%d" must come through literally, so it is not used as a format.
  EXPECT_EQ(configure(note(StreamEventType::progressNote, "50%@ off %d"))->accessibilityLabel(),
            "Progress Note. December 10, 2025 at 3:05 PM. Dr Ada Lee. 50%@ off %d");
}

TEST_F(NoteCellContentTest, TheDesignFollowsGoalsThenBilling) {
  use(reading(kEnglish));
  auto nonBillable = note(StreamEventType::progressNote);
  nonBillable.isNonBillable = true;
  auto goal = withAction(nonBillable, StreamEventAction::goal);
  EXPECT_EQ(configure(note(StreamEventType::progressNote))->cellDesign(), NoteCellDesign::none);
  // The non-billable flag alone gives its own design.
  EXPECT_EQ(configure(nonBillable)->cellDesign(), NoteCellDesign::nonBillable);
  // The goal design wins over non-billable, because this event is non-billable too.
  const auto cell = configure(goal);
  EXPECT_EQ(cell->cellDesign(), NoteCellDesign::goal);
  EXPECT_EQ(cell->line()->alpha(), 0);  // the design was applied
  // Under the goal design the trailing stripe is the one shown.
  EXPECT_EQ(cell->lineTrailing()->alpha(), 1);
}

TEST_F(NoteCellContentTest, TranslationsOfNotesFollowTheirKind) {
  use(reading(kSpanish));
  auto pending = note(StreamEventType::progressNote);
  // The event asks for translation but has no translated message yet, so the block shows the
  // pending label and hides its body label.
  pending.translate = true;
  const auto cell = configure(pending);
  const auto& block = *cell->translatedMessageView();
  EXPECT_FALSE(block.isHidden());
  EXPECT_FALSE(block.pendingLabel()->isHidden());
  EXPECT_EQ(block.pendingLabel()->text(), "Pending...");
  EXPECT_TRUE(block.bodyLabel()->isHidden());

  auto translated = note(StreamEventType::encounter);
  translated.translatedMessage = model::TranslatedMessage{};
  translated.translatedMessage->body = "Descanso";
  // Reconfiguring the same cell with a translation switches the block from pending to the
  // translated text. The untranslated body stays in the body label.
  configure(translated, cell);
  EXPECT_FALSE(block.isHidden());
  EXPECT_TRUE(block.pendingLabel()->isHidden());
  EXPECT_EQ(block.bodyLabel()->text(), "Descanso");
  EXPECT_EQ(cell->bodyLbl()->text(), "Rest and fluids");

  // A universal card puts the translation in place of the body, without the block.
  translated.type = StreamEventType::universal;
  // The same cell is reused, so the block that was shown earlier must be hidden again by this
  // configuration.
  configure(translated, cell);
  EXPECT_TRUE(block.isHidden());
  EXPECT_EQ(cell->bodyLbl()->text(), "Descanso");
}

// A configuration without a button leaves the earlier action values; the button is hidden, so
// they cannot be reached. A button a disabled assessment left is enabled again for a link.
TEST_F(NoteCellContentTest, ARowWithoutAButtonKeepsTheEarlierActionValues) {
  use(reading(kEnglish));
  const auto cell =
      configure(withAction(note(StreamEventType::universal), StreamEventAction::actionMessage,
                           button(ActionButtonAction::assessment)));
  // Hard stop: the rest of the test depends on the cell holding the assessment values first.
  ASSERT_EQ(buttonOf(*cell), "GO TO CHAT disabled green");
  configure(note(StreamEventType::progressNote), cell);
  EXPECT_EQ(buttonOf(*cell), "hidden");
  // The progress note writes no action values, so "assessment - intake-form" stays behind the
  // hidden button.
  EXPECT_EQ(actionValuesOf(*cell), "assessment - intake-form");
  configure(withAction(note(StreamEventType::universal), StreamEventAction::actionMessage,
                       button(ActionButtonAction::navigate)),
            cell);
  EXPECT_EQ(buttonOf(*cell), "GO TO CHAT enabled green");
  // The navigate button sets the action and stream but not the message name, so the earlier
  // "intake-form" remains. A new cell gives "navigate s-2 -" in the table.
  EXPECT_EQ(actionValuesOf(*cell), "navigate s-2 intake-form");
}

// The row's delegate hears the tap with the row's values, and only while it lives.
TEST_F(NoteCellContentTest, TheButtonsTapReachesTheDelegateWeakly) {
  use(reading(kEnglish));
  const auto cell =
      configure(withAction(note(StreamEventType::universal), StreamEventAction::videoNow,
                           button(ActionButtonAction::videoNow)));
  // Sends the button's touch-up-inside action as a tap would, which must reach the delegate with
  // the row's action and stream.
  cell->actionButton()->sendActions(ui::touchUpInside);
  ASSERT_EQ(delegate->taps.size(), 1U);
  EXPECT_EQ(delegate->taps[0].action, ActionButtonAction::videoNow);
  EXPECT_EQ(delegate->taps[0].streamId, "s-2");
  const std::weak_ptr<RecordingDelegate> watched = delegate;
  // Only the fixture's shared pointer owns the delegate; a `weak_ptr` adds no count, so 1 means
  // the cell holds no strong reference.
  EXPECT_EQ(watched.use_count(), 1) << "the cell holds its delegate weakly";
}

}  // namespace note_cell_content_test
}  // namespace halvoran::conversation
