/*
 * Walks the answers in the map's key order and inserts one member per name, so the object keeps
 * the names sorted that way.
 */
#include "forms/model/FormAnswersJson.h"

#include <boost/json.hpp>

namespace halvoran::forms {

boost::json::object answersJson(const FormModel::Answers& answers) {
  boost::json::object json;
  for (const auto& [name, answer] : answers) {
    if (const auto* text = answer.text()) {
      json[name] = *text;
    } else if (const auto* texts = answer.texts()) {
      json[name] = boost::json::array(texts->begin(), texts->end());
    }
  }
  return json;
}

}  // namespace halvoran::forms
