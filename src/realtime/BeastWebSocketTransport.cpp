/*
 * Implements a TLS WebSocket client on Boost.Beast whose sockets all run on one io_context thread
 * owned by the transport's `Impl`. `open` builds a `BeastSocket` and posts its start, which parses
 * the wss URL, resolves, connects and runs the TLS handshake, then the WebSocket upgrade. A read
 * loop and a one-at-a-time write queue then run until close or failure. Every event and completion
 * is delivered through the delegate queue, not called on the io thread. The destructor aborts live
 * sockets on the io thread, releases the work guard and joins the thread.
 */
#include "realtime/BeastWebSocketTransport.h"

#include <openssl/ssl.h>

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <boost/url/parse.hpp>
#include <deque>
#include <thread>
#include <vector>

#include "net/ServerTrust.h"
#include "net/TlsTrustCheck.h"
#include "platform/dispatch/LoopThread.h"

namespace halvoran::realtime {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// Codes outside the listed ranges are replaced by 1000. For example, 1005 gives 1000 and 4001
// stays 4001.
int wireCloseCode(int code) {
  const bool sendable = (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) ||
                        (code >= 3000 && code <= 4999);
  return sendable ? code : 1000;
}

namespace {

// Where a "wss" URL leads: the host to resolve and verify, its port, the Host header and the
// resource (path and query) of the opening request.
struct Target {
  std::string host;
  std::string port;
  std::string hostHeader;
  std::string resource;
};

std::optional<Target> targetOf(const std::string& url) {
  const auto parsed = boost::urls::parse_uri(url);
  if (!parsed || parsed->scheme() != "wss" || parsed->host_address().empty()) {
    return std::nullopt;
  }
  Target target;
  target.host = parsed->host_address();
  target.port = parsed->has_port() ? std::string(parsed->port()) : "443";
  target.hostHeader = std::string(parsed->encoded_host_and_port());
  target.resource = parsed->encoded_path().empty() ? "/" : std::string(parsed->encoded_path());
  if (parsed->has_query()) target.resource += "?" + std::string(parsed->encoded_query());
  return target;
}

// True for a literal IPv4 or IPv6 address, which `connect` sends without a TLS server name.
bool isAddress(const std::string& host) {
  boost::system::error_code error;
  asio::ip::make_address(host, error);
  return !error;
}

using Stream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// One write of the queue: a text frame, a ping or the closing frame.
struct Outgoing {
  enum class Kind { text, ping, close } kind;
  std::string text;
  // Called on the delegate queue with an error text, or with nullopt on success; it may be empty.
  SendCompletion done;
  // Set only for the closing frame.
  std::optional<int> code;
};

}  // namespace

class BeastSocket;

struct BeastWebSocketTransport::Impl : std::enable_shared_from_this<Impl> {
  Impl(std::shared_ptr<net::TrustEvaluator> trust, platform::QueuePtr delegate, Limits limits)
      : evaluator(std::move(trust)), delegateQueue(std::move(delegate)), limits(limits) {}

  // Needs the `Impl` to be owned by a shared_ptr already, since `shared_from_this` requires it;
  // the constructor calls it right after `make_shared`.
  void start() {
    // The loop keeps the transport alive, so one whose last owner lets go of it on this thread
    // ends here instead of joining itself.
    thread = std::thread([self = shared_from_this()] { self->io.run(); });
  }

  // Runs `work` on the transport's thread; nothing once the transport has ended.
  void post(std::function<void()> work) {
    if (!stopped.load()) asio::post(io, std::move(work));
  }

  void shutdown();

