#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/StackView.h"
#include "platform/ui/view/TextView.h"
#include "uikit/buttons/FancyButton.h"

namespace halvoran::survey {

class PostSurveyViewControllerDelegate {
 public:
  virtual ~PostSurveyViewControllerDelegate() = default;
  virtual void postSurveyDidClose() = 0;
};

// The thank-you page after a completed survey: a large title, a body text, an optional link and
// CLOSE, which closes this page and the survey together through the delegate.
class PostSurveyViewController : public ui::ViewController {
  struct Tag {};

 public:
  PostSurveyViewController(Tag, std::string titleString, std::string body, std::string urlMessage,
                           std::string urlString);
  // An empty `urlMessage` leaves the link out.
  static std::shared_ptr<PostSurveyViewController> make(std::string titleString, std::string body,
                                                        std::string urlMessage,
                                                        std::string urlString);

  std::shared_ptr<PostSurveyViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PostSurveyViewControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  const std::string& titleString() const { return titleString_; }
  const std::string& body() const { return body_; }
  const std::string& urlMessage() const { return urlMessage_; }
  const std::string& urlString() const { return urlString_; }
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::Label>& bodyLabel() const { return bodyLabel_; }
  const std::shared_ptr<ui::TextView>& urlTextView() const { return urlTextView_; }
  const std::shared_ptr<uikit::FancyButton>& closeButton() const { return closeButton_; }

  void closeButtonTapped();
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

 private:
  std::shared_ptr<PostSurveyViewController> self();
  // Lays the views out once; the texts and fonts are filled again on every trait change.
  void setUpViews();
  void setUpStack();
  void setUpCloseButton();
  void fillTexts();
  void fillLink();

  std::weak_ptr<PostSurveyViewControllerDelegate> delegate_;
  std::string titleString_;
  std::string body_;
  std::string urlMessage_;
  std::string urlString_;
  const std::shared_ptr<ui::StackView> stackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::Label> titleLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> bodyLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::TextView> urlTextView_ = std::make_shared<ui::TextView>();
  const std::shared_ptr<uikit::FancyButton> closeButton_ = uikit::FancyButton::make();
};

}  // namespace halvoran::survey
