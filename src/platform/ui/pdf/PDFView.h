#pragma once

#include <memory>

#include "platform/ui/pdf/PDFDocument.h"
#include "platform/ui/view/View.h"

namespace halvoran::ui {

// Shows a PDF document. The pages are not drawn here; the view keeps what it shows and how.
class PDFView : public View {
 public:
  const std::shared_ptr<const PDFDocument>& document() const { return document_; }
  void setDocument(std::shared_ptr<const PDFDocument> document) { document_ = std::move(document); }
  // Whether the pages are scaled to fit the view.
  bool autoScales() const { return autoScales_; }
  void setAutoScales(bool autoScales) { autoScales_ = autoScales; }

 private:
  std::shared_ptr<const PDFDocument> document_;
  bool autoScales_ = false;
};

}  // namespace halvoran::ui
