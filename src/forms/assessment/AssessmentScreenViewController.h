#pragma once

#include <memory>
#include <optional>
#include <string>

#include "forms/page/FormPageBuilder.h"
#include "forms/pharmacy/PharmacySearchDelegates.h"
#include "model/ActionMessages.h"
#include "platform/ui/controller/ViewController.h"

namespace halvoran::forms {

// The pager of an assessment: hears every answer of its pages. Held weakly.
class AssessmentScreenViewControllerDelegate {
 public:
  virtual ~AssessmentScreenViewControllerDelegate() = default;
  // A text answer; none or the empty text takes the answer away.
  virtual void updateValue(const std::string& fieldName,
                           const std::optional<std::string>& value) = 0;
  // One option of a multi-select field became selected, or deselected.
  virtual void addSelection(const std::string& fieldName, const std::string& value) = 0;
  virtual void removeSelection(const std::string& fieldName, const std::string& value) = 0;
  // A pharmacy field asks for the search; `field` receives the choice.
  virtual void openPharmacySearch(std::shared_ptr<PharmacySelectSearchDelegate> field) = 0;
};

// One page of an assessment: one form screen as a scrolling column of texts and field views,
// without buttons. It keeps no answers: every report of its field views, and every prefill when
// the page is first built, goes unchanged to its delegate. Signature fields get no view; a
// "hidden" field gets none either but its prefill is reported. The page is built when its view
// loads; the keyboard is followed while the page is on screen. Made through `make`. Main queue
// only.
class AssessmentScreenViewController final : public ui::ViewController,
                                             public ActionMessageTextInputFieldViewDelegate,
                                             public ActionMessageTextAreaFieldViewDelegate,
                                             public ActionMessageSelectFieldViewDelegate,
                                             public ActionMessageDateFieldViewDelegate,
                                             public ActionMessageMultiSelectFieldViewDelegate,
                                             public ActionMessageRadioFieldViewDelegate,
                                             public ActionMessagePharmacySelectFieldViewDelegate,
                                             public FormPrefillReceiver {
  struct Tag {};

 public:
  using Screen = model::ActionMessages::Form::Screen;

  AssessmentScreenViewController(Tag, std::shared_ptr<const Screen> formScreen,
                                 std::optional<std::string> assessmentBodyString);
  // `pharmacyOptions`: the pager's lists of pharmacies, shared by its pages; none gives each
  // pharmacy view its field's own options.
  static std::shared_ptr<AssessmentScreenViewController> make(
      std::shared_ptr<const Screen> formScreen, std::optional<std::string> assessmentBodyString,
      std::shared_ptr<PharmacyOptionLists> pharmacyOptions = nullptr);

  std::shared_ptr<AssessmentScreenViewControllerDelegate> delegate() const {
    return delegate_.lock();
  }
  void setDelegate(std::weak_ptr<AssessmentScreenViewControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  const std::shared_ptr<const Screen>& formScreen() const { return formScreen_; }
  const std::optional<std::string>& assessmentBodyString() const { return assessmentBodyString_; }
  // The page: its views, scroll state and keyboard observer.
  FormPageBuilder& page() const { return *page_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

  // ---- the field views' reports, forwarded
  void textInputChanged(const std::string& fieldName,
                        const std::optional<std::string>& value) override;
  void textAreaChanged(const std::string& fieldName,
                       const std::optional<std::string>& value) override;
  void selectOptionSelected(const std::string& fieldName, const std::string& value) override;
  void dateSelected(const std::string& fieldName, const std::string& value) override;
  void radioOptionSelected(const std::string& fieldName, const std::string& value) override;
  void pharmacyFieldValueChanged(const std::string& name,
                                 const std::optional<std::string>& value) override;
  void openPharmacySearch(std::shared_ptr<PharmacySelectSearchDelegate> field) override;
  void multiSelectOptionSelected(const std::string& fieldName, const std::string& value) override;
  void multiSelectOptionDeselected(const std::string& fieldName, const std::string& value) override;

  // ---- prefills of the first build, forwarded
  void prefillValue(const std::string& fieldName, const std::string& value) override;
  void prefillSelection(const std::string& fieldName, const std::string& value) override;

 private:
  const std::shared_ptr<const Screen> formScreen_;
  const std::optional<std::string> assessmentBodyString_;
  std::weak_ptr<AssessmentScreenViewControllerDelegate> delegate_;
  std::shared_ptr<FormPageBuilder> page_;
};

}  // namespace halvoran::forms
