#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/ImageView.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"
#include "uikit/buttons/FancyButton.h"
#include "uikit/controllers/BackArrowViewController.h"

namespace halvoran::core {
class AnalyticsSender;
}  // namespace halvoran::core
namespace halvoran::shell {
class HLVAuthWebView;
}  // namespace halvoran::shell

namespace halvoran::records {

// Care guidance: a centred page with the logo, the service's title and text, "Find Local Care",
// which opens the service's signed-in care-guidance page inside the library, and START CHAT, which
// takes the patient back to the main conversation. Only an https address opens the page (it is
// loaded with the patient's token); any other counts as an address that does not parse.
class CostAndQualityVC : public ui::ViewController {
  struct Tag {};

 public:
  static constexpr ui::CGFloat kLogoSide = 172;
  static constexpr ui::CGFloat kStackSpacing = 40;
  static constexpr ui::CGFloat kStackTop = 70;
  static constexpr ui::CGFloat kStackBottom = 40;
  static constexpr ui::CGFloat kMaximumWidth = 375;
  static constexpr ui::CGFloat kWidthMargin = 88;
  static constexpr ui::CGFloat kTitleFactor = 1.5;
  static constexpr ui::CGFloat kBodyFactor = 1.2;

  CostAndQualityVC(Tag, std::string pageTitle, std::string pageBody, std::string ssoURL,
                   std::int64_t patientId, std::string mainStreamId,
                   std::shared_ptr<core::AnalyticsSender> analytics);
  // Events go to the service unless `analytics` is given.
  static std::shared_ptr<CostAndQualityVC> make(
      std::string pageTitle, std::string pageBody, std::string ssoURL, std::int64_t patientId,
      std::string mainStreamId, std::shared_ptr<core::AnalyticsSender> analytics = nullptr);

  // The content column's width for a screen `viewWidth` wide.
  static ui::CGFloat columnWidth(ui::CGFloat viewWidth);

  const std::string& pageTitle() const { return pageTitle_; }
  const std::string& pageBody() const { return pageBody_; }
  const std::string& ssoURL() const { return ssoURL_; }
  std::int64_t patientId() const { return patientId_; }
  const std::string& mainStreamId() const { return mainStreamId_; }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::ImageView>& logoView() const { return logoView_; }
  const std::shared_ptr<uikit::FancyButton>& careGuidanceBtn() const { return careGuidanceBtn_; }
  const std::shared_ptr<ui::Label>& titleLbl() const { return titleLbl_; }
  const std::shared_ptr<ui::Label>& bodyLbl() const { return bodyLbl_; }
  const std::shared_ptr<ui::Label>& startChatBodyLbl() const { return startChatBodyLbl_; }
  const std::shared_ptr<uikit::FancyButton>& startChatBtn() const { return startChatBtn_; }
  const std::shared_ptr<shell::HLVAuthWebView>& webView() const { return webView_; }
  const std::shared_ptr<uikit::BackArrowViewController>& backButton() const { return backButton_; }
  const std::shared_ptr<ui::StackView>& stackView() const { return stack_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

  void didTapBtn();
  void didTapStartChat();

 private:
  std::shared_ptr<CostAndQualityVC> self();
  void makeViews();
  void styleLabels();
  void layOut();
  void sendEvent(std::string buttonType);

  const std::string pageTitle_;
  const std::string pageBody_;
  const std::string ssoURL_;
  const std::int64_t patientId_;
  const std::string mainStreamId_;
  const std::shared_ptr<core::AnalyticsSender> analytics_;
  const std::shared_ptr<ui::ScrollView> scrollView_ = std::make_shared<ui::ScrollView>();
  const std::shared_ptr<ui::ImageView> logoView_ = std::make_shared<ui::ImageView>();
  const std::shared_ptr<uikit::FancyButton> careGuidanceBtn_ = uikit::FancyButton::make();
  const std::shared_ptr<ui::Label> titleLbl_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> bodyLbl_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> startChatBodyLbl_ = std::make_shared<ui::Label>();
  const std::shared_ptr<uikit::FancyButton> startChatBtn_ = uikit::FancyButton::make();
  const std::shared_ptr<ui::StackView> stack_ = std::make_shared<ui::StackView>();
  std::shared_ptr<shell::HLVAuthWebView> webView_;
  std::shared_ptr<uikit::BackArrowViewController> backButton_;
};

}  // namespace halvoran::records
