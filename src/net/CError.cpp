/*
 * Turns a platform error into a CError: a status only for errors from the API gateway domain, and
 * the message and field errors from the error's JSON body.
 */
#include "net/CError.h"

#include "net/NetTexts.h"

namespace halvoran::net {
namespace {

HTTPStatus statusOf(const NSError& error) {
  if (error.domain != kApiGatewayDomain) return HTTPStatus::unknown;
  // A code with no matching HTTPStatus gives unknown.
  return httpStatusFromRawValue(error.code).value_or(HTTPStatus::unknown);
}

}  // namespace

CError CError::make(std::string title, const std::optional<NSError>& error) {
  if (!error) {
    return CError{std::move(title), HTTPStatus::unknown, net_texts::pleaseTryAgainLater(),
                  std::nullopt};
  }
  return CError{std::move(title), statusOf(*error), apiErrorMessage(*error),
                apiFieldErrors(*error)};
}

std::string CError::debugDescription() const {
  return "CError: " + title + " | message: " + message;
}

}  // namespace halvoran::net
