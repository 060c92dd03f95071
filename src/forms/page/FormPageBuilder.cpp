/*
 * Builds one form page into a host's view and keeps it in step with the page's model. make creates
 * the builder under shared ownership and then points its field delegates at itself. setupForm runs
 * once: it lays a scroll view over the container, fills a vertical stack with texts, the
 * required-fields note, field views, buttons and a filler, and finally sets fonts. Field views are
 * seeded from prefills on a screen's first build, and from the model's held answers on later
 * builds. Trait changes reapply fonts and queue a fresh Markdown render guarded by a weak pointer.
 */
#include "forms/page/FormPageBuilder.h"

#include <algorithm>

#include "forms/model/ActionMessageFormModel.h"
#include "forms/page/FormMarkdown.h"
#include "model/helpers/StringHelpers.h"
#include "platform/texts/SharedTexts.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/LayoutConstraint.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/ViewHelpers.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {

namespace form_page_builder_detail {

using Field = FormPageBuilder::Field;

// A clear view that only takes room.
ui::ViewPtr clearView() {
  auto view = std::make_shared<ui::View>();
  view->setBackgroundColor(ui::Color::clear());
  return view;
}

// A field without a `required` value counts as optional.
bool isRequired(const Field& field) {
  return field.required.value_or(false);
}

}  // namespace form_page_builder_detail

FormPageBuilder::Page FormPageBuilder::Page::of(std::shared_ptr<const Screen> screen,
                                                std::shared_ptr<FormModel> model) {
  // Without a model the intro text and title stay empty, and no pharmacy lists are attached.
  Page page{std::move(screen), std::move(model), std::nullopt, std::nullopt, nullptr};
  if (page.model) {
    page.introText = page.model->actionMessages().body;
    page.title = page.model->actionMessages().header;
  }
  // Only the ActionMessageFormModel subtype supplies shared pharmacy lists; any other model leaves
  // the pointer null.
  if (const auto* held = dynamic_cast<const ActionMessageFormModel*>(page.model.get())) {
    page.pharmacyOptions = held->pharmacyOptions();
  }
  return page;
}

// Tag is private, so outside code cannot call this constructor directly and must go through make.
FormPageBuilder::FormPageBuilder(Tag, std::weak_ptr<ui::ViewController> host, Page page,
                                 FormPagePolicy policy)
    : host_(std::move(host)), page_(std::move(page)), policy_(std::move(policy)) {}

std::shared_ptr<FormPageBuilder> FormPageBuilder::make(std::weak_ptr<ui::ViewController> host,
                                                       Page page, FormPagePolicy policy) {
  auto builder =
      std::make_shared<FormPageBuilder>(Tag{}, std::move(host), std::move(page), std::move(policy));
  // answerDelegates calls shared_from_this, which only works once a shared_ptr owns the builder,
  // so it runs here after make_shared and never inside the constructor.
  builder->delegates_ = builder->answerDelegates();
  return builder;
}

FormPageDelegates FormPageBuilder::answerDelegates() {
  const auto self = shared_from_this();
  FormPageDelegates delegates;
  // All six pointers share ownership of the same builder, each viewed through a different delegate
  // base.
  delegates.textInput = std::static_pointer_cast<ActionMessageTextInputFieldViewDelegate>(self);
  delegates.textArea = std::static_pointer_cast<ActionMessageTextAreaFieldViewDelegate>(self);
  delegates.select = std::static_pointer_cast<ActionMessageSelectFieldViewDelegate>(self);
  delegates.date = std::static_pointer_cast<ActionMessageDateFieldViewDelegate>(self);
  delegates.multiSelect = std::static_pointer_cast<ActionMessageMultiSelectFieldViewDelegate>(self);
  delegates.radio = std::static_pointer_cast<ActionMessageRadioFieldViewDelegate>(self);
  return delegates;
}

// ---- the page

void FormPageBuilder::setupForm() {
  // Once the host is gone, nothing is built.
  if (const auto host = host_.lock()) setupForm(host->view());
}

// The observer is given the scroll view after the page is built, and the handlers are registered
// after that.
void FormPageBuilder::loadPage() {
  setupForm();
  keyboardObserver().setScrollView(scrollView());
  registerKeyboardHandlers();
}

