#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>

namespace halvoran::forms {

// The query of a pharmacy search: the texts the patient entered by field name ("name", "city",
// "state", "zipcode") and the Boolean flag of the chosen specialty ("open_24hr" or "mail_order").
// The values outlive a visit to the results, so a second search sends them again.
class PharmacySearchParameters {
 public:
  // An absent value removes the key; an empty one removes a present key and stores "" under an
  // absent one; any other value is stored as a text.
  void updateParameter(const std::string& name, const std::optional<std::string>& value);
  // "all" clears both flags, "open_24hr" and "mail_order" set their own and clear the other;
  // any other value changes nothing.
  void updateSpecialty(const std::string& value);

  const boost::json::object& values() const { return values_; }

 private:
  boost::json::object values_;
};

}  // namespace halvoran::forms
