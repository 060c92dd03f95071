#pragma once

#include <string>

namespace boost::json {
class object;
class value;
}  // namespace boost::json

namespace halvoran::net {

// Compact JSON of `value` with fractions written by `model::decimalText` (100000.0, not 1e+05);
// texts, integers, flags and null as Boost.JSON writes them. The value holds no infinity or NaN.
std::string jsonText(const boost::json::value& value);
std::string jsonText(const boost::json::object& members);

}  // namespace halvoran::net