  // May be null; sockets then use the system verify paths and a host name check instead of the
  // installed trust check.
  const std::shared_ptr<net::TrustEvaluator> evaluator;
  // For servers that pinning leaves to the system (pinning off in a staging host).
  const std::shared_ptr<const net::SystemRoots> systemRoots =
      std::make_shared<const net::SystemRoots>();
  const platform::QueuePtr delegateQueue;
  const Limits limits;
  // Set once by `shutdown` and read by `post` from any thread.
  std::atomic<bool> stopped{false};
  asio::io_context io;
  // Keeps `io.run` from returning while no work is pending; `shutdown` resets it so the thread can
  // end.
  asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
  std::vector<std::weak_ptr<BeastSocket>> sockets;  // the transport's thread only
  std::thread thread;
};

// One socket: its opening, its receive loop and its write queue, all on the transport's thread.
// What it reports goes to the delegate queue; once it has ended, or the client has closed it, it
// reports nothing more.
class BeastSocket final : public WebSocketConnection,
                          public std::enable_shared_from_this<BeastSocket> {
 public:
  using Impl = BeastWebSocketTransport::Impl;

  // The events are moved into a shared_ptr so that queued reports can hold them independently of
  // the socket.
  BeastSocket(std::shared_ptr<Impl> impl, OpeningRequest request, SocketEvents events)
      : impl_(std::move(impl)),
        request_(std::move(request)),
        events_(std::make_shared<SocketEvents>(std::move(events))),
        resolver_(impl_->io) {}

  // Callable from any thread, since `enqueue` posts to the transport thread.
  void send(std::string text, SendCompletion done) override {
    enqueue({Outgoing::Kind::text, std::move(text), std::move(done), std::nullopt});
  }
  void ping(SendCompletion pong) override {
    enqueue({Outgoing::Kind::ping, {}, std::move(pong), std::nullopt});
  }
  // The posted task holds the socket alive until `closeRequested` runs.
  void close(int code) override {
    impl_->post([self = shared_from_this(), code] { self->closeRequested(code); });
  }

  // Runs on the transport thread. A URL that is not wss reports failure without any network work.
  void start() {
    auto target = targetOf(request_.url);
    if (!target) return fail("only wss URLs are opened: " + request_.url);
    target_ = std::move(*target);
    connect();
  }

  // The transport ends: the socket goes at once, silently.
  void abort() {
    // Setting `closing_` before `end` makes the handlers of cancelled operations report nothing.
    closing_ = true;
    end();
  }

 private:
  // Operations arriving after end or close complete at once with "socket closed". Others wait in
  // the queue for `pump`, which writes only once opened.
  void enqueue(Outgoing op) {
    impl_->post([self = shared_from_this(), op = std::move(op)]() mutable {
      if (self->ended_ || self->closing_)
        return self->complete(std::move(op.done), "socket closed");
      self->queue_.push_back(std::move(op));
      self->pump();
    });
  }

  // Also the retry path after recovery, so it builds a fresh note, TLS context and stream each
  // time. With an evaluator the installed trust check is used; without one, the system roots plus
  // a host name check apply. The TCP deadline of the handshake limit covers connect and the TLS
  // handshake.
  void connect() {
    note_ = std::make_shared<net::HandshakeNote>();
    context_ = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
    context_->set_options(asio::ssl::context::no_sslv2 | asio::ssl::context::no_sslv3 |
                          asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
    if (impl_->evaluator) {
      net::installTrustCheck(context_->native_handle(), impl_->evaluator, impl_->systemRoots, note_,
                             target_.host);
    } else {
      context_->set_default_verify_paths();
      context_->set_verify_mode(asio::ssl::verify_peer);
    }
    stream_ = std::make_unique<Stream>(impl_->io, *context_);
    auto& tls = stream_->next_layer();
    // The server name is set only for host names; a literal address goes without one.
    if (!isAddress(target_.host))
      SSL_set_tlsext_host_name(tls.native_handle(), target_.host.c_str());
    if (!impl_->evaluator) tls.set_verify_callback(asio::ssl::host_name_verification(target_.host));
    beast::get_lowest_layer(*stream_).expires_after(impl_->limits.handshakeTimeout);
    resolver_.async_resolve(target_.host, target_.port,
                            [self = shared_from_this()](beast::error_code error, auto results) {
                              if (error) return self->openingFailed(error);
                              self->onResolved(results);
                            });
  }

  void onResolved(const tcp::resolver::results_type& results) {
    // Guards a resolution that completed before a client close could cancel it.
    if (closing_) return;
    beast::get_lowest_layer(*stream_).async_connect(
        results, [self = shared_from_this()](beast::error_code error, const auto&) {
          if (error) return self->openingFailed(error);
          self->stream_->next_layer().async_handshake(asio::ssl::stream_base::client,
                                                      [self](beast::error_code tlsError) {
                                                        if (tlsError)
                                                          return self->openingFailed(tlsError);
                                                        self->upgrade();
                                                      });
        });
  }

  void upgrade() {
    // The TCP deadline is lifted. Beast's websocket timeout then bounds the upgrade by the
    // handshake limit, with no idle timeout afterwards and no keep-alive pings.
    beast::get_lowest_layer(*stream_).expires_never();
    stream_->set_option(websocket::stream_base::timeout{impl_->limits.handshakeTimeout,
                                                        websocket::stream_base::none(), false});
    stream_->set_option(websocket::stream_base::decorator(
        [headers = request_.headers](websocket::request_type& request) {
          for (const auto& [name, value] : headers) request.set(name, value);
        }));
    stream_->async_handshake(target_.hostHeader, target_.resource,
                             [self = shared_from_this()](beast::error_code error) {
                               if (error) return self->openingFailed(error);
                               self->opened();
                             });
  }

  // A chain the trust evaluator wants repaired is repaired once, and the connection made again.
  void openingFailed(beast::error_code error) {
    if (closing_ || ended_) return;
    // Recovery is tried at most once per socket, only when the note asks for it and an evaluator
    // exists. The answer may come on another thread, so it holds weak references, posts back, and
    // does nothing if the socket or transport is gone or closed.
    if (note_->recoveryWanted && !recovered_ && impl_->evaluator) {
      recovered_ = true;
      return impl_->evaluator->recover(
          std::move(note_->trust), std::move(note_->host),
          [weak = weak_from_this(), impl = std::weak_ptr<Impl>(impl_)](bool valid) {
            const auto transport = impl.lock();
            if (!transport) return;
            transport->post([weak, valid] {
              const auto self = weak.lock();
              if (!self || self->closing_ || self->ended_) return;
              if (!valid) return self->fail("the server's certificate is not trusted");
              self->connect();
            });
          });
    }
    // Reached only without recovery. A refusal recorded by the trust check is reported as
    // untrusted rather than with the TLS error text.
    fail(note_->refused ? "the server's certificate is not trusted" : error.message());
  }

  void opened() {
    // A close requested during the upgrade ends the socket without reporting it open.
    if (closing_) return end();
    opened_ = true;
    // Captured weakly because the stream, owned by the socket, holds this callback. A close frame
    // marks `closeReceived_` for `readEnded`, and each pong completes the oldest outstanding ping.
    stream_->control_callback([weak = weak_from_this()](websocket::frame_type kind, auto) {
      const auto self = weak.lock();
      if (!self) return;
      if (kind == websocket::frame_type::close) self->closeReceived_ = true;
      if (kind != websocket::frame_type::pong || self->pongs_.empty()) return;
      self->complete(std::move(self->pongs_.front()), std::nullopt);
      self->pongs_.pop_front();
    });
    report(&SocketEvents::opened);
    // Reading starts the receive loop; `pump` then sends writes queued before opening.
    read();
    pump();
  }

  void read() {
    // Each message is reported whole, then the buffer is emptied before the next read. Binary
    // messages are reported as data without contents. After a client close, messages are still
    // read but not reported.
    stream_->async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) return self->readEnded(error);
      if (!self->closing_) {
        if (self->stream_->got_text()) {
          self->report(&SocketEvents::text, beast::buffers_to_string(self->buffer_.data()));
        } else {
          self->report(&SocketEvents::data);
        }
      }
      self->buffer_.consume(self->buffer_.size());
      self->read();
    });
  }

  // The server closed (with its code; none reads as 1005, "no status received") or the
  // connection broke. A close frame that arrived is that close, whatever the teardown after it
  // gave: a server that drops the connection right after its close frame fails the answer.
  void readEnded(beast::error_code error) {
    // After a client close or abort, this is the expected end of the read loop and reports
    // nothing.
    if (closing_ || ended_) return end();
    if (error == websocket::error::closed || closeReceived_) {
      // A close frame without a code reads as `close_code::none` and is reported as 1005; a
      // server's 4001 is reported as 4001.
      const int code = stream_->reason().code == websocket::close_code::none
                           ? 1005
                           : static_cast<int>(stream_->reason().code);
      report(&SocketEvents::closed, code);
      return end();
    }
    fail(error.message());
  }

  void pump() {
    // One write at a time: `writing_` stays set until the write's handler clears it and calls
    // `pump` again, so the queue drains in order.
    if (writing_ || !opened_ || ended_ || queue_.empty()) return;
    writing_ = true;
    auto op = std::move(queue_.front());
    queue_.pop_front();
    const auto self = shared_from_this();
    switch (op.kind) {
      case Outgoing::Kind::text: {
        // The handler holds the text's shared_ptr so the buffer outlives the asynchronous write.
        auto text = std::make_shared<std::string>(std::move(op.text));
        stream_->text(true);
        return stream_->async_write(asio::buffer(*text), [self, text, done = std::move(op.done)](
                                                             beast::error_code error,
                                                             std::size_t) mutable {
          self->writing_ = false;
          self->complete(std::move(done), error ? std::optional(error.message()) : std::nullopt);
          self->pump();
        });
      }
      case Outgoing::Kind::ping:
        // The completion waits in `pongs_` for a pong. If sending fails it completes at once from
        // the back, where it was just pushed, since no other write can intervene.
        pongs_.push_back(std::move(op.done));
        return stream_->async_ping({}, [self](beast::error_code error) {
          self->writing_ = false;
          if (error && !self->pongs_.empty()) {
            self->complete(std::move(self->pongs_.back()), error.message());
            self->pongs_.pop_back();
          }
          self->pump();
        });
      case Outgoing::Kind::close:
        // `sendClose` leaves `writing_` set until the close handshake ends, so nothing else is
        // written after the closing frame.
        return sendClose(op.code);
    }
  }

  // Repeated closes are ignored. Pending writes fail with "socket closed". A socket not yet open
  // just ends, and an open one queues the closing frame behind any write in progress.
  void closeRequested(int code) {
    if (closing_ || ended_) return;
    closing_ = true;
    dropQueue("socket closed");
    if (!opened_) return end();
    queue_.push_back({Outgoing::Kind::close, {}, nullptr, wireCloseCode(code)});
    pump();
  }

  // The closing handshake, bounded: a server that does not answer loses the connection.
  void sendClose(std::optional<int> code) {
    // The close limit replaces the handshake limit set at upgrade.
    stream_->set_option(websocket::stream_base::timeout{impl_->limits.closeTimeout,
                                                        websocket::stream_base::none(), false});
    websocket::close_reason reason;
    if (code) reason.code = static_cast<std::uint16_t>(*code);
    // Any outcome ends the socket; nothing is reported because `closing_` is set.
    stream_->async_close(reason, [self = shared_from_this()](beast::error_code) {
      self->writing_ = false;
      self->end();
    });
  }

  // Reports at most once, since `ended_` guards it, and only when the client had not closed the
  // socket.
  void fail(std::string reason) {
    if (ended_) return;
    if (!closing_) report(&SocketEvents::failed, std::move(reason));
    end();
  }

  // Does nothing if already ended. Fails queued writes and outstanding pings with "socket closed",
  // cancels resolution and closes the TCP socket so pending operations finish.
  void end() {
    if (ended_) return;
    ended_ = true;
    dropQueue("socket closed");
    while (!pongs_.empty()) {
      complete(std::move(pongs_.front()), "socket closed");
      pongs_.pop_front();
    }
    resolver_.cancel();
    if (stream_) beast::get_lowest_layer(*stream_).close();
  }

  void dropQueue(const std::string& why) {
    for (auto& op : queue_) complete(std::move(op.done), why);
    queue_.clear();
  }

  // Every event and completion goes to the delegate queue, in the order they happened.
  template <class Event, class... Args>
  void report(Event SocketEvents::*event, Args... args) const {
    // The shared events and the arguments are copied into the task; an unset handler is skipped.
    impl_->delegateQueue->async([events = events_, event, args...] {
      const auto& handler = (*events).*event;
      if (handler) handler(args...);
    });
  }

  // Null completions are skipped. Others run on the delegate queue with the error text, or nullopt
  // for success.
  void complete(SendCompletion done, std::optional<std::string> error) const {
    if (!done) return;
    impl_->delegateQueue->async(
        [done = std::move(done), error = std::move(error)] { done(error); });
  }

  const std::shared_ptr<Impl> impl_;
  const OpeningRequest request_;
  const std::shared_ptr<SocketEvents> events_;
  Target target_;
  tcp::resolver resolver_;
  // Shared with the trust check installed in `connect`, which records what `openingFailed` reads.
  std::shared_ptr<net::HandshakeNote> note_;
  std::unique_ptr<asio::ssl::context> context_;
  std::unique_ptr<Stream> stream_;
  beast::flat_buffer buffer_;
  std::deque<Outgoing> queue_;
  // Completions of sent pings, oldest first, awaiting their pongs.
  std::deque<SendCompletion> pongs_;
  bool opened_ = false;
  bool writing_ = false;
  bool closing_ = false;  // the client closed it: nothing more is reported
  bool ended_ = false;
  // Stays set across the reconnect, limiting recovery to one attempt.
  bool recovered_ = false;
  bool closeReceived_ = false;  // the server's close frame arrived
};

