/*
 * Writes a JSON parameter value as text for query strings. `described` switches on the value's
 * kind. Arrays and objects recurse through `list` and `map` with `nested` set, so only a top-level
 * string appears bare. Every string inside a container is quoted and escaped.
 */
#include "net/ParameterText.h"

#include <boost/json/value.hpp>

#include "model/helpers/DecimalText.h"

namespace halvoran::net {
namespace {

// Escapes only the quote, backslash, newline, carriage return and tab; other bytes are copied as
// they are. For example, a"b becomes "a\"b".
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out.push_back(c);
    }
  }
  return out + "\"";
}

std::string described(const boost::json::value& value, bool nested);

std::string list(const boost::json::array& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    out += described(items[i], true);
  }
  return out + "]";
}

std::string map(const boost::json::object& members) {
  // An empty map is written "[:]", while an empty list is written "[]".
  if (members.empty()) return "[:]";
  std::string out = "[";
  bool first = true;
  for (const auto& member : members) {
    if (!first) out += ", ";
    first = false;
    out += quoted(member.key()) + ": " + described(member.value(), true);
  }
  return out + "]";
}

std::string described(const boost::json::value& value, bool nested) {
  switch (value.kind()) {
    case boost::json::kind::string:
      // At the top level, "v" gives v. Inside a map, {"k":"v"} gives ["k": "v"].
      return nested ? quoted(value.get_string()) : std::string(value.get_string());
    case boost::json::kind::int64:
      return std::to_string(value.get_int64());
    case boost::json::kind::uint64:
      return std::to_string(value.get_uint64());
    case boost::json::kind::double_:
      return model::decimalText(value.get_double());
    case boost::json::kind::bool_:
      return value.get_bool() ? "true" : "false";
    case boost::json::kind::null:
      return "<null>";
    case boost::json::kind::array:
      return list(value.get_array());
    case boost::json::kind::object:
      return map(value.get_object());
  }
  // Gives an empty text for any kind the switch does not return from.
  return {};
}

}  // namespace

std::string parameterText(const boost::json::value& value) {
  return described(value, false);
}

}  // namespace halvoran::net
