#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "forms/fields/ActionMessageDateFieldView.h"
#include "forms/fields/ActionMessageMultiSelectFieldView.h"
#include "forms/fields/ActionMessagePharmacySelectFieldView.h"
#include "forms/fields/ActionMessageRadioFieldView.h"
#include "forms/fields/ActionMessageSelectFieldView.h"
#include "forms/fields/ActionMessageSignatureFieldView.h"
#include "forms/fields/ActionMessageTextAreaFieldView.h"
#include "forms/fields/ActionMessageTextInputFieldView.h"
#include "forms/model/PharmacyOptionList.h"
#include "forms/pharmacy/PharmacySearchDelegates.h"
#include "model/ActionMessages.h"
#include "platform/ui/values/AttributedString.h"
#include "platform/ui/values/Color.h"
#include "uikit/buttons/FancyButton.h"

namespace halvoran::forms {

class FormModel;

// Who hears the reports of a page's field views, one receiver per kind of field. Held weakly; an
// empty entry leaves that kind of view without a delegate. A page's builder answers the six kinds
// that only report answers (`FormPageBuilder::answerDelegates()`); a host that opens screens for
// its fields (signature capture, pharmacy search) or treats a report its own way puts itself in
// that entry.
struct FormPageDelegates {
  std::weak_ptr<ActionMessageTextInputFieldViewDelegate> textInput;
  std::weak_ptr<ActionMessageTextAreaFieldViewDelegate> textArea;
  std::weak_ptr<ActionMessageSelectFieldViewDelegate> select;
  std::weak_ptr<ActionMessageDateFieldViewDelegate> date;
  std::weak_ptr<ActionMessageMultiSelectFieldViewDelegate> multiSelect;
  std::weak_ptr<ActionMessageRadioFieldViewDelegate> radio;
  std::weak_ptr<ActionMessageSignatureFieldViewDelegate> signature;
  std::weak_ptr<ActionMessagePharmacySelectFieldViewDelegate> pharmacy;
};

// What a field's prefill becomes when its page is first built: nothing, one text (the empty text
// takes the answer away), or a list whose texts are added one by one.
enum class PrefillKind { none, text, list };

// What a field view is made from.
struct FieldViewRequest {
  const model::ActionMessages::Form::Screen::Field& field;
  const FormPageDelegates& delegates;
  // The page's model; null on a page whose answers its host keeps.
  FormModel* model;
  // The pharmacies each pharmacy field of the form offers; null where the host keeps none (each
  // view then lists its field's own options).
  PharmacyOptionLists* pharmacyOptions = nullptr;
};
// Makes the view of one field, with its delegate set from the request.
using FieldViewMaker = std::function<ui::ViewPtr(const FieldViewRequest&)>;

// How one field type appears on a page: its view (none: the field gets no view) and where its
// prefill goes. A type without a row is skipped, view and prefill.
struct FieldRow {
  FieldViewMaker makeView;
  PrefillKind prefill = PrefillKind::none;
};

// The look of one page button, chosen by the button's action.
struct FormButtonLook {
  // None keeps the fill a new button has (the theme's `primary`).
  std::optional<ui::Color> background;
  uikit::FancyButton::Config config = uikit::FancyButton::Config::normal;
};

// Everything in which the pages of the form hosts differ; a value. Each host keeps one, made by
// one of the named functions here (other hosts add theirs beside them) and adjusted where the host
// needs it, and hands it to its `FormPageBuilder`.
struct FormPagePolicy {
  using FieldType = model::ActionMessagesFieldType;
  // Where prefills go on a page's first build: into the model's answers, or to the host's
  // `FormPrefillReceiver`.
  enum class PrefillTarget { model, host };
  // The stack inside the scroll view: 16 points in from the scroll view's safe area at the sides
  // and 25 below its top, or on the scroll view's four edges with its width.
  enum class StackInsets { safeArea, scrollViewEdges };
  // When the note on required fields shows: for any required field, or only for a required field
  // whose type is not "hidden".
  enum class RequiredNote { anyRequired, requiredNotHidden };

  std::map<FieldType, FieldRow> fields;
  PrefillTarget prefillTarget = PrefillTarget::model;
  // The form's header, upper-cased, as the navigation title.
  bool setsTitle = true;
  // The theme's `background` on the host's view.
  bool setsBackground = true;
  StackInsets stackInsets = StackInsets::safeArea;
  double headerFontFactor = 1;
  ui::TextAlignment headerAlignment = ui::TextAlignment::natural;
  ui::TextAlignment bodyAlignment = ui::TextAlignment::natural;
  RequiredNote requiredNote = RequiredNote::anyRequired;
  // The spacers around the buttons and the buttons themselves; without them the page ends with
  // its fields and the filler.
  bool hasButtons = true;
  std::function<FormButtonLook(const std::string& action)> buttonLook;
  // Whether a tap on a button reaches the host's `FormPageButtonTarget`.
  bool buttonsTargetHost = true;

  // The page of the form screen shown from the conversation: every field type that has a view,
  // the signature and pharmacy fields included, prefills into the model; opting out drawn in
  // `error`, every other button in `primary`; buttons tapped through the host.
  static FormPagePolicy reference();
  // The plain internal form screen: as the reference without the signature and pharmacy views,
  // every button left in the new button's `primary`, and no targets on the buttons.
  static FormPagePolicy internal();
  // The centred action-message modal: no title or background of its own (the card has them), the
  // header 1.2 times larger and centred, the body centred, text inputs for "password", "email"
  // and "code" too, no signature or pharmacy views, every button `primary`.
  static FormPagePolicy modal();
  // The security-settings form screen: as the internal screen, and "password", "email" and "code"
  // shown as text inputs too; the header 1.2 times larger, header and body centred; each button
  // drawn as `buttonLook` says and tapped through the host.
  static FormPagePolicy settings(std::function<FormButtonLook(const std::string&)> buttonLook);
  // A page of an assessment: no title, background or buttons (the pager has them), the stack on
  // the scroll view's edges, prefills to the host, no signature view (the pharmacy view is there),
  // and a "hidden" field without
  // a view whose prefill still counts; the note on required fields leaves "hidden" fields out.
  static FormPagePolicy assessment();

  // The rows the hosts share.
  static FieldRow dateRow();
  static FieldRow textInputRow();
  static FieldRow multiSelectRow();
  static FieldRow radioRow();
  static FieldRow textAreaRow();
  static FieldRow selectRow();
  static FieldRow signatureRow();
  // The pharmacy view over the field's shared list, reporting to the host; it reports a matching
  // prefill itself, so nothing is written for it.
  static FieldRow pharmacySelectRow();
  // The single-line types every host shows as text inputs: "decimal", "integer", "tel", "text"
  // and "zipcode".
  static constexpr FieldType kTextInputTypes[] = {FieldType::decimal, FieldType::integer,
                                                  FieldType::telephone, FieldType::text,
                                                  FieldType::zipcode};
};

}  // namespace halvoran::forms
