#pragma once

#include <string>

namespace halvoran::model {

// A fraction as the service and the debug texts write it: the shortest digits that read back as
// the same number, plain between 1e-4 and 2^53 with ".0" on whole numbers ("12.0", "100000.0",
// "0.0001"), exponent form outside ("1e-05", "1e+16"), and "inf", "-inf" or "nan".
std::string decimalText(double value);

}  // namespace halvoran::model
