/*
 * Tests the support email button. The title shows the address from the customer, or a fallback
 * when there is no usable address, and the address is fixed when the button is made. Sending goes
 * to a mail composer through a weakly held delegate, or otherwise opens an encoded mailto link.
 * The fixture builds a main store and effect container on a manual runtime and points the theme
 * configuration at that container for the test's duration, so a button made without an address
 * reads the customer dispatched through setCustomer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "model/Customer.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/MailComposeViewController.h"
#include "platform/ui/values/Utf16.h"
#include "settings/support/SupportEmailButton.h"
#include "support/Layers.h"
#include "support/core/EffectContainer.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::settings {
namespace support_email_button_test {

namespace driver = ui::test_support;

// The real main store in the container the screens read, on the manual runtime.
class SupportEmailButtonTest : public ::testing::Test {
 protected:
  // The pointer is cleared on teardown so the theme never keeps the container after it is
  // destroyed.
  SupportEmailButtonTest() { uikit::ThemeConfiguration::useContainer(container_.get()); }
  ~SupportEmailButtonTest() override { uikit::ThemeConfiguration::useContainer(nullptr); }

  // A customer with nothing but the support address, pumped so the store holds it before a button
  // is made.
  void setCustomer(std::optional<std::string> supportEmail) {
    auto customer = std::make_shared<model::Customer>();
    customer->supportEmail = std::move(supportEmail);
    store_->dispatch(core::App::Action::updateCustomer(customer));
    driver::pump();
  }

  // Declared first because the store and the container are both built on its runtime.
  driver::UiEnvironment env;
  std::shared_ptr<core::AppStore> store_ = core::makeMainStore(env.runtime()).store;
  std::unique_ptr<core::DI> container_ =
      test_support::makeEffectContainer(env.runtime(), store_, nullptr);
};

// The screen that shows the composer.
struct Presenter : SupportEmailButtonDelegate, ui::ViewController {
  std::vector<std::shared_ptr<ui::MailComposeViewController>> composers;
  // Records each composer and presents it without animation, so presentedViewController can be
  // checked straight away.
  void presentMailComposer(const std::shared_ptr<ui::MailComposeViewController>& c) override {
    composers.push_back(c);
    present(c, false);
  }
};

TEST_F(SupportEmailButtonTest, TheTitleNamesTheAddressBoldAndUnderlinedOverItsUtf16Range) {
  struct Case {
    const char* name;
    bool withCustomer;
    std::optional<std::string> customerEmail;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"no customer", false, std::nullopt, "support@halvoran.com"},
      {"from the customer", true, "a@b.org", "a@b.org"},
      {"customer without an address", true, std::nullopt, "support@halvoran.com"},
      {"empty address", true, "", "support@halvoran.com"},
      {"beyond ASCII", true, "josé@exämple.org", "josé@exämple.org"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // "no customer" must stay first, because each later case leaves its customer in the store.
    if (c.withCustomer) setCustomer(c.customerEmail);
    const auto button = SupportEmailButton::make();
    EXPECT_EQ(button->supportEmail(), c.expected);
    const auto title = button->attributedTitle(ui::controlStateNormal);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->string(), "Having? trouble? Email " + c.expected + ".");
    ui::Range16 run;
    // The bold run starts at UTF-16 offset 23, the length of the 23-unit prefix "Having? trouble?
    // Email ". Its length is the address's UTF-16 count, which for the accented address is less
    // than its UTF-8 byte count.
    const auto bold = title->attributes(23, &run);
    ASSERT_TRUE(bold);
    EXPECT_EQ(run.location, 23U);
    EXPECT_EQ(run.length, ui::utf16Length(c.expected));
    EXPECT_EQ(bold->underlineStyle, ui::UnderlineStyle::single);
    EXPECT_EQ(bold->foregroundColor, uikit::Styles::color(uikit::Styles::Color::link));
    ASSERT_TRUE(bold->font);
    EXPECT_EQ(bold->font->weight(), ui::FontWeight::bold);
    const auto plain = title->attributes(0);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->underlineStyle);
    EXPECT_EQ(plain->foregroundColor, uikit::Styles::color(uikit::Styles::Color::text));
    EXPECT_EQ(plain->paragraphStyle->alignment, ui::TextAlignment::center);
    // The closing "." after the address is outside the underlined run.
    const auto last = title->attributes(title->length() - 1);
    EXPECT_FALSE(last->underlineStyle);
  }
}

// The address is read once in make; a later customer change does not reach an existing button.
TEST_F(SupportEmailButtonTest, TheAddressStaysAsMade) {
  setCustomer("first@b.org");
  const auto button = SupportEmailButton::make();
  setCustomer("second@b.org");
  EXPECT_EQ(button->supportEmail(), "first@b.org");
}

// Each of the four results must dismiss the composer. advance(1) lets the dismissal finish, and no
// mailto fallback is opened along the way.
TEST_F(SupportEmailButtonTest, WithMailTheComposerGoesToTheDelegateAndIsDismissedOnEachResult) {
  ui::MailComposeViewController::setCanSendMail(true);
  for (const auto result : {ui::MailComposeResult::sent, ui::MailComposeResult::saved,
                            ui::MailComposeResult::cancelled, ui::MailComposeResult::failed}) {
    auto presenter = std::make_shared<Presenter>();
    auto window = driver::makeKeyWindow(presenter);
    const auto button = SupportEmailButton::make("help@org.example");
    button->setDelegate(presenter);
    button->sendActions(ui::touchUpInside);
    driver::pump();
    ASSERT_EQ(presenter->composers.size(), 1U);
    const auto& composer = presenter->composers.front();
    EXPECT_EQ(composer->toRecipients(), std::vector<std::string>{"help@org.example"});
    EXPECT_FALSE(composer->subject() || composer->messageBody());
    EXPECT_EQ(presenter->presentedViewController(), composer);
    composer->finish(result);
    driver::pump();
    driver::advance(1);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
  }
  EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
}

TEST_F(SupportEmailButtonTest, WithoutADelegateNothingIsShown) {
  ui::MailComposeViewController::setCanSendMail(true);
  ui::Application::shared().setOpenableSchemes({"https"});
  const auto button = SupportEmailButton::make("help@org.example");
  {
    auto presenter = std::make_shared<Presenter>();
    button->setDelegate(presenter);
  }
  // The presenter died with its block, so the delegate is gone. With only https openable, nothing
  // is presented and no URL is opened.
  button->sendSupportEmail();
  driver::pump();
  EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
}

// "?" and "#" in the address are percent-encoded as %3F and %23, while "=" and "@" stay as they
// are. Resetting the application each case clears the URLs opened before it.
TEST_F(SupportEmailButtonTest, WithoutMailAMailtoLinkIsOpenedWithTheAddressEncoded) {
  struct Case {
    std::string address;
    std::string url;
  };
  const std::vector<Case> cases{
      {"help@org.example", "mailto:help@org.example"},
      {"a?x=1@b.org", "mailto:a%3Fx=1@b.org"},
      {"a#b@c.org", "mailto:a%23b@c.org"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    ui::Application::shared().reset();
    ui::Application::shared().setOpenableSchemes({"mailto"});
    SupportEmailButton::make(c.address)->sendSupportEmail();
    driver::pump();
    EXPECT_EQ(ui::Application::shared().openedURLs(), std::vector<std::string>{c.url});
  }
}

// Only https can be opened here, so neither a composer nor a URL results.
TEST_F(SupportEmailButtonTest, WithoutMailOrAMailtoHandlerNothingHappens) {
  ui::Application::shared().setOpenableSchemes({"https"});
  auto presenter = std::make_shared<Presenter>();
  const auto button = SupportEmailButton::make("help@org.example");
  button->setDelegate(presenter);
  button->sendSupportEmail();
  driver::pump();
  EXPECT_TRUE(presenter->composers.empty());
  EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
}

// Adding the button to the screen's view does not keep the screen alive; once the last strong
// pointer goes, the delegate reads as null.
TEST_F(SupportEmailButtonTest, TheDelegateIsHeldWeakly) {
  const auto button = SupportEmailButton::make("help@org.example");
  std::weak_ptr<Presenter> weak;
  {
    auto screen = std::make_shared<Presenter>();
    weak = screen;
    button->setDelegate(screen);
    screen->view()->addSubview(button);
  }
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(button->delegate(), nullptr);
}

}  // namespace support_email_button_test
using namespace support_email_button_test;
}  // namespace halvoran::settings
