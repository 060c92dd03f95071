#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/control/Button.h"
#include "platform/ui/controller/MailComposeViewController.h"

namespace halvoran::core::App {
struct State;
}  // namespace halvoran::core::App

namespace halvoran::settings {

// The address patients write to for help: the organisation's own when the state holds a customer
// with a non-empty one, else the library's.
std::string supportEmailAddress(const core::App::State& state);
// The same for the main store the UI kit reads; the library's address without a store.
std::string currentSupportEmailAddress();

// The screen that shows the mail composer for the button; held weakly.
class SupportEmailButtonDelegate {
 public:
  virtual ~SupportEmailButtonDelegate() = default;
  virtual void presentMailComposer(
      const std::shared_ptr<ui::MailComposeViewController>& composer) = 0;
};

// "Having? trouble? Email <address>." with the address underlined in the link colour; a tap
// writes to support: through the mail composer when the device can send mail, else through a
// "mailto:" link when one can be opened, else not at all. The address is fixed when the button is
// made.
class SupportEmailButton : public ui::Button, public ui::MailComposeViewControllerDelegate {
 public:
  // Reads the support address of the main store's current state.
  static std::shared_ptr<SupportEmailButton> make();
  static std::shared_ptr<SupportEmailButton> make(std::string supportEmail);

  const std::string& supportEmail() const { return supportEmail_; }
  std::shared_ptr<SupportEmailButtonDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SupportEmailButtonDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  void sendSupportEmail();
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;
  void mailComposeController(ui::MailComposeViewController& controller,
                             ui::MailComposeResult result,
                             const std::optional<std::string>& error) override;

  explicit SupportEmailButton(std::string supportEmail);

 private:
  void setupView();
  void configureTitle();
  void buttonTapped(ui::Control& sender);

  std::weak_ptr<SupportEmailButtonDelegate> delegate_;
  const std::string supportEmail_;
};

// "mailto:" with `address` as its path, percent-encoded, so that the address cannot add header
// fields or a fragment.
std::string supportMailtoUrl(const std::string& address);

}  // namespace halvoran::settings
