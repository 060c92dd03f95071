#pragma once

#include <memory>
#include <optional>
#include <string>

#include "net/CError.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/LayoutConstraint.h"

namespace halvoran::conversation {
class MessageView;
}  // namespace halvoran::conversation

namespace halvoran::shell {

// The signed-out screen that reports a failed sign-in or a sign-out: the host's own view when the
// host gives one, otherwise the library's message panel on white. It decides what it shows once,
// when its view loads, and observes nothing afterwards.
class MessageViewController : public ui::ViewController {
 public:
  // The panel never grows wider than this (points).
  static constexpr ui::CGFloat kMaximumMessageWidth = 375;
  // The panel's edges on the safe area yield to the width cap.
  static constexpr ui::LayoutPriority kEdgePriority{999};

  enum class Config {
    error,
    loggedOut,
  };
  // The panel's stored title: the error's title (empty without one), or the localised logged-out
  // title upper-cased.
  static std::string title(Config config, const std::optional<net::CError>& error);
  // The panel's message: the error's message (empty without one), or the localised logged-out
  // message as it stands.
  static std::string message(Config config, const std::optional<net::CError>& error);

  MessageViewController(std::optional<net::CError> error, Config config);

  const std::optional<net::CError>& error() const { return error_; }
  Config config() const { return config_; }
  const std::shared_ptr<conversation::MessageView>& messageView() const { return messageView_; }

  void viewDidLoad() override;
  // Builds the screen; runs once, from `viewDidLoad`.
  void setupViews();

 private:
  std::shared_ptr<ui::View> hostView() const;
  void showHostView(const std::shared_ptr<ui::View>& host);
  void showMessageView();

  const std::optional<net::CError> error_;
  const Config config_;
  const std::shared_ptr<conversation::MessageView> messageView_;
};

}  // namespace halvoran::shell
