/*
 * Maps a numeric status code back to its HTTPStatus case by searching a list of every case.
 */
#include "net/HTTPStatus.h"

#include <algorithm>
#include <array>

namespace halvoran::net {
namespace {

// The search can find only the cases listed here, so a new enumerator must be added to this list
// too.
constexpr std::array kAllStatuses{
    HTTPStatus::unknown,
    HTTPStatus::ok,
    HTTPStatus::created,
    HTTPStatus::noContent,
    HTTPStatus::moved,
    HTTPStatus::found,
    HTTPStatus::notModified,
    HTTPStatus::unauthorized,
    HTTPStatus::forbidden,
    HTTPStatus::notFound,
    HTTPStatus::serverError,
    HTTPStatus::badGateway,
    HTTPStatus::serviceUnavailable,
};

}  // namespace

// Does a linear search comparing each case's raw value. 404 gives notFound, 0 gives unknown, and
// 418 gives none.
std::optional<HTTPStatus> httpStatusFromRawValue(std::int64_t value) {
  const auto* it = std::find_if(kAllStatuses.begin(), kAllStatuses.end(),
                                [value](HTTPStatus s) { return rawValue(s) == value; });
  if (it == kAllStatuses.end()) return std::nullopt;
  return *it;
}

}  // namespace halvoran::net
