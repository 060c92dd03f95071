/*
 * Edits a JSON fixture by path for decoder tests. edited parses the text once, and apply walks
 * each change's dotted path through object keys and array indexes with child, then sets or erases
 * the last key. errorPath turns the same dotted path into the decoder's bracketed form.
 */
#include "support/model/JsonEdit.h"

#include <boost/json.hpp>

#include "support/Layers.h"

namespace halvoran::testing_support {
namespace {

// An empty path gives one empty part, and "a..b" gives an empty middle part.
std::vector<std::string> split(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (true) {
    const auto dot = path.find('.', at);
    parts.emplace_back(path.substr(at, dot == std::string_view::npos ? path.npos : dot - at));
    if (dot == std::string_view::npos) return parts;
    at = dot + 1;
  }
}

boost::json::value* child(boost::json::value& parent, const std::string& part) {
  if (parent.is_array()) {
    // A non-numeric part under an array makes std::stoul throw.
    const auto index = std::stoul(part);
    return index < parent.as_array().size() ? &parent.as_array()[index] : nullptr;
  }
  if (parent.is_object()) return parent.as_object().if_contains(part);
  return nullptr;
}

void apply(boost::json::value& root, const JsonChange& change) {
  const auto parts = split(change.path);
  boost::json::value* node = &root;
  for (std::size_t i = 0; i + 1 < parts.size() && node != nullptr; ++i) {
    node = child(*node, parts[i]);
  }
  // Only a member of an object can be set or removed; a missing step or an array parent leaves the
  // document unchanged.
  if (node == nullptr || !node->is_object()) return;
  if (change.value) {
    node->as_object()[parts.back()] = boost::json::parse(*change.value);
  } else {
    node->as_object().erase(parts.back());
  }
}

}  // namespace

std::string errorPath(std::string_view editPath) {
  std::string out;
  for (const auto& part : split(editPath)) {
    // An all-digit part is an index: "data.0.id" builds "data", then "data[0]", then "data[0].id".
    const bool index = !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
    if (index) {
      out += "[" + part + "]";
    } else {
      out += (out.empty() ? "" : ".") + part;
    }
  }
  return out;
}

std::string edited(std::string_view json, const std::vector<JsonChange>& changes) {
  // Without changes the text comes back byte for byte; with any change it is reserialized.
  if (changes.empty()) return std::string(json);
  boost::json::value root = boost::json::parse(json);
  for (const auto& change : changes) apply(root, change);
  return boost::json::serialize(root);
}

}  // namespace halvoran::testing_support
