#pragma once

#include <any>
#include <map>
#include <string>

namespace halvoran::ui {

// A posted notification: its name, the object it is about (compared by address, may be null)
// and its user info.
struct Notification {
  std::string name;
  const void* object = nullptr;
  std::map<std::string, std::any> userInfo;

  // The user-info value under `key` when it holds a T; null otherwise.
  template <class T>
  const T* value(const std::string& key) const {
    const auto it = userInfo.find(key);
    return it == userInfo.end() ? nullptr : std::any_cast<T>(&it->second);
  }
};

}  // namespace halvoran::ui
