/*
 * Builds and holds the session that documents download through. makeDocumentSession limits a
 * CurlSession to https and to bodies of kMaxDocumentSize, with an optional trust evaluator.
 * documentSession returns the installed session, making the real one through that factory on first
 * use. installDocumentSession swaps in another.
 */
#include "records/documents/DocumentSession.h"

#include <utility>

#include "net/CurlSession.h"
#include "platform/foundation/InstalledObject.h"

namespace halvoran::records {
namespace document_session_detail {

platform::InstalledObject<net::NetworkURLSession>& installed() {
  // A function-local static, so it is constructed on the first call.
  static platform::InstalledObject<net::NetworkURLSession> session;
  return session;
}

}  // namespace document_session_detail

std::shared_ptr<net::CurlSession> makeDocumentSession(std::shared_ptr<net::TrustEvaluator> trust) {
  net::CurlSession::Limits limits;
  limits.httpsOnly = true;
  limits.maxBodySize = kMaxDocumentSize;
  return std::make_shared<net::CurlSession>(std::move(trust), "com.halvoran.documents", limits);
}

std::shared_ptr<net::NetworkURLSession> documentSession() {
  return document_session_detail::installed().get([] { return makeDocumentSession(); });
}

std::shared_ptr<net::NetworkURLSession> installDocumentSession(
    std::shared_ptr<net::NetworkURLSession> session) {
  return document_session_detail::installed().install(std::move(session));
}

}  // namespace halvoran::records
