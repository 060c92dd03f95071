#include "net/CurlSession.h"

#include <curl/curl.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>

#include "model/json/JsonDocument.h"
#include "net/ServerTrust.h"
#include "net/TlsTrustCheck.h"
#include "net/URLError.h"
#include "platform/dispatch/LoopThread.h"

namespace halvoran::net {
namespace asio = boost::asio;

namespace {

struct EasyFree {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct ShareFree {
  void operator()(CURLSH* share) const { curl_share_cleanup(share); }
};
using EasyPtr = std::unique_ptr<CURL, EasyFree>;
using ListPtr = std::unique_ptr<curl_slist, ListFree>;

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string hostOf(CURL* easy) {
  char* url = nullptr;
  curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url);
  std::string host;
  if (url == nullptr) return host;
  CURLU* parsed = curl_url();
  char* part = nullptr;
  if (curl_url_set(parsed, CURLUPART_URL, url, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
    host = part;
    curl_free(part);
  }
  curl_url_cleanup(parsed);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  return host;
}

URLErrorCode urlErrorOf(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return URLErrorCode::timedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return URLErrorCode::cannotFindHost;
    case CURLE_COULDNT_CONNECT:
      return URLErrorCode::cannotConnectToHost;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return URLErrorCode::networkConnectionLost;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      return URLErrorCode::serverCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
      return URLErrorCode::secureConnectionFailed;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return URLErrorCode::unsupportedURL;
    case CURLE_URL_MALFORMAT:
      return URLErrorCode::badURL;
    case CURLE_TOO_MANY_REDIRECTS:
      return URLErrorCode::httpTooManyRedirects;
    case CURLE_WEIRD_SERVER_REPLY:
      return URLErrorCode::badServerResponse;
    case CURLE_ABORTED_BY_CALLBACK:
      return URLErrorCode::cancelled;
    case CURLE_FILESIZE_EXCEEDED:
      return URLErrorCode::dataLengthExceedsMaximum;
    default:
      return URLErrorCode::unknown;
  }
}

bool headerIsSafe(const std::string& text) {
  return text.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

// One request in flight, from its first handshake to its answer (a repaired pinned set sends it
// again once).
struct Transfer {
  URLRequest request;
  DataCompletion completion;
  EasyPtr easy;
  ListPtr headers;
  Bytes body;
  std::size_t maxBodySize = 0;
  bool bodyTooLong = false;
  std::shared_ptr<HandshakeNote> note;
  bool recovered = false;
  long sends = 0;       // requests that went out, redirects included
  bool resent = false;  // libcurl wanted to send it once more on a new connection
};

struct CurlSession::Impl : std::enable_shared_from_this<CurlSession::Impl> {
  struct Socket {
    explicit Socket(asio::io_context& io, curl_socket_t fd) : descriptor(io, fd) {}
    asio::posix::stream_descriptor descriptor;
    int wanted = 0;
    bool reading = false;
    bool writing = false;
    bool closed = false;
  };

  Impl(std::shared_ptr<TrustEvaluator> trust, std::string label, Limits limits)
      : evaluator(std::move(trust)), label(std::move(label)), limits(limits) {}

  void start() {
    initCurlOnce();
    multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Impl::onSocket);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Impl::onTimer);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    curl_multi_setopt(multi, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
    share.reset(curl_share_init());
    curl_share_setopt(share.get(), CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    // The loop keeps its session alive, so a session whose last owner lets go of it inside one of
    // its own completions ends on its own thread instead of joining itself.
    thread = std::thread([self = shared_from_this()] { self->io.run(); });
  }

  void shutdown() {
    asio::post(io, [this] {
      for (auto& [easy, transfer] : transfers) curl_multi_remove_handle(multi, easy);
      transfers.clear();
      curl_multi_cleanup(multi);
      multi = nullptr;
      for (auto& [fd, socket] : sockets) close(*socket);
      sockets.clear();
      timer.cancel();
      guard.reset();
    });
    platform::joinLoopThread(thread);
  }

  void add(std::shared_ptr<Transfer> transfer) {
    if (multi == nullptr) return;
    if (!configure(*transfer)) {
      // Without its trust check a request could reach any server: it is not sent at all.
      transfer->easy.reset();
      transfer->completion(makeURLError(URLErrorCode::secureConnectionFailed));
      return;
    }
    CURL* easy = transfer->easy.get();
    transfers.emplace(easy, std::move(transfer));
    curl_multi_add_handle(multi, easy);
  }

  bool configure(Transfer& t) {
    t.easy.reset(curl_easy_init());
    t.body.clear();
    t.sends = 0;
    t.resent = false;
    t.maxBodySize = limits.maxBodySize;
    t.bodyTooLong = false;
    t.note = std::make_shared<HandshakeNote>();
    CURL* e = t.easy.get();
    const auto& r = t.request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SHARE, share.get());
    curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");  // cookies in memory only
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_2TLS);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects);
    const char* protocols = limits.httpsOnly ? "https" : "http,https";
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodySize));
    configureTimeout(e, r.timeoutInterval.count());
    configureMethod(t);
    configureHeaders(t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // A resumed TLS session skips the chain check: every connection is judged afresh, under the
    // trust settings of its own moment.
    curl_easy_setopt(e, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    // libcurl sends a request again by itself when a reused connection dies under it; the caller's
    // own attempts are the only ones, so that second send is stopped before it starts.
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &Impl::onRequestStart);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, &t);
    return hookTrustCheck(e);
  }

  // The trust evaluator judges every handshake through libcurl's TLS-context hook, which only the
  // OpenSSL flavour of libcurl has; false when the hook could not be set.
  bool hookTrustCheck(CURL* e) {
    if (!evaluator) return true;
    if (limits.withoutTlsHook) return false;
    // The evaluator trusts its own anchors (and reads the system's roots itself, once, where it
    // needs them): the system's bundle is not parsed again for every connection.
    curl_easy_setopt(e, CURLOPT_CAINFO, static_cast<const char*>(nullptr));
    curl_easy_setopt(e, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    return curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &Impl::onSslContext) == CURLE_OK &&
           curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, this) == CURLE_OK;
  }

  // Called before each request goes out on its connection: the first, one after each redirect
  // followed, and libcurl's own repetitions, which are refused.
  static int onRequestStart(void* user, char*, char*, int, int) {
    auto* t = static_cast<Transfer*>(user);
    long redirects = 0;
    curl_easy_getinfo(t->easy.get(), CURLINFO_REDIRECT_COUNT, &redirects);
    if (t->sends > redirects) {
      t->resent = true;
      return CURL_PREREQFUNC_ABORT;
    }
    ++t->sends;
    return CURL_PREREQFUNC_OK;
  }

  // The request's timeout bounds the connection and every stretch without a byte received.
  static void configureTimeout(CURL* e, double seconds) {
    const long whole = std::max(1L, static_cast<long>(std::ceil(seconds)));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(seconds * 1000.0));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, whole);
  }

  static void configureMethod(Transfer& t) {
    CURL* e = t.easy.get();
    const auto& r = t.request;
    if (r.httpMethod == "GET" && !r.httpBody) {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
      return;
    }
    if (r.httpMethod == "HEAD") {
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
      return;
    }
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.httpMethod.c_str());
    if (r.httpBody || r.httpMethod == "POST" || r.httpMethod == "PUT" || r.httpMethod == "PATCH") {
      static const char empty = 0;
      const auto* bytes = r.httpBody ? r.httpBody->data() : nullptr;
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(r.httpBody ? r.httpBody->size() : 0));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, bytes ? static_cast<const void*>(bytes) : &empty);
    }
  }

  static void configureHeaders(Transfer& t) {
    curl_slist* list = curl_slist_append(nullptr, "Expect:");
    for (const auto& [name, value] : t.request.headerFields) {
      if (!headerIsSafe(name) || !headerIsSafe(value)) continue;  // would split the header block
      // "Name;" sends a header with an empty value, "Name:" would remove it.
      const auto line = value.empty() ? name + ";" : name + ": " + value;
      list = curl_slist_append(list, line.c_str());
    }
    t.headers.reset(list);
    curl_easy_setopt(t.easy.get(), CURLOPT_HTTPHEADER, list);
  }

  // Doubles the room, but past half the bound straight to the bound: growing never holds the old
  // and the new buffer together above one and a half times the bound.
  static void reserveFor(Bytes& body, std::size_t needed, std::size_t bound) {
    if (needed <= body.capacity()) return;
    std::size_t room = std::max(needed, 2 * body.capacity());
    if (room > bound / 2) room = std::max(needed, bound);
    body.reserve(room);
  }

  static size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    // Bytes arrive here decoded: an answer without a declared length, or a compressed one, is
    // bounded as it arrives.
    if (size * count > t->maxBodySize - t->body.size()) {
      t->bodyTooLong = true;
      return 0;
    }
    reserveFor(t->body, t->body.size() + size * count, t->maxBodySize);
    t->body.insert(t->body.end(), data, data + size * count);
    return size * count;
  }

  static CURLcode onSslContext(CURL* easy, void* sslContext, void* user) {
    auto* self = static_cast<Impl*>(user);
    Transfer* t = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
    installTrustCheck(static_cast<SSL_CTX*>(sslContext), self->evaluator, self->systemRoots,
                      t->note, hostOf(easy));
    return CURLE_OK;
  }

  static int onSocket(CURL*, curl_socket_t fd, int what, void* user, void*) {
    auto* self = static_cast<Impl*>(user);
    if (what == CURL_POLL_REMOVE) {
      if (auto found = self->sockets.find(fd); found != self->sockets.end()) {
        close(*found->second);
        self->sockets.erase(found);
      }
      return 0;
    }
    auto& socket = self->sockets[fd];
    if (!socket) socket = std::make_shared<Socket>(self->io, fd);
    socket->wanted = what;
    self->arm(fd, socket);
    return 0;
  }

  static void close(Socket& socket) {
    socket.closed = true;
    boost::system::error_code ignored;
    socket.descriptor.cancel(ignored);
    socket.descriptor.release();  // curl closes the descriptor itself
  }

  void arm(curl_socket_t fd, const std::shared_ptr<Socket>& socket) {
    if ((socket->wanted & CURL_POLL_IN) != 0 && !socket->reading) {
      socket->reading = true;
      socket->descriptor.async_wait(asio::posix::stream_descriptor::wait_read,
                                    [this, fd, socket](const boost::system::error_code& ec) {
                                      socket->reading = false;
                                      ready(fd, socket, ec, CURL_CSELECT_IN);
                                    });
    }
    if ((socket->wanted & CURL_POLL_OUT) != 0 && !socket->writing) {
      socket->writing = true;
      socket->descriptor.async_wait(asio::posix::stream_descriptor::wait_write,
                                    [this, fd, socket](const boost::system::error_code& ec) {
                                      socket->writing = false;
                                      ready(fd, socket, ec, CURL_CSELECT_OUT);
                                    });
    }
  }

  void ready(curl_socket_t fd, const std::shared_ptr<Socket>& socket,
             const boost::system::error_code& ec, int event) {
    if (socket->closed || multi == nullptr) return;
    act(fd, ec ? CURL_CSELECT_ERR : event);
    if (!socket->closed) arm(fd, socket);
  }

  static int onTimer(CURLM*, long timeoutMs, void* user) {
    auto* self = static_cast<Impl*>(user);
    self->timer.cancel();
    if (timeoutMs < 0) return 0;
    self->timer.expires_after(std::chrono::milliseconds(timeoutMs));
    self->timer.async_wait([self](const boost::system::error_code& ec) {
      if (!ec && self->multi != nullptr) self->act(CURL_SOCKET_TIMEOUT, 0);
    });
    return 0;
  }

  void act(curl_socket_t fd, int events) {
    int running = 0;
    curl_multi_socket_action(multi, fd, events, &running);
    collect();
  }

  void collect() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      const CURLcode code = message->data.result;
      auto found = transfers.find(easy);
      if (found == transfers.end()) continue;
      auto transfer = std::move(found->second);
      transfers.erase(found);
      curl_multi_remove_handle(multi, easy);
      finish(std::move(transfer), code);
    }
  }

  void finish(std::shared_ptr<Transfer> t, CURLcode code) {
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(t->easy.get(), CURLINFO_RESPONSE_CODE, &status);
      t->easy.reset();
      t->completion(DataAnswer{std::move(t->body), URLResponse{status}});
      return;
    }
    t->easy.reset();
    const auto note = t->note;
    if (note->recoveryWanted && !t->recovered) {
      recover(std::move(t), *note);
      return;
    }
    if (t->bodyTooLong) {
      t->completion(makeURLError(URLErrorCode::dataLengthExceedsMaximum));
      return;
    }
    if (t->resent) {
      t->completion(makeURLError(URLErrorCode::networkConnectionLost));
      return;
    }
    t->completion(makeURLError(note->refused ? URLErrorCode::cancelled : urlErrorOf(code)));
  }

  // The pinned set is repaired off this thread; the request is sent again when it helped.
  void recover(std::shared_ptr<Transfer> t, HandshakeNote& note) {
    evaluator->recover(std::move(note.trust), std::move(note.host),
                       [weak = weak_from_this(), t](bool valid) {
                         const auto self = weak.lock();
                         if (!self) return;
                         asio::post(self->io, [raw = self.get(), t, valid] {
                           if (!valid) {
                             t->completion(makeURLError(URLErrorCode::cancelled));
                             return;
                           }
                           t->recovered = true;
                           raw->add(t);
                         });
                       });
  }

  std::shared_ptr<TrustEvaluator> evaluator;
  // For servers that pinning leaves to the system (pinning off in a staging host).
  const std::shared_ptr<const SystemRoots> systemRoots = std::make_shared<const SystemRoots>();
  std::string label;
  Limits limits;
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
  asio::steady_timer timer{io};
  CURLM* multi = nullptr;
  std::unique_ptr<CURLSH, ShareFree> share;
  std::map<curl_socket_t, std::shared_ptr<Socket>> sockets;
  std::map<CURL*, std::shared_ptr<Transfer>> transfers;
  std::thread thread;
};

CurlSessionLimits httpsJsonLimits() {
  CurlSessionLimits limits;
  limits.httpsOnly = true;
  limits.maxBodySize = model::json::JsonDocument::kMaxTextSize;
  return limits;
}

CurlSession::CurlSession(std::shared_ptr<TrustEvaluator> trust, std::string label, Limits limits)
    : impl_(std::make_shared<Impl>(std::move(trust), std::move(label), limits)) {
  impl_->start();
}

CurlSession::~CurlSession() {
  impl_->shutdown();
}

void CurlSession::data(const URLRequest& request, DataCompletion completion) {
  auto transfer = std::make_shared<Transfer>();
  transfer->request = request;
  transfer->completion = std::move(completion);
  asio::post(impl_->io, [impl = impl_.get(), transfer] { impl->add(transfer); });
}

}  // namespace halvoran::net
