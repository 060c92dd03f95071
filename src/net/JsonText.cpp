/*
 * Writes Boost.JSON values as compact text by walking arrays and objects itself. That way every
 * double at any depth goes through decimalText, while other scalars and object keys are serialised
 * by Boost.JSON.
 */
#include "net/JsonText.h"

#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include "model/helpers/DecimalText.h"

namespace halvoran::net {
namespace {

void write(const boost::json::value& value, std::string& out);

void writeArray(const boost::json::array& items, std::string& out) {
  out.push_back('[');
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out.push_back(',');
    write(items[i], out);
  }
  out.push_back(']');
}

void writeObject(const boost::json::object& members, std::string& out) {
  out.push_back('{');
  bool first = true;
  // Members come out in the object's own order, with no sorting.
  for (const auto& member : members) {
    if (!first) out.push_back(',');
    first = false;
    // Serialising the key alone gives it its quotation marks and JSON escapes.
    out += boost::json::serialize(member.key());
    out.push_back(':');
    write(member.value(), out);
  }
  out.push_back('}');
}

void write(const boost::json::value& value, std::string& out) {
  switch (value.kind()) {
    case boost::json::kind::array:
      return writeArray(value.get_array(), out);
    case boost::json::kind::object:
      return writeObject(value.get_object(), out);
    case boost::json::kind::double_:
      out += model::decimalText(value.get_double());
      return;
    // Strings, signed and unsigned integers, booleans and null.
    default:
      out += boost::json::serialize(value);
  }
}

}  // namespace

std::string jsonText(const boost::json::value& value) {
  std::string out;
  write(value, out);
  return out;
}

std::string jsonText(const boost::json::object& members) {
  std::string out;
  writeObject(members, out);
  return out;
}

}  // namespace halvoran::net