void FormPageBuilder::setupForm(const ui::ViewPtr& scrollContainer) {
  const auto host = host_.lock();
  // If the host, the container or the screen is missing, this returns before built_ is set, so a
  // later call can still build. Because built_ is set before any view work, a second call after a
  // build does nothing.
  if (built_ || !host || !scrollContainer || !page_.screen) return;
  built_ = true;
  setUpFrame(host, scrollContainer);
  addTexts();
  addRequiredNote();
  // firstBuild is true when there is no model, or when the model's noteScreenBuilt reports this
  // screen id for the first time. A page pushed again after going back then skips the prefills.
  addFields(!page_.model || page_.model->noteScreenBuilt(page_.screen->screenId));
  if (policy_.hasButtons) {
    addSpacer();
    addButtons();
    addSpacer();
  }
  // The filler goes last, with low vertical hugging. It is the view that stretches when the weak
  // height constraint lets the stack grow to the screen.
  addFiller();
  // Fonts are set after the labels are added, whether or not they were shown.
  applyFonts();
}

void FormPageBuilder::setUpFrame(const std::shared_ptr<ui::ViewController>& host,
                                 const ui::ViewPtr& container) {
  if (policy_.setsTitle && page_.title) {
    host->navigationItem()->setTitle(model::uppercased(*page_.title));
  }
  if (policy_.setsBackground) {
    host->view()->setBackgroundColor(uikit::Styles::color(uikit::Styles::Color::background));
  }
  // The scroll view is added to the container before it is pinned, since constraints link views in
  // one hierarchy.
  auto& scroll = *scrollView_;
  container->addSubview(scrollView_);
  uikit::pinToEdges(scroll, *container);
  auto& stack = *stackView_;
  stack.setAxis(ui::LayoutAxis::vertical);
  stack.setAlignment(ui::StackAlignment::fill);
  stack.setDistribution(ui::StackDistribution::fill);
  stack.setSpacing(kStackSpacing);
  // The stack must never be squeezed below its content's height; a taller stack makes the scroll
  // view scroll.
  stack.setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                ui::LayoutAxis::vertical);
  stack.setTranslatesAutoresizingMaskIntoConstraints(false);
  scroll.addSubview(stackView_);
  pinStack();
}

// The stack's height follows the scroll view's only weakly, so a short page fills the screen and a
// long one scrolls.
void FormPageBuilder::pinStack() {
  auto& stack = *stackView_;
  auto& scroll = *scrollView_;
  auto height = stack.heightAnchor().constraintEqualTo(scroll.heightAnchor());
  height->setPriority(ui::LayoutPriority::defaultLow());
  // On scrollViewEdges the stack fills the scroll view's content with no insets. The equal width
  // constraint stops horizontal scrolling.
  if (policy_.stackInsets == FormPagePolicy::StackInsets::scrollViewEdges) {
    uikit::pinToEdges(stack, scroll);
    ui::LayoutConstraint::activate(
        {stack.widthAnchor().constraintEqualTo(scroll.widthAnchor()), height});
    return;
  }
  const auto safe = scroll.safeAreaLayoutGuide();
  // The sides sit 16 points inside the safe area, the trailing constant is negative so it moves
  // inward, and the top is 25 points below the scroll view's top.
  ui::LayoutConstraint::activate({
      stack.leadingAnchor().constraintEqualTo(safe->leadingAnchor(), kSideInset),
      stack.trailingAnchor().constraintEqualTo(safe->trailingAnchor(), -kSideInset),
      stack.topAnchor().constraintEqualTo(scroll.topAnchor(), kTopInset),
      stack.bottomAnchor().constraintEqualTo(scroll.bottomAnchor()),
      height,
  });
}

void FormPageBuilder::addTexts() {
  const auto& screen = *page_.screen;
  // Alignments are set even when the labels end up absent from the page.
  headerLabel_->setTextAlignment(policy_.headerAlignment);
  bodyLabel_->setTextAlignment(policy_.bodyAlignment);
  // Stack order is the intro, then the header, body and Markdown; each is added only when its text
  // exists.
  addText(topBodyLabel_, page_.introText, kSpacingAfterIntro);
  addText(headerLabel_, screen.header, kSpacingAfterHeader);
  addText(bodyLabel_, screen.body, kSpacingAfterBody);
  if (!screen.markdown) return;
  // The Markdown is rendered with the style read now; refreshMarkdown renders it again after trait
  // changes.
  markdownLabel_->setAttributedText(renderMarkdown(*screen.markdown));
  markdownLabel_->setNumberOfLines(0);
  markdownLabel_->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  stackView_->addArrangedSubview(markdownLabel_);
  stackView_->setCustomSpacing(kSpacingAfterMarkdown, *markdownLabel_);
}

void FormPageBuilder::addText(const std::shared_ptr<ui::Label>& label,
                              const std::optional<std::string>& text, ui::CGFloat spacingAfter) {
  if (!text) return;
  label->setText(*text);
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  stackView_->addArrangedSubview(label);
  stackView_->setCustomSpacing(spacingAfter, *label);
}

