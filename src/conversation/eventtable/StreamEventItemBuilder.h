#pragma once

#include <memory>
#include <vector>

#include "model/StreamEvent.h"

namespace halvoran::conversation {

// Turns a conversation's events, newest first, into the rows of its table, newest first.
class StreamEventItemBuilder {
 public:
  using EventList = std::vector<std::shared_ptr<const model::StreamEvent>>;

  virtual ~StreamEventItemBuilder() = default;
  virtual std::vector<model::StreamEventItem> build(const EventList& events) const = 0;
};

// Each event becomes a row, and every day's events are followed by the separator of that day
// (dated by the oldest event of the day), so the table, drawn bottom up, heads each day with its
// date. A message continues the one below it when both are messages of the same author at most
// `threshold` seconds apart; the day boundary does not break a run. Days are those of the device's
// zone.
class ConcreteItemBuilder final : public StreamEventItemBuilder {
 public:
  static constexpr double kThreshold = 300;

  explicit ConcreteItemBuilder(double threshold = kThreshold) : threshold(threshold) {}

  std::vector<model::StreamEventItem> build(const EventList& events) const override;
  // Whether `current` continues `older` (none for the oldest event).
  bool continues(const model::StreamEvent* older, const model::StreamEvent& current) const;

  const double threshold;
};

}  // namespace halvoran::conversation
