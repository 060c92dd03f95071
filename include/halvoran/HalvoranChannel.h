#pragma once

#include <string>

namespace halvoran {

// One conversation channel of the signed-in patient, as the host lists them. `id` is what the host
// hands back to open the channel.
// Only the library makes channels.
class HalvoranChannel {
 public:
  std::string name;
  std::string id;

 private:
  friend class Halvoran;
  friend class Facade;  // the library's own side of Halvoran
  HalvoranChannel(std::string name, std::string id) : name(std::move(name)), id(std::move(id)) {}
};

}  // namespace halvoran
