#pragma once

#include <string>
#include <string_view>

namespace halvoran::settings {

// What the security list shows for the patient's e-mail address: "Set Email" while the address is
// a placeholder on the reserved documentation domain (the test is case-sensitive, so the domain in
// capitals shows the address), otherwise the address itself.
std::string securityEmailText(std::string_view email);

}  // namespace halvoran::settings
