/*
 * Keeps a profile list's rows, serves the listed ones to a one-section table, and turns all of
 * them into the attributes sent when the profile is saved. parameters walks allInputs and puts
 * picture values into the image map and every other value into a JSON object. cell and
 * numberOfRowsInSection both recompute listedInputs, so their row indices agree.
 */
#include "settings/rows/FormInputCollection.h"

#include <boost/json.hpp>

#include "core/store/Cases.h"

namespace halvoran::settings {
namespace {

// Pictures never reach here: they are kept apart from the values.
boost::json::value json(const FieldValue& value) {
  // boost::json turns a string into a JSON string, a Boolean into a JSON bool and a selection into
  // a JSON array of strings.
  return std::visit(core::Overloaded{
                        [](const model::ProfileImagePtr&) -> boost::json::value { return nullptr; },
                        [](const auto& plain) { return boost::json::value_from(plain); },
                    },
                    value);
}

}  // namespace

void FormInputCollection::add(const std::vector<FormFieldInputPtr>& rows) {
  inputs.insert(inputs.end(), rows.begin(), rows.end());
}

std::vector<FormFieldInputPtr> FormInputCollection::allInputs() const {
  auto all = inputs;
  if (extraInputs) all.insert(all.end(), extraInputs->begin(), extraInputs->end());
  return all;
}

std::vector<FormFieldInputPtr> FormInputCollection::listedInputs() const {
  std::vector<FormFieldInputPtr> listed;
  for (const auto& input : inputs) {
    if (!std::holds_alternative<field_type::Image>(input->fieldType())) listed.push_back(input);
  }
  return listed;
}

core::ProfileAttributes FormInputCollection::parameters() const {
  boost::json::object fields;
  core::ProfileAttributes attributes;
  for (const auto& input : allInputs()) {
    auto value = input->value();
    // Divider rows and date rows without a date send nothing.
    if (!value) continue;
    const auto& name = input->name();
    // Each name lives in only one map. A picture removes a field of the same name, and a plain
    // value removes a picture of the same name. With two rows named "phone", the later row's value
    // is the one sent.
    if (const auto* picture = std::get_if<model::ProfileImagePtr>(&*value)) {
      fields.erase(name);
      attributes.images[name] = *picture;
    } else {
      attributes.images.erase(name);
      fields[name] = json(*value);
    }
  }
  // The object is moved into a shared const holder, so callers get the fields without a copy.
  attributes.fields = std::make_shared<const boost::json::object>(std::move(fields));
  return attributes;
}

std::shared_ptr<FormInputCell> FormInputCollection::cell(ui::IndexPath indexPath) const {
  auto cell = FormInputCell::make();
  const auto listed = listedInputs();
  // A row index past the listed rows gets a blank, freshly made cell instead of failing.
  if (indexPath.row >= listed.size()) return cell;
  const auto& input = *listed[indexPath.row];
  cell->setDisable(input.disabled());
  showFormInput(*cell, input, FormInputList::profile);
  return cell;
}

std::size_t FormInputCollection::numberOfRowsInSection(ui::TableView& tableView,
                                                       std::size_t section) {
  (void)tableView, (void)section;
  // The section is ignored because the table has only one section.
  return listedInputs().size();
}

std::shared_ptr<ui::TableViewCell> FormInputCollection::cellForRowAt(ui::TableView& tableView,
                                                                     ui::IndexPath indexPath) {
  (void)tableView;
  return cell(indexPath);
}

}  // namespace halvoran::settings