void FormPageBuilder::addRequiredNote() {
  if (!showsRequiredNote()) return;
  requiredFieldsLabel_->setText(texts::localized(texts::SharedStrings::requiredFieldTitle,
                                                 "Fields marked with (*) are required."));
  requiredFieldsLabel_->setNumberOfLines(0);
  requiredFieldsLabel_->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
  stackView_->addArrangedSubview(requiredFieldsLabel_);
}

// Whatever the field's type, even one that gets no view; the assessment page leaves out "hidden"
// fields, which the patient never sees.
bool FormPageBuilder::showsRequiredNote() const {
  const bool hiddenCounts = policy_.requiredNote == FormPagePolicy::RequiredNote::anyRequired;
  // With anyRequired, a required hidden field still shows the note. Otherwise only required fields
  // of other types count.
  return std::ranges::any_of(page_.screen->fields, [hiddenCounts](const Field& field) {
    return form_page_builder_detail::isRequired(field) &&
           (hiddenCounts || field.type != model::ActionMessagesFieldType::hidden);
  });
}

void FormPageBuilder::addFields(bool firstBuild) {
  for (const auto& field : page_.screen->fields) {
    // A field without a type, or one the policy has no row for, is skipped entirely: it gets no
    // view and no prefill.
    if (!field.type) continue;
    const auto row = policy_.fields.find(*field.type);
    if (row == policy_.fields.end()) continue;
    ui::ViewPtr view;
    if (row->second.makeView) {
      // Built again, a view shows only what the model holds, not its prefill as well (ticks
      // would add up, and an answer taken away would come back).
      auto shown = field;
      if (!firstBuild) shown.value.reset();
      // The request carries the raw model and pharmacy list pointers, and either may be null.
      // makeView may also return null, which leaves the page without a view for that field.
      view = row->second.makeView(
          FieldViewRequest{shown, delegates_, page_.model.get(), page_.pharmacyOptions.get()});
    }
    if (view) addFieldView(view);
    if (firstBuild) {
      // The prefill uses the original field, whose value was cleared only in the copy handed to
      // the view. A row without makeView still applies its prefill.
      applyPrefill(field, row->second.prefill);
    } else if (view) {
      showHeldAnswer(field, view);
    }
  }
}

void FormPageBuilder::addFieldView(const ui::ViewPtr& view) {
  // fieldViews_ keeps the views in page order.
  view->setTranslatesAutoresizingMaskIntoConstraints(false);
  stackView_->addArrangedSubview(view);
  fieldViews_.push_back(view);
}

// The prefill of a field with a name: a text replaces the answer (the empty text removes it), a
// list is added to the answer element by element; to the host instead where the policy says so.
void FormPageBuilder::applyPrefill(const Field& field, PrefillKind kind) {
  // Without a value or a name, the prefill is dropped.
  if (kind == PrefillKind::none || !field.value || !field.name) return;
  const auto& name = *field.name;
  const bool toHost = policy_.prefillTarget == FormPagePolicy::PrefillTarget::host;
  const auto receiver = prefillReceiver_.lock();
  auto* model = page_.model.get();
  if (kind == PrefillKind::text && field.value->stringValue) {
    const auto& text = *field.value->stringValue;
    // When the prefill goes to the host and the receiver is gone, it is lost. The model is never
    // written in that case.
    if (toHost && receiver) receiver->prefillValue(name, text);
    if (toHost || !model) return;
    if (text.empty()) {
      model->formResults().erase(name);
    } else {
      // For example, a prefill of "Smith" replaces any earlier answer under the name, and ""
      // removes it.
      model->formResults().insert_or_assign(name, FormAnswer(text));
    }
  } else if (kind == PrefillKind::list && field.value->arrayValue) {
    // For example, ["a", "b"] makes two calls in that order. A text prefill whose value holds only
    // a list, or the reverse, writes nothing.
    for (const auto& value : *field.value->arrayValue) {
      if (toHost && receiver) receiver->prefillSelection(name, value);
      if (!toHost && model) model->addSelection(name, value);
    }
  }
}

// A page built again shows what the model holds: the picture of a signature, the answer of any
// other field. Nothing is reported or written.
void FormPageBuilder::showHeldAnswer(const Field& field, const ui::ViewPtr& view) const {
  // A view that is not an ActionMessageFieldView gets nothing shown.
  auto* fieldView = dynamic_cast<ActionMessageFieldView*>(view.get());
  if (!fieldView || !field.name || !page_.model) return;
  // A signature field looks only in the model's signature map, never in formResults. The map is
  // null for a model that keeps no signatures.
  if (field.type == model::ActionMessagesFieldType::signature) {
    const auto* held = signatures();
    if (!held) return;
    const auto image = held->find(*field.name);
    if (image != held->end()) fieldView->showAnswer(image->second);
    return;
  }
  const auto& answers = page_.model->formResults();
  const auto answer = answers.find(*field.name);
  if (answer != answers.end()) fieldView->showAnswer(answer->second);
}

