/*
 * Works out the support address and builds a button that writes to it. The address is the
 * customer's from the main store's state; with no store, no customer or an empty address, the
 * model's default is used. make fixes the address, then setupView styles the title and pins the
 * title label to the button. configureTitle rebuilds the attributed title on each trait change, so
 * sizes follow the text-size setting. A tap tries the mail composer through the delegate, then a
 * mailto URL.
 */
#include "settings/support/SupportEmailButton.h"

#include <boost/url/url.hpp>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "model/Customer.h"
#include "platform/texts/SharedTexts.h"
#include "platform/texts/TextFormat.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/values/Font.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::settings {

namespace support_email_button_detail {
// With a 17-point body the title text is (17 − 2) × 0.8 = 12 points, and the label's own bold font
// is 17 − 5 = 12 points.
constexpr ui::CGFloat kTextSizeDrop = 2;
constexpr ui::CGFloat kTextScale = 0.8;
constexpr ui::CGFloat kLabelSizeDrop = 5;

ui::CGFloat bodyPointSize() {
  return ui::Font::preferredFont(ui::TextStyle::body).pointSize();
}
}  // namespace support_email_button_detail

std::string supportEmailAddress(const core::App::State& state) {
  const auto& customer = state.customer.value();
  // An address that is present but empty counts as missing, so the default is returned instead of
  // a blank recipient.
  if (customer && customer->supportEmail && !customer->supportEmail->empty()) {
    return *customer->supportEmail;
  }
  return std::string(model::Customer::kDefaultSupportEmail);
}

std::string currentSupportEmailAddress() {
  const auto& store = uikit::ThemeConfiguration::container().resolve(core::DI::Name::mainStore);
  if (!store) return std::string(model::Customer::kDefaultSupportEmail);
  return supportEmailAddress(*store->state());
}

std::string supportMailtoUrl(const std::string& address) {
  // An ordinary address passes through unchanged, because letters, digits, '@' and '.' need no
  // encoding in a path.
  boost::urls::url url;
  url.set_scheme("mailto");
  url.set_path(address);
  return std::string(url.buffer());
}

SupportEmailButton::SupportEmailButton(std::string supportEmail)
    : supportEmail_(std::move(supportEmail)) {}

std::shared_ptr<SupportEmailButton> SupportEmailButton::make() {
  return make(currentSupportEmailAddress());
}

std::shared_ptr<SupportEmailButton> SupportEmailButton::make(std::string supportEmail) {
  // setupView needs sharedView() for its weak target, so it runs only once the shared_ptr exists.
  // The constructor alone leaves an unstyled button with no action.
  auto button = std::make_shared<SupportEmailButton>(std::move(supportEmail));
  button->setupView();
  return button;
}

void SupportEmailButton::setupView() {
  configureTitle();
  const auto label = titleLabel();
  label->setTextColor(uikit::Styles::color(uikit::Styles::Color::text));
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  // The target is weak, so the button's own target list does not hold the button.
  addTarget(
      std::weak_ptr<SupportEmailButton>(std::static_pointer_cast<SupportEmailButton>(sharedView())),
      &SupportEmailButton::buttonTapped, ui::touchUpInside);
  // The label fills the button, so a wrapped multi-line title sets the button's height.
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  ui::LayoutConstraint::activate({
      label->topAnchor().constraintEqualTo(topAnchor()),
      label->leadingAnchor().constraintEqualTo(leadingAnchor()),
      label->trailingAnchor().constraintEqualTo(trailingAnchor()),
      label->bottomAnchor().constraintEqualTo(bottomAnchor()),
  });
}

void SupportEmailButton::configureTitle() {
  using namespace support_email_button_detail;
  const auto text = texts::localizedFormat(texts::SharedStrings::supportEmailCopy,
                                           "Having? trouble? Email %@.", {supportEmail_});
  const ui::CGFloat size = (bodyPointSize() - kTextSizeDrop) * kTextScale;
  const auto textColor = uikit::Styles::color(uikit::Styles::Color::text);
  ui::TextAttributes base;
  base.font = ui::Font::systemFont(size, ui::FontWeight::regular);
  base.foregroundColor = textColor;
  base.paragraphStyle = ui::ParagraphStyle{.alignment = ui::TextAlignment::center};
  ui::AttributedString title(text, base);
  // The bold, underlined link style goes on the range rangeOf finds. If a translation drops the
  // address, or the address is empty, the whole title keeps the plain centred style.
  const auto range = title.rangeOf(supportEmail_);
  if (!supportEmail_.empty() && !range.isNotFound()) {
    ui::TextAttributes address;
    address.underlineStyle = ui::UnderlineStyle::single;
    address.foregroundColor = uikit::Styles::color(uikit::Styles::Color::link);
    address.font = ui::Font::boldSystemFont(size);
    title.setAttributes(address, range);
  }
  setAttributedTitle(title, ui::controlStateNormal);
  setTitleColor(textColor, ui::controlStateNormal);
  titleLabel()->setFont(ui::Font::boldSystemFont(bodyPointSize() - kLabelSizeDrop));
}

void SupportEmailButton::traitCollectionDidChange(
    const std::optional<ui::TraitCollection>& previous) {
  ui::Button::traitCollectionDidChange(previous);
  configureTitle();
}

void SupportEmailButton::buttonTapped(ui::Control&) {
  sendSupportEmail();
}

void SupportEmailButton::sendSupportEmail() {
  // When mail can be sent but there is no delegate, nothing opens and the mailto link is not tried
  // either.
  if (ui::MailComposeViewController::canSendMail()) {
    auto composer = std::make_shared<ui::MailComposeViewController>();
    // The button is the composer's delegate, so mailComposeController below closes it after send
    // or cancel.
    composer->setMailComposeDelegate(std::static_pointer_cast<SupportEmailButton>(sharedView()));
    composer->setToRecipients({supportEmail_});
    // Without a screen to show it the composer is dropped.
    if (const auto delegate = delegate_.lock()) delegate->presentMailComposer(composer);
    return;
  }
  const auto url = supportMailtoUrl(supportEmail_);
  auto& application = ui::Application::shared();
  // With no composer and no app for mailto, the tap does nothing.
  if (application.canOpenURL(url)) application.open(url);
}

void SupportEmailButton::mailComposeController(ui::MailComposeViewController& controller,
                                               ui::MailComposeResult,
                                               const std::optional<std::string>&) {
  // Dismissed whatever the result or error.
  controller.dismiss(true);
}

}  // namespace halvoran::settings
