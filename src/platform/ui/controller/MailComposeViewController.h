#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controller/ViewController.h"

namespace halvoran::ui {

class MailComposeViewController;

// How the mail composer ended.
enum class MailComposeResult { cancelled, saved, sent, failed };

// Hears how the composer ended; held weakly. The composer stays on screen until the delegate
// dismisses it.
class MailComposeViewControllerDelegate {
 public:
  virtual ~MailComposeViewControllerDelegate() = default;
  virtual void mailComposeController(MailComposeViewController& controller,
                                     MailComposeResult result,
                                     const std::optional<std::string>& error) = 0;
};

// The mail composer: a record of the message the user would send (recipients, subject, body).
// Nothing is sent anywhere; the user's choice comes from finish(), which tests call.
class MailComposeViewController : public ViewController {
 public:
  // Whether the device has a mail account: a process-wide answer the host or a test sets; false
  // until then.
  static bool canSendMail();
  static void setCanSendMail(bool canSend);

  const std::vector<std::string>& toRecipients() const { return to_; }
  void setToRecipients(std::vector<std::string> recipients) { to_ = std::move(recipients); }
  const std::optional<std::string>& subject() const { return subject_; }
  void setSubject(std::string subject) { subject_ = std::move(subject); }
  const std::optional<std::string>& messageBody() const { return body_; }
  void setMessageBody(std::string body) { body_ = std::move(body); }

  std::shared_ptr<MailComposeViewControllerDelegate> mailComposeDelegate() const {
    return delegate_.lock();
  }
  void setMailComposeDelegate(std::weak_ptr<MailComposeViewControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  // Ends the composer as the user would: tells the delegate once; later calls do nothing.
  void finish(MailComposeResult result, std::optional<std::string> error = std::nullopt);
  bool isFinished() const { return finished_; }

 private:
  std::vector<std::string> to_;
  std::optional<std::string> subject_;
  std::optional<std::string> body_;
  std::weak_ptr<MailComposeViewControllerDelegate> delegate_;
  bool finished_ = false;
};

}  // namespace halvoran::ui
