/*
 * Keeps the process-wide can-send flag in an atomic, written with release and read with acquire,
 * and passes the composer's single result to its weakly held delegate if that still exists.
 */
#include "platform/ui/controller/MailComposeViewController.h"

#include <atomic>

namespace halvoran::ui {

namespace mail_compose_detail {
std::atomic<bool> canSend{false};
}  // namespace mail_compose_detail

bool MailComposeViewController::canSendMail() {
  return mail_compose_detail::canSend.load(std::memory_order_acquire);
}

void MailComposeViewController::setCanSendMail(bool canSend) {
  mail_compose_detail::canSend.store(canSend, std::memory_order_release);
}

void MailComposeViewController::finish(MailComposeResult result, std::optional<std::string> error) {
  // exchange sets the flag and returns its old value, so every call after the first returns before
  // reaching the delegate.
  if (std::exchange(finished_, true)) return;
  if (auto delegate = delegate_.lock()) delegate->mailComposeController(*this, result, error);
}

}  // namespace halvoran::ui
