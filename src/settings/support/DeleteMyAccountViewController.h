#pragma once

#include <memory>

#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"
#include "uikit/buttons/FancyButton.h"
#include "uikit/controllers/BackArrowViewController.h"

namespace halvoran::settings {

// Asks whether to delete the patient's account, shows the organisation's legal text about it, and
// deletes it at once on DELETE (which signs the patient out); CANCEL goes back. Without a
// customer record the screen stays blank apart from the back arrow.
class DeleteMyAccountViewController : public ui::ViewController {
 public:
  static std::shared_ptr<DeleteMyAccountViewController> make();

  const std::shared_ptr<uikit::BackArrowViewController>& backButton() const { return backButton_; }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const std::shared_ptr<ui::Label>& headerLabal() const { return headerLabal_; }
  const std::shared_ptr<ui::Label>& bodyLabel() const { return bodyLabel_; }
  const std::shared_ptr<ui::StackView>& buttonStackView() const { return buttonStackView_; }
  const std::shared_ptr<uikit::FancyButton>& deleteButton() const { return deleteButton_; }
  const std::shared_ptr<uikit::FancyButton>& cancelButton() const { return cancelButton_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;

 private:
  void setupViews();
  void layOut(const std::string& legalText);
  void deleteButtonTapped(ui::Control& sender);
  void cancelButtonTapped(ui::Control& sender);

  std::shared_ptr<uikit::BackArrowViewController> backButton_;
  const std::shared_ptr<ui::ScrollView> scrollView_ = std::make_shared<ui::ScrollView>();
  std::shared_ptr<ui::StackView> stackView_;
  std::shared_ptr<ui::Label> headerLabal_;
  std::shared_ptr<ui::Label> bodyLabel_;
  std::shared_ptr<ui::StackView> buttonStackView_;
  std::shared_ptr<uikit::FancyButton> deleteButton_;
  std::shared_ptr<uikit::FancyButton> cancelButton_;
};

}  // namespace halvoran::settings