void FormPageBuilder::addSpacer() {
  const auto spacer = form_page_builder_detail::clearView();
  stackView_->addArrangedSubview(spacer);
  // Each spacer is a fixed 10 points high and spans the stack's full width.
  ui::LayoutConstraint::activate({
      spacer->heightAnchor().constraintEqualToConstant(kSpacerHeight),
      spacer->leadingAnchor().constraintEqualTo(stackView_->leadingAnchor()),
      spacer->trailingAnchor().constraintEqualTo(stackView_->trailingAnchor()),
  });
}

void FormPageBuilder::addButtons() {
  for (const auto& entry : page_.screen->buttons) addButton(entry);
}

// The look first (the fill, then the configuration, which keeps it), the title last, as the
// button rebuilds its title from both.
void FormPageBuilder::addButton(const Screen::Button& entry) {
  const auto container = form_page_builder_detail::clearView();
  const auto button = uikit::FancyButton::make();
  // A policy without buttonLook gives every button the default look.
  const auto look = policy_.buttonLook ? policy_.buttonLook(entry.action) : FormButtonLook{};
  if (look.background) button->setBackground(*look.background);
  button->setConfig(look.config);
  button->setTitle(entry.text);
  button->setAccessibilityLabel(entry.text);
  // The action doubles as the identifier, which is how a tap or a state update finds the button's
  // screen entry again.
  button->setAccessibilityIdentifier(entry.action);
  // Required hugging and compression resistance keep the button at the width set by its 30-point
  // insets.
  button->setContentHuggingPriority(ui::LayoutPriority::required(), ui::LayoutAxis::horizontal);
  button->setContentCompressionResistancePriority(ui::LayoutPriority::required(),
                                                  ui::LayoutAxis::horizontal);
  if (policy_.buttonsTargetHost) {
    // Only with buttonsTargetHost is the host's weakly held target attached; otherwise the tap
    // reaches nothing here.
    button->addTarget(buttonTarget_, &FormPageButtonTarget::actionButtonTapped, ui::touchUpInside);
  }
  button->setTranslatesAutoresizingMaskIntoConstraints(false);
  container->addSubview(button);
  // The container takes its height from the button, which is at least 32 points tall.
  ui::LayoutConstraint::activate({
      button->leadingAnchor().constraintEqualTo(container->leadingAnchor(), kButtonInset),
      button->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -kButtonInset),
      button->topAnchor().constraintEqualTo(container->topAnchor()),
      button->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
      button->heightAnchor().constraintGreaterThanOrEqualToConstant(kButtonMinHeight),
  });
  // screenButtons_ keeps page order, the order in which button states are updated.
  screenButtons_.push_back(button);
  stackView_->addArrangedSubview(container);
  stackView_->setCustomSpacing(kSpacingAfterButton, *container);
}

void FormPageBuilder::addFiller() {
  const auto filler = std::make_shared<ui::View>();
  filler->setContentHuggingPriority(ui::LayoutPriority::defaultLow(), ui::LayoutAxis::vertical);
  stackView_->addArrangedSubview(filler);
}

void FormPageBuilder::applyFonts() {
  // With a preferred body size of 17, the body texts are 15 points, the note is 10.5, and the
  // header is 15 times the policy's factor. The Markdown label takes its sizes from renderMarkdown
  // instead.
  const auto size = ui::Font::preferredFont(ui::TextStyle::body).pointSize() - kTextSizeReduction;
  topBodyLabel_->setFont(ui::Font::systemFont(size, ui::FontWeight::regular));
  bodyLabel_->setFont(ui::Font::systemFont(size, ui::FontWeight::regular));
  headerLabel_->setFont(ui::Font::boldSystemFont(size * policy_.headerFontFactor));
  requiredFieldsLabel_->setFont(ui::Font::systemFont(size * kNoteFontFactor));
}

void FormPageBuilder::traitCollectionDidChange() {
  applyFonts();
  // The re-render is queued rather than run at once. The weak pointer skips it if the builder is
  // gone by then.
  uikit::runOnMain([self = weakSelf()] {
    if (const auto builder = self.lock()) builder->refreshMarkdown();
  });
}

void FormPageBuilder::refreshMarkdown() {
  // With no screen or no Markdown, the label is left as it was.
  if (page_.screen && page_.screen->markdown) {
    markdownLabel_->setAttributedText(renderMarkdown(*page_.screen->markdown));
  }
}

}  // namespace halvoran::forms
