/*
 * Turns path reports into a reachable flag and logs each change. The constructor starts the
 * monitor with a handler that writes the info line and then calls `report`. The destructor cancels
 * the monitor, so no report arrives after the handler is gone.
 */
#include "net/ReachabilityHandler.h"

#include "logging/Logger.h"

namespace halvoran::net {
namespace {

std::string optionalText(std::optional<bool> value) {
  if (!value) return "nil";
  // An unset value prints as "nil", and a set one is wrapped in "Optional(...)", as in the log
  // line shown in the header.
  return *value ? "Optional(true)" : "Optional(false)";
}

}  // namespace

std::optional<bool> reachableValue(PathStatus status) {
  switch (status) {
    case PathStatus::satisfied:
      return true;
    case PathStatus::unsatisfied:
      return false;
    case PathStatus::requiresConnection:
      return std::nullopt;
  }
  // Returned only for a value outside the three listed cases.
  return std::nullopt;
}

std::string reachabilityLogText(PathStatus status) {
  return "Network reachability changed to " + std::string(name(status)) +
         ". Setting reachable to " + optionalText(reachableValue(status));
}

ReachabilityHandler::ReachabilityHandler(std::shared_ptr<PathMonitor> monitor,
                                         platform::QueuePtr queue, Report report)
    : monitor_(std::move(monitor)) {
  monitor_->start(std::move(queue), [report = std::move(report)](PathStatus status) {
    logging::Logger::log([status] { return reachabilityLogText(status); }, logging::LogType::info,
                         logging::LogCategory::networking, "pathUpdateHandler");
    report(reachableValue(status));
  });
}

ReachabilityHandler::~ReachabilityHandler() {
  monitor_->cancel();
}

}  // namespace halvoran::net
