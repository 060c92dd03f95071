#pragma once

#include "forms/model/FormModel.h"

namespace boost::json {
class object;
}

namespace halvoran::forms {

// The answers as a JSON object: a text as a string, a list as an array of strings.
boost::json::object answersJson(const FormModel::Answers& answers);

}  // namespace halvoran::forms