// `stopped` is set first so no new work is posted. The posted task aborts every live socket and
// releases the work guard, letting `io.run` return once the remaining handlers finish; the thread
// is then joined.
void BeastWebSocketTransport::Impl::shutdown() {
  stopped.store(true);
  asio::post(io, [this] {
    for (const auto& weak : sockets) {
      if (const auto socket = weak.lock()) socket->abort();
    }
    sockets.clear();
    guard.reset();
  });
  platform::joinLoopThread(thread);
}

BeastWebSocketTransport::BeastWebSocketTransport(std::shared_ptr<net::TrustEvaluator> trust,
                                                 platform::QueuePtr delegateQueue, Limits limits)
    : impl_(std::make_shared<Impl>(std::move(trust), std::move(delegateQueue), limits)) {
  // The io thread starts at once, and every socket opened later runs on it.
  impl_->start();
}

BeastWebSocketTransport::~BeastWebSocketTransport() {
  impl_->shutdown();
}

std::shared_ptr<WebSocketConnection> BeastWebSocketTransport::open(OpeningRequest request,
                                                                   SocketEvents events) {
  // Returned at once. Registration and start happen on the transport thread, and the registry
  // holds the socket only weakly, pruning expired entries before each add.
  auto socket = std::make_shared<BeastSocket>(impl_, std::move(request), std::move(events));
  impl_->post([impl = impl_.get(), socket] {
    std::erase_if(impl->sockets, [](const auto& weak) { return weak.expired(); });
    impl->sockets.push_back(socket);
    socket->start();
  });
  return socket;
}

}  // namespace halvoran::realtime
