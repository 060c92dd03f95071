/*
 * Connects the input bar to the app store and to its text view. Store states arrive on the main
 * queue. A changed stream relayouts the bar and shows the attachment slot only where uploads are
 * enabled, and changed active participants drive the typing line, which a timer later reports as
 * stopped. As the field's delegate, the controller caps the text length, reports typing, and keeps
 * the placeholder and the send button in step with the text. Sending clears the field at once and
 * puts the text back if the send fails. The controller must be created by `make` and owned by a
 * shared_ptr, since it hands out weak references to itself.
 */
#include "conversation/input/StreamEventInputViewController.h"

#include <utility>

#include "core/di/DI.h"
#include "core/effects/EventStreamEffects.h"
#include "core/state/MainStore.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/streams/StreamCards.h"
#include "core/versions/DoWithVersion.h"
#include "model/MembershipStream.h"
#include "model/StreamEvent.h"
#include "model/helpers/StringHelpers.h"
#include "platform/dispatch/Runtime.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/app/UiTimers.h"
#include "platform/ui/values/Utf16.h"
#include "platform/ui/view/LayerAnimation.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::conversation {
namespace stream_event_input_detail {

const std::shared_ptr<core::AppStore>& inputMainStore() {
  // This may resolve to null; every caller checks before using it.
  return uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
}

// The open stream's id; empty when no stream is open.
std::string activeStreamId(const core::App::State& state) {
  const auto& stream = state.activeStream->stream.value();
  return stream ? stream->id : std::string();
}

platform::QueuePtr mainQueue() {
  return platform::Runtime::shared()->mainQueue();
}

}  // namespace stream_event_input_detail

namespace detail = stream_event_input_detail;

StreamEventInputViewController::StreamEventInputViewController(
    Tag, std::shared_ptr<StreamEventInputBar> bar, TimerFactory buildTimer)
    : eventInputView_(std::move(bar)), buildTimer_(std::move(buildTimer)) {}

std::shared_ptr<StreamEventInputViewController> StreamEventInputViewController::make(
    TimerFactory buildTimer, std::shared_ptr<StreamEventInputBar> bar) {
  // Without an injected bar or timer factory, a screen-wide bar and real UI timers are used; tests
  // can pass their own instead.
  if (!bar)
    bar = StreamEventInputBar::make({0, 0, ui::Screen::main().bounds().width(), kBarHeight});
  if (!buildTimer) buildTimer = scheduledTimerFactory();
  return std::make_shared<StreamEventInputViewController>(Tag{}, std::move(bar),
                                                          std::move(buildTimer));
}

StreamEventInputViewController::TimerFactory
StreamEventInputViewController::scheduledTimerFactory() {
  return [](double seconds, std::function<void()> fire) {
    const auto id = ui::UiTimers::after(ui::UiTimers::Seconds(seconds), std::move(fire));
    // Cancelling the returned handle cancels the scheduled UI timer by its id.
    return platform::Cancellable([id] { ui::UiTimers::cancel(id); });
  };
}

std::weak_ptr<StreamEventInputViewController> StreamEventInputViewController::weakSelf() {
  return std::static_pointer_cast<StreamEventInputViewController>(shared_from_this());
}

void StreamEventInputViewController::setAttachmentView(std::shared_ptr<ui::View> view) {
  // Replacing the view drops the old one from the slot, and passing null just clears the slot.
  if (attachmentView_ && attachmentView_ != view) attachmentView_->removeFromSuperview();
  attachmentView_ = std::move(view);
  if (!attachmentView_) return;
  auto& slot = *eventInputView_->actionButtonContainer();
  attachmentView_->setTranslatesAutoresizingMaskIntoConstraints(false);
  slot.addSubview(attachmentView_);
  ui::LayoutConstraint::activate({
      attachmentView_->topAnchor().constraintEqualTo(slot.topAnchor()),
      attachmentView_->bottomAnchor().constraintEqualTo(slot.bottomAnchor()),
      attachmentView_->leftAnchor().constraintEqualTo(slot.leftAnchor()),
      attachmentView_->rightAnchor().constraintEqualTo(slot.rightAnchor()),
  });
}

