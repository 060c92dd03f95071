/*
 * Checks the mail composer as a host app would drive it: `canSendMail` is a process-wide flag that
 * each `UiEnvironment` starts as false. A composer presented from a key window's root keeps its
 * recipients, subject and body. It reports its first `finish` result, and any error, to its
 * delegate exactly once. The delegate here dismisses the composer, so the root has no presented
 * controller afterwards. The composer holds its delegate weakly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controller/MailComposeViewController.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui {
namespace {

// Keeps results and errors in two parallel vectors, one entry per call, and dismisses without
// animation so that the presenter's `presentedViewController` goes back to null.
struct MailResults : MailComposeViewControllerDelegate {
  std::vector<MailComposeResult> results;
  std::vector<std::optional<std::string>> errors;
  void mailComposeController(MailComposeViewController& controller, MailComposeResult result,
                             const std::optional<std::string>& error) override {
    results.push_back(result);
    errors.push_back(error);
    controller.dismiss(false);
  }
};

// The first environment is destroyed before the second is built, so the flag set inside the block
// must not carry over.
TEST(MailCompose, CanSendMailIsProcessWideAndOffByDefault) {
  {
    test_support::UiEnvironment env;
    EXPECT_FALSE(MailComposeViewController::canSendMail());
    MailComposeViewController::setCanSendMail(true);
    EXPECT_TRUE(MailComposeViewController::canSendMail());
  }
  // Each test starts from a device without a mail account.
  test_support::UiEnvironment env;
  EXPECT_FALSE(MailComposeViewController::canSendMail());
}

TEST(MailCompose, RecordsTheMessageAndTellsTheDelegateEachResultOnce) {
  test_support::UiEnvironment env;
  // Each result gets its own root, window, delegate and composer, so an earlier dismissal or
  // delegate call can't leak into the next case.
  for (const auto result : {MailComposeResult::sent, MailComposeResult::saved,
                            MailComposeResult::cancelled, MailComposeResult::failed}) {
    auto root = std::make_shared<ViewController>();
    auto window = test_support::makeKeyWindow(root);
    auto delegate = std::make_shared<MailResults>();
    auto composer = std::make_shared<MailComposeViewController>();
    EXPECT_TRUE(composer->toRecipients().empty());
    EXPECT_FALSE(composer->subject() || composer->messageBody());
    composer->setToRecipients({"a@b.org"});
    composer->setSubject("Hello");
    composer->setMessageBody("Body");
    composer->setMailComposeDelegate(delegate);
    root->present(composer, false);
    test_support::pump();
    ASSERT_EQ(root->presentedViewController(), composer);

    // Only `failed` carries an error: for example `failed` gives "no network", while `sent`,
    // `saved` and `cancelled` give nullopt. The delegate must receive exactly this value.
    const std::optional<std::string> error = result == MailComposeResult::failed
                                                 ? std::optional<std::string>("no network")
                                                 : std::nullopt;
    composer->finish(result, error);
    // A second `finish` must be ignored: the delegate's results below still hold only the first
    // result.
    composer->finish(MailComposeResult::sent);
    // Pumping runs the queued dismissal before the presenter is checked.
    test_support::pump();
    EXPECT_EQ(delegate->results, std::vector<MailComposeResult>{result});
    EXPECT_EQ(delegate->errors.front(), error);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(composer->toRecipients(), std::vector<std::string>{"a@b.org"});
    EXPECT_EQ(composer->subject(), "Hello");
    EXPECT_EQ(composer->messageBody(), "Body");
  }
}

TEST(MailCompose, ADelegateThatIsGoneHearsNothing) {
  test_support::UiEnvironment env;
  auto composer = std::make_shared<MailComposeViewController>();
  {
    auto delegate = std::make_shared<MailResults>();
    composer->setMailComposeDelegate(delegate);
  }
  // The only owner of the delegate was destroyed at the end of the block above, so a null delegate
  // here shows the composer kept no strong reference.
  EXPECT_EQ(composer->mailComposeDelegate(), nullptr);
  // Finishing with no delegate left still marks the composer finished.
  composer->finish(MailComposeResult::sent);
  EXPECT_TRUE(composer->isFinished());
}

}  // namespace
}  // namespace halvoran::ui
