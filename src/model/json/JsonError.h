#pragma once

#include <string>
#include <string_view>

namespace halvoran::model::json {

// Why a JSON text could not be read into a value. `path` names where, from the root down
// ("author.id", "events[3].body"); it is empty for the root itself.
struct JsonError {
  enum class Kind {
    invalidJson,    // the text is not JSON at all
    notObject,      // a keyed value was asked of something that is not an object
    keyNotFound,    // a required key is absent
    valueNotFound,  // a required key is null
    typeMismatch,   // a value has the wrong type (or a number does not fit)
    nestedTooDeep,  // records nested deeper than any answer needs (a broken or hostile one)
  };

  Kind kind = Kind::invalidJson;
  std::string path;
  std::string detail;

  // The same error seen one level further out, under `key` of an object.
  JsonError under(std::string_view key) const;
  // The same error seen one level further out, at `index` of an array.
  JsonError at(std::size_t index) const;
  // A one-line description for logs: no values from the document, only where and why.
  std::string description() const;

  friend bool operator==(const JsonError&, const JsonError&) = default;
};

std::string_view kindName(JsonError::Kind kind);

}  // namespace halvoran::model::json
