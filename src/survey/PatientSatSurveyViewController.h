#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/MembershipStream.h"
#include "platform/publisher/Cancellable.h"
#include "platform/ui/control/Button.h"
#include "platform/ui/controller/PageViewController.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"
#include "survey/BinaryQuetionViewController.h"
#include "survey/PostSurveyViewController.h"
#include "survey/SingleSelectListViewController.h"
#include "survey/StarRatingViewController.h"
#include "survey/TextInputQuestionViewController.h"
#include "uikit/buttons/FancyButton.h"

namespace halvoran::survey {

// The satisfaction survey a care stream may carry after a visit: one page per question, each
// answer sent the moment it is given, then the next page. DONE appears once the patient swipes to
// the last page and is enabled once the service holds every required answer; Skip asks first.
// When the service has closed the survey the screen shows the thank-you page (after DONE) or
// closes (after Skip). What the service returns in the stream is the only record of answers.
class PatientSatSurveyViewController : public ui::ViewController,
                                       public ui::PageViewControllerDataSource,
                                       public ui::PageViewControllerDelegate,
                                       public StarRatingViewControllerDelegate,
                                       public SingleSelectListViewControllerDelegate,
                                       public BinaryQuetionViewControllerDelegate,
                                       public TextInputQuestionViewControllerDelegate,
                                       public PostSurveyViewControllerDelegate {
  struct Tag {};

 public:
  using Survey = model::MembershipStream::PatientSatSurvey;
  using Question = Survey::Field;
  using StreamPtr = std::shared_ptr<const model::MembershipStream>;

  // Delay before the page after an answered one shows.
  static constexpr double kPageTurnDelay = 0.25;
  // Delay before DONE follows a stream that completes the required answers.
  static constexpr double kDoneUpdateDelay = 0.5;

  PatientSatSurveyViewController(Tag, Survey patientSatSurvey);
  static std::shared_ptr<PatientSatSurveyViewController> make(Survey patientSatSurvey);

  // True when every required question has a value (so also with none required).
  static bool allRequiredQuestionsAnswered(const std::vector<Question>& questions);

  const Survey& patientSatSurvey() const { return patientSatSurvey_; }
  bool surveySkipped() const { return surveySkipped_; }
  const ui::ConstraintPtr& bottomConstraint() const { return bottomConstraint_; }
  const ui::ConstraintPtr& largeFontHeightConstraint() const { return largeFontHeightConstraint_; }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::View>& questionArea() const { return questionArea_; }
  const std::shared_ptr<uikit::FancyButton>& doneButton() const { return doneButton_; }
  const std::shared_ptr<ui::View>& doneButtonContainer() const { return doneButtonContainer_; }
  const std::shared_ptr<ui::Button>& skipButton() const { return skipButton_; }
  const std::shared_ptr<ui::View>& skipButtonContainer() const { return skipButtonContainer_; }
  const std::shared_ptr<ui::Label>& footerLabel() const { return footerLabel_; }
  const std::shared_ptr<ui::PageViewController>& pageViewController() const {
    return pageViewController_;
  }
  const std::vector<ui::ViewControllerPtr>& pages() const { return pages_; }
  const std::vector<std::shared_ptr<TextInputQuestionViewController>>& userInputViews() const {
    return userInputViews_;
  }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

  ui::ViewControllerPtr viewControllerBefore(ui::PageViewController& pages,
                                             const ui::ViewControllerPtr& current) override;
  ui::ViewControllerPtr viewControllerAfter(ui::PageViewController& pages,
                                            const ui::ViewControllerPtr& current) override;
  std::size_t presentationCount(ui::PageViewController& pages) override;
  std::size_t presentationIndex(ui::PageViewController& pages) override;
  void didFinishAnimating(ui::PageViewController& pages, bool finished,
                          const std::vector<ui::ViewControllerPtr>& previousViewControllers,
                          bool transitionCompleted) override;

  void starRatingQuestion(StarRatingViewController& question, int didAnswer,
                          const std::string& questionName) override;
  void singleSelectQuestion(SingleSelectListViewController& question, const std::string& didAnswer,
                            const std::string& questionName) override;
  void binaryQuestion(BinaryQuetionViewController& question, bool didAnswer,
                      const std::string& questionName) override;
  void textInputQuestion(TextInputQuestionViewController& question, const std::string& didAnswer,
                         const std::string& questionName) override;
  void postSurveyDidClose() override;

  virtual void showSkipAlert();
  virtual void dismissKeyboard();
  // Shows the page after `page` once `delay` seconds have passed; nothing after the last page or
  // for a controller that is not one of the pages.
  virtual void advancePage(const ui::ViewController& page, double delay);
  virtual void setupViews();
  virtual bool isAccessibilityContentSize() const;

  void skipButtonTapped();
  void doneButtonTapped();
  void confirmSkip();
  void handleStreamUpdate(const StreamPtr& stream);

 private:
  // DONE or Skip sent and not yet settled: the overlay shows until the service's answer and the
  // stream it put in the state have both come, in either order.
  struct Submission {
    bool skip = false;
    bool taken = false;
    std::size_t streamsAtStart = 0;
  };

  std::shared_ptr<PatientSatSurveyViewController> self();
  void setUpNavigationItem();
  void setUpScrollView();
  void buildPages();
  void setUpQuestionArea();
  void setUpPageView();
  void setUpBottomStack();
  void setUpDoneButton();
  void setUpSkipButton();
  void applyFooterFont();
  void applyLargeTextLayout();
  void updateDoneButton();
  // Every required question saved, and none of them left blank on its page: a free text the
  // patient has emptied no longer answers its question, whatever the service holds.
  bool requiredAnswersShown() const;
  void submit(bool skip, const std::string& key);
  void submissionAnswered(bool taken);
  void settleSubmission();
  void showThankYouPage();
  std::optional<std::size_t> indexOf(const ui::ViewController& page) const;

  Survey patientSatSurvey_;
  bool surveySkipped_ = false;
  ui::ConstraintPtr bottomConstraint_;
  ui::ConstraintPtr largeFontHeightConstraint_;
  const std::shared_ptr<ui::ScrollView> scrollView_ = std::make_shared<ui::ScrollView>();
  const std::shared_ptr<ui::StackView> contentStack_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::View> questionArea_ = std::make_shared<ui::View>();
  const std::shared_ptr<uikit::FancyButton> doneButton_ = uikit::FancyButton::make();
  const std::shared_ptr<ui::View> doneButtonContainer_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::Button> skipButton_ = ui::Button::make(ui::ButtonType::custom);
  const std::shared_ptr<ui::View> skipButtonContainer_ = std::make_shared<ui::View>();
  const std::shared_ptr<ui::Label> footerLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::PageViewController> pageViewController_ =
      std::make_shared<ui::PageViewController>(
          ui::PageViewControllerTransitionStyle::scroll,
          ui::PageViewControllerNavigationOrientation::horizontal);
  std::vector<ui::ViewControllerPtr> pages_;
  std::vector<std::shared_ptr<TextInputQuestionViewController>> userInputViews_;
  platform::CancellableSet cancellables_;
  platform::CancellableSet timers_;
  std::optional<Submission> submission_;
  std::size_t streamsSeen_ = 0;
  bool showsSurvey_ = true;
};

}  // namespace halvoran::survey
