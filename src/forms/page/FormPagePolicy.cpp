/*
 * Builds the FormPagePolicy values that the form hosts start from. Each FieldRow pairs a view
 * maker with a prefill kind. rowOf turns a view factory, a delegate setter and a pointer to one
 * FormPageDelegates member into a maker that builds a fresh view for each request and hands it
 * that one delegate. answerRows gives the rows every named policy starts from. Each policy
 * function then adds its own rows with emplace and sets its flags and button look.
 */
#include "forms/page/FormPagePolicy.h"

#include "uikit/theme/Styles.h"

namespace halvoran::forms {

namespace form_page_policy_detail {

// The one action the reference page draws in the error colour; every other action gets primary.
constexpr const char* kOptOutAction = "hie_consent_opt_out";

// A row whose view comes from `make` with the delegate in `member` set through `setter`.
template <class View, class Delegate, class Make>
FieldRow rowOf(Make make, void (View::*setter)(std::weak_ptr<Delegate>),
               std::weak_ptr<Delegate> FormPageDelegates::*member, PrefillKind prefill) {
  // make, setter and member are captured by value, so each call builds a new view. For dateRow,
  // for example, the request's date delegate goes to setDateDelegate.
  return {[make, setter, member](const FieldViewRequest& request) -> ui::ViewPtr {
            std::shared_ptr<View> view = make(request.field);
            ((*view).*setter)(request.delegates.*member);
            return view;
          },
          prefill};
}

// The views that take a design switch are made without the wrapper design on every page.
template <class View>
std::shared_ptr<View> withoutWrapper(const FieldViewBase::Field& field) {
  // Passes false as the view's design switch, so every host gets these views without the wrapper
  // design.
  return View::make(field, false);
}

// The field views every host offers that only report answers.
std::map<FormPagePolicy::FieldType, FieldRow> answerRows() {
  using Type = FormPagePolicy::FieldType;
  std::map<Type, FieldRow> rows{
      {Type::date, FormPagePolicy::dateRow()},
      {Type::multiSelect, FormPagePolicy::multiSelectRow()},
      {Type::radio, FormPagePolicy::radioRow()},
      {Type::textArea, FormPagePolicy::textAreaRow()},
      {Type::select, FormPagePolicy::selectRow()},
  };
  // None of the five text input types is among the keys above, so each one gets its own
  // textInputRow.
  for (const auto type : FormPagePolicy::kTextInputTypes) {
    rows.emplace(type, FormPagePolicy::textInputRow());
  }
  return rows;
}

}  // namespace form_page_policy_detail

FieldRow FormPagePolicy::dateRow() {
  return form_page_policy_detail::rowOf(&ActionMessageDateFieldView::make,
                                        &ActionMessageDateFieldView::setDateDelegate,
                                        &FormPageDelegates::date, PrefillKind::text);
}

FieldRow FormPagePolicy::textInputRow() {
  return form_page_policy_detail::rowOf(
      &form_page_policy_detail::withoutWrapper<ActionMessageTextInputFieldView>,
      &ActionMessageTextInputFieldView::setTextInputDelegate, &FormPageDelegates::textInput,
      PrefillKind::text);
}

FieldRow FormPagePolicy::multiSelectRow() {
  // The only shared row with list prefill, so its prefill texts are added one at a time.
  return form_page_policy_detail::rowOf(&ActionMessageMultiSelectFieldView::make,
                                        &ActionMessageMultiSelectFieldView::setMultiSelectDelegate,
                                        &FormPageDelegates::multiSelect, PrefillKind::list);
}

FieldRow FormPagePolicy::radioRow() {
  return form_page_policy_detail::rowOf(
      &form_page_policy_detail::withoutWrapper<ActionMessageRadioFieldView>,
      &ActionMessageRadioFieldView::setRadioDelegate, &FormPageDelegates::radio, PrefillKind::text);
}

FieldRow FormPagePolicy::textAreaRow() {
  return form_page_policy_detail::rowOf(&ActionMessageTextAreaFieldView::make,
                                        &ActionMessageTextAreaFieldView::setTextAreaDelegate,
                                        &FormPageDelegates::textArea, PrefillKind::text);
}

FieldRow FormPagePolicy::selectRow() {
  return form_page_policy_detail::rowOf(&ActionMessageSelectFieldView::make,
                                        &ActionMessageSelectFieldView::setSelectDelegate,
                                        &FormPageDelegates::select, PrefillKind::text);
}

FieldRow FormPagePolicy::signatureRow() {
  // A signature field takes no prefill.
  return form_page_policy_detail::rowOf(&ActionMessageSignatureFieldView::make,
                                        &ActionMessageSignatureFieldView::setSignatureFieldDelegate,
                                        &FormPageDelegates::signature, PrefillKind::none);
}

FieldRow FormPagePolicy::pharmacySelectRow() {
  return {[](const FieldViewRequest& request) -> ui::ViewPtr {
            const auto& field = request.field;
            // A shared list is looked up only when the host supplies pharmacy options and the
            // field has a name; otherwise the view gets null.
            auto list = request.pharmacyOptions && field.name
                            ? request.pharmacyOptions->forField(*field.name)
                            : nullptr;
            auto view = ActionMessagePharmacySelectFieldView::make(field, std::move(list));
            view->setPharmacySelectDelegate(request.delegates.pharmacy);
            // The view applies its own prefill, which is why this row's prefill kind is none and
            // the page writes nothing for it.
            view->applyPrefill();
            return view;
          },
          PrefillKind::none};
}

FormPagePolicy FormPagePolicy::reference() {
  FormPagePolicy policy;
  policy.fields = form_page_policy_detail::answerRows();
  // The signature and pharmacy types are absent from answerRows, so these emplaces always add
  // their rows.
  policy.fields.emplace(FieldType::signature, signatureRow());
  policy.fields.emplace(FieldType::pharmacySelect, pharmacySelectRow());
  policy.buttonLook = [](const std::string& action) {
    const bool optOut = action == form_page_policy_detail::kOptOutAction;
    return FormButtonLook{
        uikit::Styles::color(optOut ? uikit::Styles::Color::error : uikit::Styles::Color::primary)};
  };
  return policy;
}

FormPagePolicy FormPagePolicy::internal() {
  FormPagePolicy policy;
  policy.fields = form_page_policy_detail::answerRows();
  // A default look leaves the background empty, so the button keeps the fill a new button has, and
  // leaves the config normal.
  policy.buttonLook = [](const std::string&) { return FormButtonLook{}; };
  policy.buttonsTargetHost = false;
  return policy;
}

FormPagePolicy FormPagePolicy::modal() {
  // Starts from settings, so the modal inherits the extra text input types, the larger header and
  // the centred text; only the title and background flags change here.
  FormPagePolicy policy = settings([](const std::string&) {
    return FormButtonLook{uikit::Styles::color(uikit::Styles::Color::primary)};
  });
  policy.setsTitle = false;
  policy.setsBackground = false;
  return policy;
}

FormPagePolicy FormPagePolicy::settings(
    std::function<FormButtonLook(const std::string&)> buttonLook) {
  constexpr double kSettingsHeaderFactor = 1.2;
  FormPagePolicy policy;
  policy.fields = form_page_policy_detail::answerRows();
  // None of these three types is in answerRows, so each one is added as a text input.
  for (const auto type : {FieldType::password, FieldType::email, FieldType::securityCode}) {
    policy.fields.emplace(type, textInputRow());
  }
  policy.headerFontFactor = kSettingsHeaderFactor;
  policy.headerAlignment = ui::TextAlignment::center;
  policy.bodyAlignment = ui::TextAlignment::center;
  policy.buttonLook = std::move(buttonLook);
  return policy;
}

FormPagePolicy FormPagePolicy::assessment() {
  FormPagePolicy policy;
  policy.fields = form_page_policy_detail::answerRows();
  policy.fields.emplace(FieldType::pharmacySelect, pharmacySelectRow());
  // An empty maker gives the hidden field no view, while its text prefill still goes to the host.
  policy.fields.emplace(FieldType::hidden, FieldRow{{}, PrefillKind::text});
  policy.prefillTarget = PrefillTarget::host;
  policy.setsTitle = false;
  policy.setsBackground = false;
  policy.stackInsets = StackInsets::scrollViewEdges;
  policy.requiredNote = RequiredNote::requiredNotHidden;
  policy.hasButtons = false;
  policy.buttonsTargetHost = false;
  return policy;
}

}  // namespace halvoran::forms
