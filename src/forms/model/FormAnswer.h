#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace halvoran::forms {

// One answer of a form, kept under its field's name: a text (single-line, text area, select,
// radio, date and pharmacy fields) or a list of texts (the chosen options of a multi-select, in
// the order they were chosen). It turns into JSON only when a host submits the form.
class FormAnswer {
 public:
  FormAnswer(std::string text) : value_(std::move(text)) {}  // NOLINT(google-explicit-constructor)
  FormAnswer(const char* text)
      : value_(std::string(text)) {}          // NOLINT(google-explicit-constructor)
  FormAnswer(std::vector<std::string> texts)  // NOLINT(google-explicit-constructor)
      : value_(std::move(texts)) {}

  // The text, or null when the answer is a list.
  const std::string* text() const { return std::get_if<std::string>(&value_); }
  std::string* text() { return std::get_if<std::string>(&value_); }
  // The list, or null when the answer is a text.
  const std::vector<std::string>* texts() const {
    return std::get_if<std::vector<std::string>>(&value_);
  }
  std::vector<std::string>* texts() { return std::get_if<std::vector<std::string>>(&value_); }

  friend bool operator==(const FormAnswer&, const FormAnswer&) = default;

 private:
  std::variant<std::string, std::vector<std::string>> value_;
};

}  // namespace halvoran::forms