const StreamEventInputViewController::TypingHook&
StreamEventInputViewController::throttleMyTyping() {
  // The hook defaults lazily to a no-op, so the delegate can always call it.
  if (!throttleMyTyping_) throttleMyTyping_ = [] {};
  return throttleMyTyping_;
}

void StreamEventInputViewController::loadView() {
  setView(eventInputView_);
}

void StreamEventInputViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setUpInputBar();
  observeStore();
}

void StreamEventInputViewController::setUpInputBar() {
  eventInputView_->setBackgroundColor(ui::Color::clear());
  // The controller is passed as a weak delegate, so the field does not keep it alive.
  eventInputView_->textView()->setDelegate(
      std::weak_ptr<ui::TextViewDelegate>(std::static_pointer_cast<ui::TextViewDelegate>(
          std::static_pointer_cast<StreamEventInputViewController>(shared_from_this()))));
  const auto& send = eventInputView_->sendButton();
  // The button stays disabled until `updateInputState` sees non-blank text.
  send->setEnabled(false);
  send->addTarget(weakSelf(), &StreamEventInputViewController::didTapSendButton, ui::touchUpInside);
}

// Held weakly for as long as the controller lives; every state arrives on the main queue.
void StreamEventInputViewController::observeStore() {
  const auto& store = detail::inputMainStore();
  // With no store registered, no state ever arrives and the bar keeps its initial look.
  if (!store) return;
  store->publisher()
      .receive(detail::mainQueue())
      .sink([weak = weakSelf()](const core::AppStore::StatePtr& state) {
        if (const auto self = weak.lock()) self->handle(state);
      })
      .store(cancellables_);
}

void StreamEventInputViewController::handle(const std::shared_ptr<const core::App::State>& state) {
  const auto self = weakSelf().lock();
  const auto& open = *state->activeStream;
  core::DoWithVersion(self, open.stream, [&] { streamChanged(*state); });
  // This runs on every state, whatever changed.
  updateInputState(0);
  core::DoWithVersion(self, open.activeParticipants, [&] {
    const auto& names = open.activeParticipants.value();
    // Copies the participant names into the vector that the indicator takes.
    updateTypingIndicator(std::vector<std::string>(names.begin(), names.end()));
  });
}

void StreamEventInputViewController::streamChanged(const core::App::State& state) {
  relayoutInputBar();
  // Without a stream the slot keeps its visibility.
  if (const auto& stream = state.activeStream->stream.value()) {
    eventInputView_->actionButtonContainer()->setHidden(!stream->imageUploadsEnabled);
  }
}

void StreamEventInputViewController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  updateInputState(0);
}

void StreamEventInputViewController::viewWillDisappear(bool animated) {
  ui::ViewController::viewWillDisappear(animated);
  // Ends editing, so the field gives up the keyboard as the view leaves.
  eventInputView_->textView()->resignFirstResponder();
}

bool StreamEventInputViewController::shouldChangeTextIn(ui::TextView& view, ui::Range16 range,
                                                        const std::string& replacement) {
  // Every proposal counts as typing, even one refused below.
  const auto hook = throttleMyTyping();
  hook();
  const std::string& current = view.text();
  // The proposed range counts UTF-16 units and is mapped to byte offsets in the UTF-8 text. A
  // range that does not map refuses the change.
  const auto mapped = model::rangeFromNSRange(current, range.location, range.length);
  if (!mapped) return false;
  std::string result = current.substr(0, mapped->begin);
  result += replacement;
  // Builds the text as it would be after the change: "hi" with range {2, 0} and "!" gives "hi!".
  result += current.substr(mapped->end);
  // A paste that would pass the limit is refused whole rather than cut.
  return model::characterCount(result) <= kMaxCharacters;
}

void StreamEventInputViewController::textViewDidChange(ui::TextView& view) {
  (void)view;
  relayoutInputBar();
  updateInputState(0);
}

void StreamEventInputViewController::didTapSendButton() {
  sendCurrentText();
}

void StreamEventInputViewController::relayoutInputBar() {
  eventInputView_->invalidateIntrinsicContentSize();
  if (const auto parent = eventInputView_->superview()) parent->layoutIfNeeded();
}

