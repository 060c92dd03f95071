/*
 * Downloads a document and hands its bytes over on the main queue. downloadDocument sends a GET
 * with the document timeout through the process-wide document session. It resolves the PDF cache
 * and the main queue on the calling thread. When the transfer finishes, the result moves behind a
 * shared pointer into a main-queue task that runs land. land logs a failure and turns a failure or
 * an empty body into null; otherwise it stores the bytes in the cache under the URL and returns
 * them.
 */
#include "records/documents/DocumentDownload.h"

#include <memory>
#include <utility>
#include <variant>

#include "core/di/DI.h"
#include "logging/Logger.h"
#include "net/NetworkURLSession.h"
#include "platform/dispatch/Runtime.h"
#include "records/documents/DocumentSession.h"

namespace halvoran::records {
namespace document_download_detail {

void logFailure(const net::NSError& error) {
  logging::Logger::log(
      [&] {
        return "downloadDocument failed: " + error.localizedDescription() + " (" +
               std::to_string(error.code) + ")";
      },
      logging::LogType::error, logging::LogCategory::networking, "downloadDocument");
}

// What a finished transfer leaves in the cache and hands over.
core::DataCache::Document land(net::DataResult& result,
                               const std::shared_ptr<core::DataCache>& cache,
                               const std::string& url) {
  // A failed transfer leaves the cache untouched, so an earlier entry for the same URL survives.
  if (const auto* error = std::get_if<net::NSError>(&result)) {
    logFailure(*error);
    return nullptr;
  }
  auto& body = std::get<net::DataAnswer>(result).body;
  // An empty body is nothing to show, whatever the status, and is not cached.
  if (body.empty()) return nullptr;
  // The body is moved into one immutable shared buffer that the cache entry and the caller then
  // share.
  auto document = std::make_shared<const net::Bytes>(std::move(body));
  // With no cache registered, the bytes are still handed over, just not stored.
  if (cache) cache->setDocument(document, url);
  return document;
}

}  // namespace document_download_detail

void downloadDocument(const core::DI& container, const std::string& url,
                      DocumentCompletion completion) {
  net::URLRequest request;
  request.url = url;
  request.timeoutInterval = kDocumentTimeout;
  // This may be null, and land accepts that.
  auto cache = container.resolve(core::DI::Name::pdfCache);
  auto main = platform::Runtime::shared()->mainQueue();
  documentSession()->data(request, [cache = std::move(cache), main = std::move(main), url,
                                    completion = std::move(completion)](net::DataResult result) {
    // The bytes travel once, behind a shared pointer, to the main queue.
    auto landed = std::make_shared<net::DataResult>(std::move(result));
    main->async([cache, url, completion, landed] {
      auto document = document_download_detail::land(*landed, cache, url);
      // A null completion is allowed, and the cache write above still happens.
      if (completion) completion(std::move(document));
    });
  });
}

}  // namespace halvoran::records
