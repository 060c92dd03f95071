#pragma once

#include <memory>

#include "platform/ui/control/Button.h"
#include "platform/ui/control/Control.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/gesture/GestureRecognizer.h"
#include "platform/ui/values/Color.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"

namespace halvoran::core::App {
struct State;
}  // namespace halvoran::core::App

namespace halvoran::shell {

// A support screen: the identifiers a developer needs when looking into a session (the user's id,
// the open channel's id, the push token and the session token, each copied by a long press) and
// three debug actions. The labels show the state of the moment the view loaded; the screen does not
// follow the state. Showing the raw session token is its purpose.
class DebugViewController : public ui::ViewController {
 public:
  DebugViewController();

  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const std::shared_ptr<ui::Button>& certPinningButton() const { return certPinningButton_; }
  const std::shared_ptr<ui::Button>& webSocketErrorButton() const { return webSocketErrorButton_; }
  const std::shared_ptr<ui::Button>& btnTestAPIEndpoint() const { return btnTestAPIEndpoint_; }
  const std::shared_ptr<ui::Label>& patientIdLabel() const { return patientIdLabel_; }
  const std::shared_ptr<ui::Label>& selectedChannelLabel() const { return selectedChannelLabel_; }
  const std::shared_ptr<ui::Label>& pushTokenLabel() const { return pushTokenLabel_; }
  const std::shared_ptr<ui::Label>& jwtLabel() const { return jwtLabel_; }
  const ui::Color& quenorBlue() const { return quenorBlue_; }

  void viewDidLoad() override;

  virtual void setupViews();
  virtual void updateLabels(const core::App::State& state);
  // Copies what the pressed label stands for, from the state of now; nothing for another view or
  // a missing value.
  virtual void handleLongPress(const std::shared_ptr<ui::View>& on);
  // Opens the certificate-pinning screen: pushed onto our navigation controller, or presented as
  // the root of a new one.
  virtual void certPinning();

  void longPressedLabel(ui::GestureRecognizer& sender);
  // Rewrites the four labels from the state of now; the sender is not looked at.
  void valueChanged(ui::Control& sender);
  // Closes the real-time socket as a failure would (close code 1006); the usual reconnection
  // follows. Nothing without a socket monitor.
  void simulateWebSocketError();
  // Dispatches a notification count of 99 under the user's id ("1006928" when signed out); no
  // request is sent.
  void testGetAPIEndpointNow();
  void done();

 private:
  std::shared_ptr<DebugViewController> self();
  void setUpDoneItem();
  void setUpScrollView();
  void setUpLabels();
  void setUpButtons();

  const std::shared_ptr<ui::ScrollView> scrollView_ = std::make_shared<ui::ScrollView>();
  const std::shared_ptr<ui::StackView> stackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::Button> certPinningButton_ = ui::Button::make();
  const std::shared_ptr<ui::Button> webSocketErrorButton_ = ui::Button::make();
  const std::shared_ptr<ui::Button> btnTestAPIEndpoint_ = ui::Button::make();
  const std::shared_ptr<ui::Label> patientIdLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> selectedChannelLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> pushTokenLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> jwtLabel_ = std::make_shared<ui::Label>();
  const ui::Color quenorBlue_;
};

}  // namespace halvoran::shell
