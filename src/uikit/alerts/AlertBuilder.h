#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/di/DI.h"
#include "platform/ui/controller/AlertController.h"

namespace halvoran::uikit {

// Builds an alert in the library's look and shows it over the top-most controller presented above
// the screen that asked for it, one alert at a time: an alert that arrives while another shows
// waits its turn, and one with the title and message of the alert on top is dropped. Main thread.
class AlertBuilder : public std::enable_shared_from_this<AlertBuilder> {
  struct Tag {};

 public:
  using ActionBuilder = std::function<ui::AlertActionPtr(
      std::optional<std::string> title, ui::AlertActionStyle style, ui::AlertAction::Handler)>;

  explicit AlertBuilder(Tag) {}
  // A builder with no alert yet, no originating controller and the plain action factory.
  static std::shared_ptr<AlertBuilder> make();

  // The alert being built; a plain one is made when it is read before `init`.
  const std::shared_ptr<ui::AlertController>& alert();
  void setAlert(std::shared_ptr<ui::AlertController> alert) { alert_ = std::move(alert); }
  std::shared_ptr<ui::ViewController> originatingVC() const { return originatingVC_.lock(); }
  void setOriginatingVC(const std::shared_ptr<ui::ViewController>& controller) {
    originatingVC_ = controller;
  }

  // Makes the actions that screens add to `alert()`.
  const ActionBuilder actionBuilder = plainAction;

  // Configures the builder: the originating controller (held weakly), a new alert with the
  // given texts and style in the text colour and the host's interface style, and, for an action
  // sheet's popover, the source view with its bounds (at least 1 × 1). Returns this builder.
  std::shared_ptr<AlertBuilder> init(const std::shared_ptr<ui::ViewController>& originatingVC,
                                     std::optional<std::string> title,
                                     std::optional<std::string> message,
                                     ui::AlertControllerStyle style,
                                     const std::shared_ptr<ui::View>& sourceView = nullptr);

  // Shows the alert (with an "OK" action when it has none), queues it behind the alert on
  // screen, or drops it as a repeat of that alert; nothing once the originating controller is
  // gone.
  void present();

 private:
  static ui::AlertActionPtr plainAction(std::optional<std::string> title,
                                        ui::AlertActionStyle style,
                                        ui::AlertAction::Handler handler);

  std::shared_ptr<ui::AlertController> alert_;
  std::weak_ptr<ui::ViewController> originatingVC_;
};

// Asks a yes-or-no question over `from` through `alertBuilder()`: "NO" in the cancel style, then
// "YES" in `yesStyle` (the shared texts' words), each running its action, when it has one.
void presentNoYesAlert(const std::shared_ptr<ui::ViewController>& from,
                       std::optional<std::string> title, std::optional<std::string> message,
                       ui::AlertActionStyle yesStyle, std::function<void()> onYes,
                       std::function<void()> onNo = nullptr);

// Points the popover of `controller` (an action sheet on a pad, a popover) at `sourceView` and its
// bounds, each side at least 1; nothing without a popover or a view.
void anchorPopover(ui::ViewController& controller, const std::shared_ptr<ui::View>& sourceView);

// The container slot a test may fill with the builder that screens should use.
inline constexpr core::DI::Key<AlertBuilder> alertBuilderKey{core::DI::Slot::alertBuilder};

// The builder for a screen: the one registered in `container` under `alertBuilderKey`, else a new
// one on every call.
std::shared_ptr<AlertBuilder> alertBuilder(const core::DI& container);
// The same over the container the UI kit reads its services from.
std::shared_ptr<AlertBuilder> alertBuilder();

}  // namespace halvoran::uikit
