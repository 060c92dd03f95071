#include "shell/header/UserHeaderScreenMakers.h"

namespace halvoran::shell {

// Each screen adds its maker here as it joins the library; until then the header opens nothing.
UserHeaderScreenMakers UserHeaderScreenMakers::defaults() {
  return UserHeaderScreenMakers{};
}

}  // namespace halvoran::shell
