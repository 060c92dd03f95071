#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "conversation/input/StreamEventInputBar.h"
#include "platform/publisher/Cancellable.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/TextView.h"

namespace halvoran::core {
namespace App {
struct State;
}  // namespace App
}  // namespace halvoran::core

namespace halvoran::conversation {

// The controller of the message input bar, owned by the conversation screen. It keeps the send
// button and the placeholder in step with the text, holds a message to 2000 characters, sends
// the trimmed text and clears the field (putting the text back when the send fails), calls the
// typing hook on every proposed edit, shows who of the care team is typing in the open stream
// and, after 3 seconds without news, tells the store they stopped, and shows the attachment slot
// only while the open stream takes pictures.
class StreamEventInputViewController : public ui::ViewController, public ui::TextViewDelegate {
  struct Tag {};

 public:
  // Starts a timer that runs `fire` once on the main queue after `seconds`; cancelling or
  // dropping the handle stops it.
  using TimerFactory =
      std::function<platform::Cancellable(double seconds, std::function<void()> fire)>;
  using TypingHook = std::function<void()>;

  static constexpr std::size_t kMaxCharacters = 2000;
  static constexpr double kSendFadeDuration = 0.3;
  static constexpr double kTypingTimeout = 3.0;
  static constexpr ui::CGFloat kBarHeight = 30;
  static constexpr const char* kTextTransitionKey = "text";

  StreamEventInputViewController(Tag, std::shared_ptr<StreamEventInputBar> bar,
                                 TimerFactory buildTimer);
  // The bar is made (0, 0, screen width, 30) when none is given.
  static std::shared_ptr<StreamEventInputViewController> make(
      TimerFactory buildTimer = scheduledTimerFactory(),
      std::shared_ptr<StreamEventInputBar> bar = nullptr);
  // Timers over ui::UiTimers::after.
  static TimerFactory scheduledTimerFactory();

  const std::shared_ptr<StreamEventInputBar>& eventInputView() const { return eventInputView_; }
  const std::shared_ptr<ui::View>& attachmentView() const { return attachmentView_; }
  // Puts `view` in the attachment slot, pinned to its four edges, in place of the last one.
  void setAttachmentView(std::shared_ptr<ui::View> view);
  // Called on every proposed edit; does nothing until the conversation screen installs its own.
  const TypingHook& throttleMyTyping();
  void setThrottleMyTyping(TypingHook hook) { throttleMyTyping_ = std::move(hook); }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // The editing gate: the typing hook first, then the result must map onto the text and stay
  // within kMaxCharacters user-perceived characters.
  bool shouldChangeTextIn(ui::TextView& view, ui::Range16 range,
                          const std::string& replacement) override;
  void textViewDidChange(ui::TextView& view) override;

  void didTapSendButton();
  // The typing timer's end: tells the store that `names` stopped typing in the open stream.
  void hideTypingIndicator(const std::vector<std::string>& names);

  void relayoutInputBar();
  void updateInputState(double animationDuration);
  void selectAllText();
  void sendCurrentText();
  void updateTypingIndicator(const std::vector<std::string>& names);
  // False only when the signed-in patient's card of the open stream says nobody types there.
  bool shouldShowTypingIndicator() const;

 private:
  std::weak_ptr<StreamEventInputViewController> weakSelf();
  void setUpInputBar();
  void observeStore();
  void handle(const std::shared_ptr<const core::App::State>& state);
  void streamChanged(const core::App::State& state);
  // A send that did not go out gives its text back to a field still empty.
  void restoreUnsent(const std::string& text);

  const std::shared_ptr<StreamEventInputBar> eventInputView_;
  std::shared_ptr<ui::View> attachmentView_;
  platform::Cancellable typingTimer_;
  const TimerFactory buildTimer_;
  TypingHook throttleMyTyping_;
  platform::CancellableSet cancellables_;
};

}  // namespace halvoran::conversation
