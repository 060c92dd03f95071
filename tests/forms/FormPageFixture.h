/*
 * Fixture for page tests. PageHost hosts a FormPageBuilder as a view controller, and ShownPage
 * puts that host at the root of a key window. Free functions build fields, option fields, buttons,
 * screens and models with fixed labels, header, intro text and patient 7. PageHost::make creates
 * the builder, puts itself in as the signature delegate and as the button target, and then the
 * view lifecycle sets up the form, keyboard handling and button states.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FieldTestSupport.h"
#include "forms/model/ActionMessageFormModel.h"
#include "forms/page/FormPageBuilder.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/Window.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::forms::form_page_fixture {

using Screen = model::ActionMessages::Form::Screen;
using Field = Screen::Field;
using Button = Screen::Button;
using Type = model::ActionMessagesFieldType;

// A form host as small as the builder allows: it wires the builder as the hosts do, answers the
// signature field itself, and records the button taps it hears.
class PageHost final : public ui::ViewController,
                       public FormPageButtonTarget,
                       public ActionMessageSignatureFieldViewDelegate {
 public:
  // Reads the builder's answer delegates, replaces only the signature delegate with the host and
  // sets them back, so the other delegates stay as the builder made them.
  static std::shared_ptr<PageHost> make(std::shared_ptr<const Screen> screen,
                                        std::shared_ptr<FormModel> model, FormPagePolicy policy) {
    auto host = std::make_shared<PageHost>();
    host->page =
        FormPageBuilder::make(host, FormPageBuilder::Page::of(screen, model), std::move(policy));
    auto delegates = host->page->answerDelegates();
    delegates.signature = host;
    host->page->setDelegates(delegates);
    host->page->setButtonTarget(host);
    return host;
  }

  void viewDidLoad() override {
    // Builds the form first; then the keyboard observer gets the page's scroll view and the
    // buttons are set from the model's current answers.
    page->setupForm();
    page->keyboardObserver().setScrollView(page->scrollView());
    page->registerKeyboardHandlers();
    page->updateButtonStates();
  }
  void viewWillAppear(bool animated) override {
    ViewController::viewWillAppear(animated);
    // The keyboard is observed only between appearing and disappearing.
    page->keyboardObserver().startObserving();
  }
  void viewDidDisappear(bool animated) override {
    ViewController::viewDidDisappear(animated);
    page->keyboardObserver().stopObserving();
  }
  void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override {
    ViewController::traitCollectionDidChange(previous);
    page->traitCollectionDidChange();
  }

  void actionButtonTapped(ui::Control& sender) override {
    // Records the tapped button's accessibility identifier, or "?" when it has none.
    taps.push_back(sender.accessibilityIdentifier().value_or("?"));
  }
  void signatureChanged(const std::string& fieldName,
                        const std::optional<ui::Image>& image) override {
    // Passes the signature on to the builder, which stores it in the model.
    page->signatureChanged(fieldName, image);
  }
  // No signature screen is opened in tests; a signature comes through signatureChanged.
  void openSignatureScreen(const std::shared_ptr<ActionMessageSignatureFieldView>&,
                           const std::string&, const std::optional<ui::Image>&) override {}

  std::shared_ptr<FormPageBuilder> page;
  std::vector<std::string> taps;
};

inline Field field(Type type, std::string name, bool required = false,
                   std::optional<std::string> prefill = std::nullopt) {
  // Every field gets the label "Label"; the prefill, if any, is passed through.
  auto made = test_support::makeField(type, std::move(name), "Label", std::move(prefill));
  made.required = required;
  // A signature box shows only with a subtext.
  if (type == Type::signature) made.subtext = "Sign here (Patient)";
  return made;
}

// A field with options "a", "b" and "c".
inline Field optionField(Type type, std::string name, bool required = false) {
  auto made = field(type, std::move(name), required);
  for (const char* value : {"a", "b", "c"}) {
    Field::Option option;
    option.label = std::string("Option ") + value;
    option.value = value;
    made.options.push_back(std::move(option));
  }
  return made;
}

// Fields in order: title, action, and whether the button skips validation.
inline Button button(std::string action, bool skipValidation = false) {
  return Button{"Title " + action, std::move(action), skipValidation};
}

// By default the screen has one "next" button.
inline std::shared_ptr<const Screen> screenOf(std::vector<Field> fields,
                                              std::vector<Button> buttons = {button("next")}) {
  return std::make_shared<const Screen>(Screen::make(std::nullopt, std::nullopt, std::nullopt,
                                                     std::move(fields), std::move(buttons)));
}

// A form of the given screens, with a header and an introduction.
inline std::shared_ptr<ActionMessageFormModel> modelOf(
    std::vector<std::shared_ptr<const Screen>> screens, std::optional<std::string> header = "Form",
    FormModel::Answers answers = {}) {
  model::ActionMessages form;
  form.name = "form";
  form.header = std::move(header);
  form.body = "Intro";
  auto made = std::make_shared<model::ActionMessages::Form>();
  made->screens = std::move(screens);
  form.form = std::move(made);
  // Every model made here is for patient 7.
  return std::make_shared<ActionMessageFormModel>(std::move(form), std::move(answers), 7);
}

// A host shown as the root of a key window, on the manual runtime.
struct ShownPage {
  ShownPage(std::shared_ptr<const Screen> screen, std::shared_ptr<FormModel> model,
            FormPagePolicy policy)
      : host(PageHost::make(std::move(screen), std::move(model), std::move(policy))),
        window(ui::test_support::makeKeyWindow(host)) {
    // Runs pending UI work so that the page is loaded and shown before a test reads it.
    ui::test_support::settle();
  }
  FormPageBuilder& page() const { return *host->page; }

  std::shared_ptr<PageHost> host;
  std::shared_ptr<ui::Window> window;
};

}  // namespace halvoran::forms::form_page_fixture
