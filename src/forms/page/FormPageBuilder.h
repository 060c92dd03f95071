#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/model/FormModel.h"
#include "forms/page/FormPagePolicy.h"
#include "forms/page/KeyboardScroll.h"
#include "forms/page/RequestGuard.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Label.h"
#include "platform/ui/view/ScrollView.h"
#include "platform/ui/view/StackView.h"
#include "uikit/buttons/FancyButton.h"
#include "uikit/lists/KeyboardObserver.h"

namespace halvoran::forms {

// The host's side of the page buttons: told of every tap when the policy gives the buttons the
// host's target. The sender's accessibility identifier is its button's action. Held weakly.
class FormPageButtonTarget {
 public:
  virtual ~FormPageButtonTarget() = default;
  virtual void actionButtonTapped(ui::Control& sender) = 0;
};

// Told the prefills of a page whose policy sends them to the host instead of a model, in field
// order, when the page is built. Held weakly.
class FormPrefillReceiver {
 public:
  virtual ~FormPrefillReceiver() = default;
  // A text prefill as it came (the empty text included).
  virtual void prefillValue(const std::string& fieldName, const std::string& value) = 0;
  // One element of a list prefill; a list comes element by element, in order.
  virtual void prefillSelection(const std::string& fieldName, const std::string& value) = 0;
};

// The one page design of the form hosts. A host owns one builder (made with `make`, held by
// shared pointer) and drives it from its life cycle:
//   viewDidLoad            loadPage() (or its three steps, with handlers of the host's own);
//                          the host's bar items; updateButtonStates()
//   viewWillAppear         keyboardObserver().startObserving()
//   viewDidDisappear       keyboardObserver().stopObserving()
//   traitCollectionDidChange   traitCollectionDidChange()
// The page is a vertical stack in a scroll view: the form's introduction, the screen's header,
// body and Markdown, the note on required fields, one view per field, and one full-width button
// per screen button, between spacers, with a filler last. The policy says how a host's page
// differs. The builder answers the field views' reports over the page's model (the handlers
// below, each followed by `updateButtonStates()`), keeps the buttons enabled while the screen
// passes the model's check, and scrolls the edited field above the keyboard.
//
// A model remembers the screens built with it: the first build of a screen seeds the answers
// from the prefills, a later build (the page pushed again after going back past it) writes
// nothing and shows every field what the model holds under its name.
// Main queue only.
class FormPageBuilder final : public std::enable_shared_from_this<FormPageBuilder>,
                              public ActionMessageTextInputFieldViewDelegate,
                              public ActionMessageTextAreaFieldViewDelegate,
                              public ActionMessageSelectFieldViewDelegate,
                              public ActionMessageDateFieldViewDelegate,
                              public ActionMessageMultiSelectFieldViewDelegate,
                              public ActionMessageRadioFieldViewDelegate {
  struct Tag {};

 public:
  using Screen = model::ActionMessages::Form::Screen;
  using Field = Screen::Field;

  static constexpr ui::CGFloat kStackSpacing = 10;
  static constexpr ui::CGFloat kSideInset = 16;
  static constexpr ui::CGFloat kTopInset = 25;
  static constexpr ui::CGFloat kSpacingAfterIntro = 40;
  static constexpr ui::CGFloat kSpacingAfterHeader = 10;
  static constexpr ui::CGFloat kSpacingAfterBody = 32;
  static constexpr ui::CGFloat kSpacingAfterMarkdown = 32;
  static constexpr ui::CGFloat kSpacingAfterButton = 20;
  static constexpr ui::CGFloat kSpacerHeight = 10;
  static constexpr ui::CGFloat kButtonInset = 30;
  static constexpr ui::CGFloat kButtonMinHeight = 32;
  static constexpr double kNoteFontFactor = 0.7;
  // Page texts are set this much below the body text size.
  static constexpr ui::CGFloat kTextSizeReduction = 2;

  // What one page shows.
  struct Page {
    std::shared_ptr<const Screen> screen;
    // Holds the answers and judges the screen; null on a page whose answers its host keeps
    // (every button then counts as valid).
    std::shared_ptr<FormModel> model;
    // The form's introduction above the page.
    std::optional<std::string> introText;
    // The form's header, shown upper-cased where the policy sets a title.
    std::optional<std::string> title;
    // The pharmacies of the form's pharmacy fields, shared by its pages; none: each pharmacy
    // view lists its field's own options.
    std::shared_ptr<PharmacyOptionLists> pharmacyOptions;

    // The screen of `model`'s form, introduced by the form's body under the form's header, with
    // the model's pharmacy lists when it keeps them.
    static Page of(std::shared_ptr<const Screen> screen, std::shared_ptr<FormModel> model);
  };

  FormPageBuilder(Tag, std::weak_ptr<ui::ViewController> host, Page page, FormPagePolicy policy);
  // The builder of `host`'s page; it holds the host weakly. Its field views report to the
  // builder itself (`answerDelegates()`) until the host sets other delegates.
  static std::shared_ptr<FormPageBuilder> make(std::weak_ptr<ui::ViewController> host, Page page,
                                               FormPagePolicy policy);

  // ---- wiring, before setupForm()
  // The builder for the six kinds of field that only report answers; no signature or pharmacy
  // receiver.
  FormPageDelegates answerDelegates();
  void setDelegates(FormPageDelegates delegates) { delegates_ = std::move(delegates); }
  void setButtonTarget(std::weak_ptr<FormPageButtonTarget> target) {
    buttonTarget_ = std::move(target);
  }
  void setPrefillReceiver(std::weak_ptr<FormPrefillReceiver> receiver) {
    prefillReceiver_ = std::move(receiver);
  }

  // ---- the page
  // Builds the page once: the title and background on the host, the scroll view filling the
  // host's view (or `scrollContainer`), and the stack's content. A second call does nothing.
  void setupForm();
  void setupForm(const ui::ViewPtr& scrollContainer);
  // setupForm(), the keyboard observer on the page's scroll view, and the default keyboard
  // handlers.
  void loadPage();
  // Sets the fonts of the four texts for the text size now: B - 2, the header bold and times the
  // policy's factor, the note times 0.7.
  void applyFonts();
  // The fonts again, then the Markdown rendered again on the main queue (later).
  void traitCollectionDidChange();
  // Sets the Markdown text rendered anew, when the screen has Markdown.
  void refreshMarkdown();

  // Re-runs the screen check and enables or disables each button that validates, in page order.
  // The pass stops at the first button without an identifier or without a screen button of that
  // action. A button in its loading state is left alone.
  void updateButtonStates();
  // The first step of every tap on a page button. A field still being edited ends its editing,
  // so its report sets the answers and the buttons first; then the tapped button's entry is found
  // by the sender's identifier. Gives the entry when the button may act: it skips validation, or
  // the screen passes the check now. Otherwise none, and the button shows disabled.
  std::optional<Screen::Button> buttonAllowedToAct(const ui::Control& sender);
  // A guard over this page's requests whose end runs `updateButtonStates()` again.
  RequestGuard makeRequestGuard();

  // The frame (in the stack's coordinates) of the first field view being edited; none when no
  // field is.
  std::optional<ui::Rect> activeFieldFrame() const;

  // ---- answers, each followed by updateButtonStates()
  // A present, non-empty value is stored as the answer under the name; otherwise the answer goes.
  void updateFormResult(const std::string& fieldName, const std::optional<std::string>& value);
  void textInputChanged(const std::string& fieldName,
                        const std::optional<std::string>& value) override;
  void textAreaChanged(const std::string& fieldName,
                       const std::optional<std::string>& value) override;
  void selectOptionSelected(const std::string& fieldName, const std::string& value) override;
  void dateSelected(const std::string& fieldName, const std::string& value) override;
  void pharmacyFieldValueChanged(const std::string& fieldName,
                                 const std::optional<std::string>& value);
  // The empty value takes the answer away.
  void radioOptionSelected(const std::string& fieldName, const std::string& value) override;
  void multiSelectOptionSelected(const std::string& fieldName, const std::string& value) override;
  void multiSelectOptionDeselected(const std::string& fieldName, const std::string& value) override;
  // A picture is kept under the name, none takes it away; kept only by a model that keeps
  // signatures.
  void signatureChanged(const std::string& fieldName, const std::optional<ui::Image>& image);

  // ---- keyboard
  // Created on first use and kept.
  uikit::KeyboardObserver& keyboardObserver();
  // Unless a test suite runs, stores the will-show and will-hide strategies on the keyboard
  // observer: by default `keyboardWillShow` and `keyboardWillHide`, or the host's own. They run
  // only while both the host and the builder live.
  void registerKeyboardHandlers();
  void registerKeyboardHandlers(std::function<void(ui::Rect keyboardFrame)> willShow,
                                std::function<void()> willHide);
  // Scrolls the active field so that its bottom ends 30 points above the keyboard, remembering
  // where the page was.
  void keyboardWillShow(ui::Rect keyboardFrame);
  // Scrolls back to where the page was before the keyboard came, when it moved.
  void keyboardWillHide();

  // ---- what was built
  const Page& page() const { return page_; }
  const FormPagePolicy& policy() const { return policy_; }
  bool isBuilt() const { return built_; }
  const std::vector<ui::ViewPtr>& fieldViews() const { return fieldViews_; }
  const std::vector<std::shared_ptr<uikit::FancyButton>>& screenButtons() const {
    return screenButtons_;
  }
  const std::shared_ptr<ui::StackView>& stackView() const { return stackView_; }
  const std::shared_ptr<ui::Label>& topBodyLabel() const { return topBodyLabel_; }
  const std::shared_ptr<ui::Label>& headerLabel() const { return headerLabel_; }
  const std::shared_ptr<ui::Label>& bodyLabel() const { return bodyLabel_; }
  const std::shared_ptr<ui::Label>& markdownLabel() const { return markdownLabel_; }
  const std::shared_ptr<ui::Label>& requiredFieldsLabel() const { return requiredFieldsLabel_; }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  // The scroll made for the keyboard that is showing; zero when none.
  const KeyboardScroll& keyboardScroll() const { return keyboardScroll_; }
  void setKeyboardScroll(KeyboardScroll scroll) { keyboardScroll_ = scroll; }

 private:
  void setUpFrame(const std::shared_ptr<ui::ViewController>& host, const ui::ViewPtr& container);
  void pinStack();
  void addTexts();
  void addText(const std::shared_ptr<ui::Label>& label, const std::optional<std::string>& text,
               ui::CGFloat spacingAfter);
  void addRequiredNote();
  bool showsRequiredNote() const;
  void addFields(bool firstBuild);
  void addFieldView(const ui::ViewPtr& view);
  void applyPrefill(const Field& field, PrefillKind kind);
  void showHeldAnswer(const Field& field, const ui::ViewPtr& view) const;
  void addSpacer();
  void addButtons();
  void addButton(const Screen::Button& entry);
  void addFiller();
  // The model's check of the screen; a page without a model always passes.
  bool screenPassesCheck() const;
  std::map<std::string, ui::Image>* signatures() const;
  std::weak_ptr<FormPageBuilder> weakSelf() { return weak_from_this(); }

  const std::weak_ptr<ui::ViewController> host_;
  const Page page_;
  const FormPagePolicy policy_;
  FormPageDelegates delegates_;
  std::weak_ptr<FormPageButtonTarget> buttonTarget_;
  std::weak_ptr<FormPrefillReceiver> prefillReceiver_;
  bool built_ = false;

  std::vector<ui::ViewPtr> fieldViews_;
  std::vector<std::shared_ptr<uikit::FancyButton>> screenButtons_;
  const std::shared_ptr<ui::StackView> stackView_ = std::make_shared<ui::StackView>();
  const std::shared_ptr<ui::Label> topBodyLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> headerLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> bodyLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> markdownLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::Label> requiredFieldsLabel_ = std::make_shared<ui::Label>();
  const std::shared_ptr<ui::ScrollView> scrollView_ = std::make_shared<ui::ScrollView>();
  std::unique_ptr<uikit::KeyboardObserver> keyboardObserver_;
  KeyboardScroll keyboardScroll_;
};

}  // namespace halvoran::forms
