/*
 * Decodes the lab payload from the outside in: PatientLabs reads two optional PatientLab pages,
 * each page reads its Data entries and optional Links, and every level reads its keys through an
 * ObjectReader whose finish call gives the decoded value.
 */
#include "model/PatientLabs.h"

#include "model/RecordDecoding.h"

namespace halvoran::model {

using namespace records;

Decoded<PatientLab::Links> PatientLab::Links::fromJson(const JsonValue& value) {
  Links l;
  ObjectReader in(value);
  in.optional("next", l.next);
  return in.finish(std::move(l));
}

Decoded<PatientLab::Data> PatientLab::Data::fromJson(const JsonValue& value) {
  Data d;
  ObjectReader in(value);
  in.required("id", d.id)
      .required("lab_organization", d.labOrganization)
      .required("lab_types", d.labTypes);
  // An "ordered_at" text that does not parse becomes an empty text instead of failing the entry.
  requiredShortDay(in, "ordered_at", d.orderedAt);
  std::optional<Date> issued;
  // The issue date is read as an optional moment first, so a missing, null or unparsable value
  // reaches shortDateString as absent.
  optionalMoment(in, "results_issued_at", issued);
  d.resultsIssuedAt = DateHelper::shortDateString(issued);
  in.required("ordered_by", d.orderedBy)
      .optional("requisition_pdf_url", d.requisitionPdfUrl)
      .optional("results_pdf_url", d.resultsPdfUrl);
  return in.finish(std::move(d));
}

Decoded<PatientLab> PatientLab::fromJson(const JsonValue& value) {
  PatientLab l;
  ObjectReader in(value);
  in.required("data", l.data).optional("links", l.links);
  return in.finish(std::move(l));
}

Decoded<PatientLabs> PatientLabs::fromJson(const JsonValue& value) {
  PatientLabs l;
  ObjectReader in(value);
  in.optional("lab_orders", l.labOrders).optional("lab_results", l.labResults);
  return in.finish(std::move(l));
}

}  // namespace halvoran::model
