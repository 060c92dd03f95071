#pragma once

#include <memory>

#include "platform/ui/control/Control.h"
#include "platform/ui/control/Switch.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"

namespace halvoran::shell {

// The switches of the process's certificate pinning and the certificates it pins from the host's
// folder and from the library's resource bundle. The screen keeps no copy of the flags: it shows
// the shared handler as it was at the last refresh (after loading, at every appearance and after
// every switch change), and a switch writes the handler at once.
class DebugCertPinningViewController : public ui::ViewController {
 public:
  DebugCertPinningViewController() = default;

  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const std::shared_ptr<ui::Label>& certPinningLabel() const { return certPinningLabel_; }
  const std::shared_ptr<ui::Switch>& certPinningSwitch() const { return certPinningSwitch_; }
  const std::shared_ptr<ui::Label>& invalidateBakedInLabel() const {
    return invalidateBakedInLabel_;
  }
  const std::shared_ptr<ui::Switch>& invalidateBakedInSwitch() const {
    return invalidateBakedInSwitch_;
  }
  const std::shared_ptr<ui::Label>& autoRecoveryLabel() const { return autoRecoveryLabel_; }
  const std::shared_ptr<ui::Switch>& autoRecoverySwitch() const { return autoRecoverySwitch_; }
  const std::shared_ptr<ui::Label>& mainBundleCertsLabel() const { return mainBundleCertsLabel_; }
  const std::shared_ptr<ui::Label>& mainBundleCertificateListLabel() const {
    return mainBundleCertificateListLabel_;
  }
  const std::shared_ptr<ui::Label>& sdkBundleCertsLabel() const { return sdkBundleCertsLabel_; }
  const std::shared_ptr<ui::Label>& sdkBundleCertificateListLabel() const {
    return sdkBundleCertificateListLabel_;
  }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  virtual void setupViews();
  // Copies the handler's flags into the switches and rebuilds both certificate lists.
  virtual void updateUI();
  // The switches' action: the flag of the switch that changed takes its state; any other sender
  // changes nothing. The screen is refreshed either way.
  virtual void valueChanged(ui::Control& sender);
  virtual void done();

 private:
  std::shared_ptr<DebugCertPinningViewController> self();
  void setUpDoneItem();
  void setUpScrollView();
  void setUpRows();

  const std::shared_ptr<ui::ScrollView> scrollView_ = std::make_shared<ui::ScrollView>();
  const std::shared_ptr<ui::StackView> stackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::Label> certPinningLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Switch> certPinningSwitch_ = std::make_shared<ui::Switch>();
  const std::shared_ptr<ui::Label> invalidateBakedInLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Switch> invalidateBakedInSwitch_ = std::make_shared<ui::Switch>();
  const std::shared_ptr<ui::Label> autoRecoveryLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Switch> autoRecoverySwitch_ = std::make_shared<ui::Switch>();
  const std::shared_ptr<ui::Label> mainBundleCertsLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> mainBundleCertificateListLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> sdkBundleCertsLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> sdkBundleCertificateListLabel_ = std::make_shared<ui::Label>();
};

// Whether a screen set up now gets a Done item: it has no navigation controller, or it is the root
// of its navigation stack (the bar shows no back item).
bool needsDoneItem(const ui::ViewController& screen);

}  // namespace halvoran::shell
