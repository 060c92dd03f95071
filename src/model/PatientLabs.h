/*
 * Declares the decoded shape of the lab lists: PatientLabs holds an optional page of orders and
 * one of results, each PatientLab page holds its Data entries and an optional Links, and every
 * type decodes itself through its own fromJson.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/json/Decoded.h"
#include "model/json/JsonValue.h"

namespace halvoran::model {

// One paged list of lab orders or results.
struct PatientLab {
  struct Links {
    std::optional<std::int64_t> next;
    static json::Decoded<Links> fromJson(const json::JsonValue& value);
  };

  // One lab entry; the dates are kept as their UTC short day ("3/7/2024").
  struct Data {
    std::string id;
    std::string labOrganization;
    std::vector<std::string> labTypes;
    std::string orderedAt;
    std::optional<std::string> resultsIssuedAt;
    std::string orderedBy;
    std::optional<std::string> requisitionPdfUrl;
    std::optional<std::string> resultsPdfUrl;
    // Data::fromJson never reads this field, so decoded entries leave it absent.
    std::optional<std::string> emptyStateText;

    static json::Decoded<Data> fromJson(const json::JsonValue& value);
    // Entries compare by id alone, so two decodes of the same entry with changed fields still
    // count as equal.
    friend bool operator==(const Data& a, const Data& b) { return a.id == b.id; }
  };

  std::vector<Data> data;
  std::optional<Links> links;

  static json::Decoded<PatientLab> fromJson(const json::JsonValue& value);
};

struct PatientLabs {
  std::optional<PatientLab> labOrders;
  std::optional<PatientLab> labResults;

  static json::Decoded<PatientLabs> fromJson(const json::JsonValue& value);
};

}  // namespace halvoran::model