void StreamEventInputViewController::updateInputState(double animationDuration) {
  const auto& field = *eventInputView_->textView();
  const auto& placeholder = eventInputView_->placeholder();
  // Untrimmed: a lone space already hides the placeholder.
  const bool empty = field.text().empty();
  ui::View::animate(animationDuration, [&] { placeholder->setAlpha(empty ? 1 : 0); });
  if (attachmentView_) attachmentView_->setUserInteractionEnabled(true);
  // Blank text such as "  " hides the placeholder yet leaves the send button disabled.
  eventInputView_->sendButton()->setEnabled(!model::strip(field.text()).empty());
}

void StreamEventInputViewController::selectAllText() {
  auto& field = *eventInputView_->textView();
  field.setSelectedRange({0, ui::utf16Length(field.text())});
}

// The send button, the only way here, is disabled while the trimmed text is empty.
void StreamEventInputViewController::sendCurrentText() {
  selectAllText();
  auto& field = *eventInputView_->textView();
  // The text is trimmed and copied before the field is cleared below.
  const std::string text = model::strip(field.text());
  // The send is posted to a later turn of the main queue, so the field is cleared first. A failed
  // send comes back to the main queue and restores the text if the controller still lives.
  detail::mainQueue()->async([weak = weakSelf(), text] {
    core::sendMessage(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(), text,
                      model::StreamEvent::empty(), [weak, text](bool sent) {
                        if (sent) return;
                        detail::mainQueue()->async([weak, text] {
                          if (const auto self = weak.lock()) self->restoreUnsent(text);
                        });
                      });
  });
  // The keyed fade makes the clearing of the text animate over `kSendFadeDuration`.
  field.layer().add(ui::LayerAnimation::fade(kSendFadeDuration), kTextTransitionKey);
  field.setText("");
  relayoutInputBar();
  updateInputState(kSendFadeDuration);
}

// What the patient typed since the send stays as it is.
void StreamEventInputViewController::restoreUnsent(const std::string& text) {
  auto& field = *eventInputView_->textView();
  if (!field.text().empty()) return;
  field.setText(text);  // the caret goes to the end
  relayoutInputBar();
  updateInputState(0);
}

void StreamEventInputViewController::updateTypingIndicator(const std::vector<std::string>& names) {
  // Only the latest change's timer may fire, so the previous one is cancelled first.
  typingTimer_.cancel();
  auto& indicator = *eventInputView_->typingIndicator();
  if (!names.empty()) {
    // When the open stream's card is not typing, the names are not shown and no timer starts.
    if (!shouldShowTypingIndicator()) return;
    indicator.show(names);
  } else {
    // An empty list clears the line. The timer started below for it does nothing, since
    // `hideTypingIndicator` ignores empty names.
    indicator.reset();
    indicator.setAttributedText(std::nullopt);
    if (!shouldShowTypingIndicator()) return;
  }
  relayoutInputBar();
  // After `kTypingTimeout` seconds, the names shown are dispatched as no longer typing, unless a
  // newer change has cancelled this timer.
  typingTimer_ = buildTimer_(kTypingTimeout, [weak = weakSelf(), names] {
    if (const auto self = weak.lock()) self->hideTypingIndicator(names);
  });
}

void StreamEventInputViewController::hideTypingIndicator(const std::vector<std::string>& names) {
  if (names.empty()) return;
  const auto& store = detail::inputMainStore();
  if (!store) return;
  // The stream id is read at dispatch time, so it belongs to the stream open when the timer fires.
  store->dispatch(core::EventStream::Action::participantsTyping(
      detail::activeStreamId(*store->state()), names, false));
}

bool StreamEventInputViewController::shouldShowTypingIndicator() const {
  const auto& store = detail::inputMainStore();
  // The indicator shows by default: when there is no store, no current user, or no card for the
  // open stream.
  if (!store) return true;
  const auto state = store->state();
  if (!state->currentUser.value()) return true;
  const std::string id = detail::activeStreamId(*state);
  for (const auto& card : core::currentPatientStreamViewModels(*state)) {
    // The first card whose id matches the open stream decides.
    if (card.id == id) return card.typing;
  }
  return true;
}

}  // namespace halvoran::conversation
