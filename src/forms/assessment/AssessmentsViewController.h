#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/assessment/AssessmentScreenViewController.h"
#include "forms/assessment/RefreshViewDelegate.h"
#include "forms/model/FormModel.h"
#include "forms/page/RequestGuard.h"
#include "model/ActionMessages.h"
#include "platform/ui/controller/PageViewController.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/StackView.h"
#include "uikit/buttons/FancyButton.h"

namespace halvoran::core {
class AnalyticsSender;
struct SegmentPayload;
}  // namespace halvoran::core

namespace halvoran::forms {

// The paged assessment over an action-message form, shown as the root of a navigation controller
// that the caller presents: one page per screen, changed only by BACK and NEXT, and SUBMIT on the
// last page. Every answer of every page is kept here, in `assessmentResults`; NEXT or SUBMIT is
// enabled while the shown page's required fields are answered. SUBMIT posts the answers as
// "form_data" (with "stream_id" of the open stream when `shouldSendStreamId`), one request at a
// time; a success dismisses the pager and tells the refresh delegate. Cancel dismisses it, asking
// first when answers would be lost. Made through `make`. Main queue only.
class AssessmentsViewController final : public ui::ViewController,
                                        public ui::PageViewControllerDataSource,
                                        public ui::PageViewControllerDelegate,
                                        public AssessmentScreenViewControllerDelegate {
  struct Tag {};

 public:
  using Answers = FormModel::Answers;

  static constexpr ui::CGFloat kContainerBottomInset = 40;
  static constexpr ui::CGFloat kSideInset = 16;
  static constexpr ui::CGFloat kTopInset = 25;
  static constexpr ui::CGFloat kSpacingAfterPages = 40;
  static constexpr ui::CGFloat kButtonSpacing = 25;
  static constexpr ui::CGFloat kButtonMinHeight = 32;
  static constexpr ui::CGFloat kButtonWidth = 158;

  AssessmentsViewController(Tag, model::ActionMessages actionMessages, bool shouldSendStreamId,
                            std::shared_ptr<core::AnalyticsSender> analytics);
  // `analytics` receives the pager's events; by default they go to the service.
  static std::shared_ptr<AssessmentsViewController> make(
      model::ActionMessages actionMessages, bool shouldSendStreamId,
      std::shared_ptr<core::AnalyticsSender> analytics = nullptr);

  const model::ActionMessages& actionMessages() const { return actionMessages_; }
  bool shouldSendStreamId() const { return shouldSendStreamId_; }
  std::shared_ptr<RefreshViewDelegate> refreshDelegate() const { return refreshDelegate_.lock(); }
  void setRefreshDelegate(std::weak_ptr<RefreshViewDelegate> d) { refreshDelegate_ = std::move(d); }

  const Answers& assessmentResults() const { return assessmentResults_; }
  // Whether the last event counted the patient as a dependent.
  bool isDependent() const { return isDependent_; }
  const std::vector<std::shared_ptr<AssessmentScreenViewController>>& pages() const {
    return pages_;
  }
  const std::shared_ptr<ui::PageViewController>& pageViewController() const {
    return pageViewController_;
  }
  const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
  const std::shared_ptr<ui::StackView>& containerStackView() const { return containerStackView_; }
  const std::shared_ptr<uikit::FancyButton>& previousButton() const { return previousButton_; }
  const std::shared_ptr<uikit::FancyButton>& nextButton() const { return nextButton_; }
  const std::shared_ptr<uikit::FancyButton>& submitButton() const { return submitButton_; }
  const std::shared_ptr<ui::View>& previousButtonContainer() const {
    return previousButtonContainer_;
  }
  const std::shared_ptr<ui::View>& nextButtonContainer() const { return nextButtonContainer_; }
  const std::shared_ptr<ui::View>& submitButtonContainer() const { return submitButtonContainer_; }

  void viewDidLoad() override;
  void setupNavigationBar();
  void setupView();

  // Which buttons show for the shown page, then their states.
  void updateButtonVisibility();
  // NEXT, or SUBMIT on the last page, enabled exactly while the shown page is answered.
  void updateButtonStates();
  void goToNextPage();
  void goToPreviousPage();
  void cancelAssessment();
  // Posts the answers; taps are ignored while a submission runs.
  void submit();
  // One plus the position of the shown page; "1" when none is shown.
  std::string currentPageNumberText() const;

  // ---- the pages' reports
  void updateValue(const std::string& fieldName, const std::optional<std::string>& value) override;
  void addSelection(const std::string& fieldName, const std::string& value) override;
  void removeSelection(const std::string& fieldName, const std::string& value) override;
  void openPharmacySearch(std::shared_ptr<PharmacySelectSearchDelegate> field) override;

  // ---- the page view controller
  ui::ViewControllerPtr viewControllerBefore(ui::PageViewController& pages,
                                             const ui::ViewControllerPtr& current) override;
  ui::ViewControllerPtr viewControllerAfter(ui::PageViewController& pages,
                                            const ui::ViewControllerPtr& current) override;
  std::size_t presentationCount(ui::PageViewController& pages) override;
  std::size_t presentationIndex(ui::PageViewController& pages) override;
  void didFinishAnimating(ui::PageViewController& pages, bool finished,
                          const std::vector<ui::ViewControllerPtr>& previousViewControllers,
                          bool transitionCompleted) override;

 private:
  std::shared_ptr<AssessmentsViewController> self();
  void cancelButtonTapped();
  void setUpContainer();
  void addPageContainer(const ui::ViewPtr& pageContainer);
  void showFirstPage(const ui::ViewPtr& pageContainer);
  void stylePageControl();
  void addButtonRow();
  void addButton(ui::StackView& row, const std::shared_ptr<ui::View>& container,
                 const std::shared_ptr<uikit::FancyButton>& button, std::string title,
                 void (AssessmentsViewController::*action)());
  // The position in `pages` of the shown page; none when none of them shows.
  std::optional<std::size_t> shownIndex() const;
  std::optional<std::size_t> indexOf(const ui::ViewControllerPtr& page) const;
  // Whether every required field of the shown page has an answer; none when no page shows.
  std::optional<bool> shownPageAnswered() const;
  // Ends the editing of the shown page and sets the buttons; whether the page is answered now.
  bool endEditingAndCheckPage();
  void showPage(std::size_t index, ui::PageViewControllerNavigationDirection direction);
  void submissionEnded(bool succeeded);
  int currentPageNumber() const;
  void trackNavigation(bool next);
  void trackExit();
  void sendEvent(const core::SegmentPayload& payload);
  void dismissPager();

  const model::ActionMessages actionMessages_;
  const bool shouldSendStreamId_;
  const std::shared_ptr<core::AnalyticsSender> analytics_;
  Answers assessmentResults_;
  bool isDependent_ = false;
  const std::shared_ptr<ui::View> containerView_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::StackView> containerStackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::PageViewController> pageViewController_ =
      std::make_shared<ui::PageViewController>();
  const std::shared_ptr<ui::View> previousButtonContainer_ = std::make_shared<ui::View>();
  const std::shared_ptr<uikit::FancyButton> previousButton_ = uikit::FancyButton::make();
  const std::shared_ptr<ui::View> nextButtonContainer_ = std::make_shared<ui::View>();
  const std::shared_ptr<uikit::FancyButton> nextButton_ = uikit::FancyButton::make();
  const std::shared_ptr<ui::View> submitButtonContainer_ = std::make_shared<ui::View>();
  const std::shared_ptr<uikit::FancyButton> submitButton_ = uikit::FancyButton::make();
  std::vector<std::shared_ptr<AssessmentScreenViewController>> pages_;
  // The pharmacies of the assessment's pharmacy fields, those added from the search included.
  const std::shared_ptr<PharmacyOptionLists> pharmacyOptions_ =
      std::make_shared<PharmacyOptionLists>();
  std::weak_ptr<RefreshViewDelegate> refreshDelegate_;
  RequestGuard submitGuard_;
};

}  // namespace halvoran::forms
