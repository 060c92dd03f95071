#pragma once

#include <string>

namespace boost::json {
class value;
}

namespace halvoran::net {

// A parameter value's default textual description: a text unchanged, an integer in decimal, a
// flag as true or false, a fraction as `model::decimalText` writes it ("1.5", "100000.0"), null as
// "<null>", a list as "[1, 2]" and a map as "["key": 1]" (texts inside them quoted and escaped).
std::string parameterText(const boost::json::value& value);

}  // namespace halvoran::net
