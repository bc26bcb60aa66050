#include "http/http_session.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "compat/beast.h"
#include "http/access_log.h"
#include "http/framing_rules.h"
#include "http/json_answer.h"
#include "http/url.h"

namespace quillory::http {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace wire = boost::beast::http;
using namespace std::chrono_literals;

constexpr std::size_t kHeaderLimit = 16 * 1024;
// How long one request's body, or one answer, may take to travel.
constexpr auto kTransferTimeout = 120s;
// How long a closing connection keeps reading what the client still sends (see linger).
constexpr auto kLingerTimeout = 2s;
// An oversized body up to this size is read and dropped, so the client gets to read the 413
// instead of a reset connection; beyond it the connection is simply closed after the answer.
constexpr std::uint64_t kMaxDrainBytes = 64ULL * 1024 * 1024;

using WireResponse = wire::response<wire::string_body>;

Method method_of(wire::verb verb) {
  switch (verb) {
    case wire::verb::get: return Method::get;
    case wire::verb::head: return Method::head;
    case wire::verb::post: return Method::post;
    case wire::verb::options: return Method::options;
    default: return Method::other;
  }
}

using HeaderParser = wire::request_parser<wire::empty_body>;

std::optional<Request> to_request(const wire::request_header<>& header, std::string body,
                                  std::string body_file, const std::string& client_address) {
  const auto raw_target = header.target();
  auto target = parse_target(std::string_view(raw_target.data(), raw_target.size()));
  if (!target) return std::nullopt;
  Request request;
  request.method = method_of(header.method());
  request.method_name = std::string(header.method_string());
  request.path = std::move(target->path);
  request.query = std::move(target->query);
  request.authorization = std::string(header[wire::field::authorization]);
  request.if_none_match = std::string(header[wire::field::if_none_match]);
  request.content_type = std::string(header[wire::field::content_type]);
  request.origin = std::string(header[wire::field::origin]);
  request.host = std::string(header[wire::field::host]);
  request.client_address = client_address;
  request.body = std::move(body);
  request.body_file = std::move(body_file);
  return request;
}

WireResponse to_message(Response&& response, unsigned version, bool keep_alive, bool head_only) {
  WireResponse message{static_cast<wire::status>(response.status), version};
  if (!response.content_type.empty()) message.set(wire::field::content_type, response.content_type);
  // Inserted, not set: a name may come twice (two policies, both enforced).
  for (auto& [name, value] : response.headers) message.insert(name, value);
  message.keep_alive(keep_alive);
  if (response.status == 204 || response.status == 304) return message;
  if (head_only) {
    message.content_length(response.body.size());
  } else {
    message.body() = std::move(response.body);
    message.prepare_payload();
  }
  return message;
}

Response too_large(std::uint64_t limit) {
  return json_failure(
      413, "Request body is larger than the limit of " + std::to_string(limit) + " bytes");
}

Response malformed(const std::string& what) {
  return json_failure(400, "Malformed request: " + what);
}

std::string address_of(const beast::tcp_stream& stream) {
  boost::system::error_code error;
  const auto endpoint = stream.socket().remote_endpoint(error);
  return error ? "unknown" : endpoint.address().to_string();
}

// Reads and drops `remaining` body bytes, counting what the header read already buffered.
asio::awaitable<void> drain(beast::tcp_stream& stream, beast::flat_buffer& buffer,
                            std::uint64_t remaining) {
  const std::uint64_t buffered = std::min<std::uint64_t>(remaining, buffer.size());
  buffer.consume(static_cast<std::size_t>(buffered));
  remaining -= buffered;
  std::array<char, 64 * 1024> sink{};
  boost::system::error_code error;
  while (remaining > 0 && !error) {
    const std::size_t read = co_await stream.async_read_some(
        asio::buffer(sink.data(),
                     static_cast<std::size_t>(std::min<std::uint64_t>(remaining, sink.size()))),
        asio::redirect_error(asio::use_awaitable, error));
    remaining -= read;
  }
}

// Reads until the buffer holds a whole header block, through its empty line, and answers the
// block's size, so that its raw lines can be checked before the parser, which accepts obsolete
// line folding, reads them. The first byte must come within `first_byte` and the rest of the
// block within `header` after it. On failure `error` is set: end_of_stream when the client
// closed between requests, partial_message when it closed inside one, header_limit past the
// limit, timeout past a deadline.
asio::awaitable<std::size_t> read_header_block(beast::tcp_stream& stream,
                                               beast::flat_buffer& buffer,
                                               std::chrono::seconds first_byte,
                                               std::chrono::seconds header,
                                               boost::system::error_code& error) {
  constexpr std::string_view kBlockEnd = "\r\n\r\n";
  bool started = buffer.size() > 0;
  stream.expires_after(started ? header : first_byte);
  for (;;) {
    if (!started && buffer.size() > 0) {
      started = true;
      stream.expires_after(header);
    }
    const std::string_view received(static_cast<const char*>(buffer.cdata().data()), buffer.size());
    if (const std::size_t end = received.find(kBlockEnd); end != std::string_view::npos) {
      co_return end + kBlockEnd.size();
    }
    if (received.size() >= kHeaderLimit) {
      error = wire::error::header_limit;
      co_return 0;
    }
    const std::size_t read =
        co_await stream.async_read_some(buffer.prepare(kHeaderLimit - received.size()),
                                        asio::redirect_error(asio::use_awaitable, error));
    buffer.commit(read);
    if (error == asio::error::eof) {
      error = received.empty() ? wire::error::end_of_stream : wire::error::partial_message;
    }
    if (error) co_return 0;
  }
}

// The answer to a request whose header shows it cannot be served: framing a front proxy could
// read differently, or a declared body over the limit. Nothing when the body may be read.
std::optional<Response> header_refusal(const HeaderParser& parser, std::uint64_t max_body_bytes) {
  std::vector<std::string_view> codings;
  const auto [first, last] = parser.get().equal_range(wire::field::transfer_encoding);
  for (auto field = first; field != last; ++field) {
    codings.emplace_back(field->value().data(), field->value().size());
  }
  if (auto refusal = transfer_coding_refusal(codings)) {
    return json_failure(refusal->status, std::move(refusal->message));
  }
  const auto declared = parser.content_length();
  if (declared && *declared > max_body_bytes) return too_large(max_body_bytes);
  return std::nullopt;
}

// The answer to a body that could not be read, or nothing when the client went away or stalled
// and nobody is left to answer.
std::optional<Response> body_refusal(const boost::system::error_code& error,
                                     std::uint64_t max_body_bytes) {
  if (error == wire::error::body_limit) return too_large(max_body_bytes);
  // Any other complaint of the parser is a body that breaks the framing rules, such as a chunk
  // size that is not a hexadecimal number.
  if (error.category() == wire::make_error_code(wire::error::bad_chunk).category() &&
      error != wire::error::partial_message && error != wire::error::end_of_stream) {
    return malformed(error.message());
  }
  return std::nullopt;
}

// Before closing, reads and drops whatever the client still sends, for a short while. Closing a
// socket with unread input resets the connection, and a reset can destroy the answer before the
// client has read it.
asio::awaitable<void> linger(beast::tcp_stream& stream) {
  std::array<char, 16 * 1024> sink{};
  boost::system::error_code error;
  stream.expires_after(kLingerTimeout);
  while (!error) {
    co_await stream.async_read_some(asio::buffer(sink),
                                    asio::redirect_error(asio::use_awaitable, error));
  }
}

// Reads the body after its header, counting chunked bodies against `max_bytes` as they arrive.
template <class Body>
asio::awaitable<void> read_body(beast::tcp_stream& stream, beast::flat_buffer& buffer,
                                wire::request_parser<Body>& parser, std::uint64_t max_bytes,
                                boost::system::error_code& error) {
  parser.body_limit(max_bytes);
  stream.expires_after(kTransferTimeout);
  co_await wire::async_read(stream, buffer, parser,
                            asio::redirect_error(asio::use_awaitable, error));
}

// A body received into a file, deleted once the request has been answered.
class SpooledBody {
 public:
  SpooledBody() = default;
  explicit SpooledBody(std::filesystem::path path) : path_(std::move(path)) {}
  SpooledBody(SpooledBody&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  SpooledBody& operator=(SpooledBody&& other) noexcept {
    std::swap(path_, other.path_);
    return *this;
  }
  ~SpooledBody() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A name no other body in the spool folder has: the folder is emptied at every start.
std::filesystem::path new_spool_path(const std::filesystem::path& folder) {
  static std::atomic<std::uint64_t> next{0};
  return folder / ("body-" + std::to_string(next.fetch_add(1)) + ".part");
}

// What reading one request gave: a request for the router, or the answer to send instead.
struct Incoming {
  SpooledBody spooled;
  bool gone = false;  // the client left or fell silent: nobody is left to answer
  std::optional<Request> request;
  Response refusal;
  bool keep_alive = false;
  bool head_only = false;
  unsigned version = 11;
  std::string method = "-";
  std::string path = "-";
  std::string origin;
  std::string host;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

Incoming refused(Incoming incoming, Response refusal) {
  incoming.refusal = std::move(refusal);
  incoming.keep_alive = false;
  return incoming;
}

asio::awaitable<Incoming> read_request(beast::tcp_stream& stream, beast::flat_buffer& buffer,
                                       const ServerContext& server,
                                       const std::string& client_address) {
  Incoming incoming;
  boost::system::error_code error;
  HeaderParser parser;
  parser.header_limit(kHeaderLimit);
  // The declared length is checked below, where an oversized body can still be answered
  // properly; the parser would otherwise fail on it while reading the header.
  parser.body_limit(std::numeric_limits<std::uint64_t>::max());
  const std::size_t header_size = co_await read_header_block(
      stream, buffer, server.first_byte_timeout, server.header_timeout, error);
  if (error == wire::error::end_of_stream || error == beast::error::timeout ||
      error == asio::error::connection_reset || error == asio::error::operation_aborted) {
    incoming.gone = true;
    co_return incoming;
  }
  incoming.started = std::chrono::steady_clock::now();
  if (error == wire::error::header_limit) {
    co_return refused(std::move(incoming), json_failure(431, "Request header is too large"));
  }
  if (error) co_return refused(std::move(incoming), malformed(error.message()));
  if (has_folded_line(
          std::string_view(static_cast<const char*>(buffer.cdata().data()), header_size))) {
    co_return refused(std::move(incoming), malformed("folded header lines are not accepted"));
  }
  // The whole header block is buffered, so this parses it without reading.
  co_await wire::async_read_header(stream, buffer, parser,
                                   asio::redirect_error(asio::use_awaitable, error));
  if (error) co_return refused(std::move(incoming), malformed(error.message()));

  const auto& header = parser.get();
  incoming.method = std::string(header.method_string());
  incoming.head_only = header.method() == wire::verb::head;
  const auto target = header.target();
  incoming.path = std::string(target.substr(0, target.find('?')));
  incoming.keep_alive = header.keep_alive();
  incoming.version = header.version();
  incoming.origin = std::string(header[wire::field::origin]);
  incoming.host = std::string(header[wire::field::host]);
  const bool expects_continue = beast::iequals(header[wire::field::expect], "100-continue");

  const auto decoded = parse_target(std::string_view(target.data(), target.size()));
  const BodyRule rule =
      server.router.body_rule_of(decoded ? decoded->path : incoming.path, server.max_body_bytes);
  if (auto refusal = header_refusal(parser, rule.max_bytes)) {
    const auto declared = parser.content_length();
    if (refusal->status == 413 && !expects_continue && *declared <= kMaxDrainBytes) {
      stream.expires_after(kTransferTimeout);
      co_await drain(stream, buffer, *declared);
    }
    co_return refused(std::move(incoming), std::move(*refusal));
  }
  if (expects_continue) {
    wire::response<wire::empty_body> go_on{wire::status::continue_, header.version()};
    stream.expires_after(kTransferTimeout);
    co_await wire::async_write(stream, go_on, asio::redirect_error(asio::use_awaitable, error));
    if (error) {
      incoming.gone = true;
      co_return incoming;
    }
  }
  if (rule.into_file) {
    wire::request_parser<wire::file_body> file_parser(std::move(parser));
    incoming.spooled = SpooledBody(new_spool_path(server.spool_dir));
    file_parser.get().body().open(incoming.spooled.path().c_str(), beast::file_mode::write_new,
                                  error);
    if (error)
      co_return refused(std::move(incoming), json_failure(500, "Cannot receive the upload"));
    co_await read_body(stream, buffer, file_parser, rule.max_bytes, error);
    file_parser.get().body().close();
    if (!error)
      incoming.request = to_request(file_parser.get(), {}, incoming.spooled.path(), client_address);
  } else {
    wire::request_parser<wire::string_body> string_parser(std::move(parser));
    co_await read_body(stream, buffer, string_parser, rule.max_bytes, error);
    if (!error)
      incoming.request = to_request(string_parser.get(), std::move(string_parser.get().body()), {},
                                    client_address);
  }
  if (error) {
    if (auto refusal = body_refusal(error, rule.max_bytes)) {
      co_return refused(std::move(incoming), std::move(*refusal));
    }
    incoming.gone = true;
    co_return incoming;
  }
  if (!incoming.request) co_return refused(std::move(incoming), malformed("bad request target"));
  incoming.path = incoming.request->path;
  co_return incoming;
}

asio::thread_pool& pool_of(const ServerContext& server, Lane lane) {
  switch (lane) {
    case Lane::slow: return server.slow_workers;
    case Lane::upstream: return server.upstream_workers;
    case Lane::quick: break;
  }
  return server.workers;
}

// Runs the router on the request's lane; the router adds the common headers to its answers.
asio::awaitable<Response> call(const ServerContext& server, const Request& request) {
  auto& pool = pool_of(server, server.router.lane_of(request));
  co_return co_await asio::co_spawn(
      pool,
      [&server, &request]() -> asio::awaitable<Response> {
        co_return server.router.handle(request);
      },
      asio::use_awaitable);
}

// Writes the answer and logs the request; answers whether the connection can go on.
asio::awaitable<bool> write_answer(beast::tcp_stream& stream, const ServerContext& server,
                                   const Incoming& incoming, const std::string& client_address,
                                   Response response) {
  const int status = response.status;
  const std::size_t body_bytes = response.body.size();
  const std::string note = std::move(response.log_note);
  server.router.add_common_headers(response, incoming.origin, incoming.host);
  auto message =
      to_message(std::move(response), incoming.version, incoming.keep_alive, incoming.head_only);
  boost::system::error_code error;
  stream.expires_after(kTransferTimeout);
  co_await wire::async_write(stream, message, asio::redirect_error(asio::use_awaitable, error));
  log_request(LogEntry{client_address, incoming.method, incoming.path, status, body_bytes,
                       std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - incoming.started),
                       note});
  co_return !error && incoming.keep_alive;
}

asio::awaitable<void> close_gently(beast::tcp_stream& stream) {
  boost::system::error_code error;
  stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, error);
  if (!error) co_await linger(stream);
}

}  // namespace

asio::awaitable<void> run_session(asio::ip::tcp::socket socket, const ServerContext& server) {
  beast::tcp_stream stream(std::move(socket));
  const std::string client_address = address_of(stream);
  beast::flat_buffer buffer;
  for (;;) {
    Incoming incoming = co_await read_request(stream, buffer, server, client_address);
    if (incoming.gone) break;
    // Plain statements around co_await: GCC 12 mishandles temporaries of a co_await inside a
    // conditional expression.
    Response response = std::move(incoming.refusal);
    if (incoming.request) response = co_await call(server, *incoming.request);
    const bool go_on =
        co_await write_answer(stream, server, incoming, client_address, std::move(response));
    if (!go_on) break;
  }
  co_await close_gently(stream);
}

asio::awaitable<void> refuse_connection(asio::ip::tcp::socket socket, const ServerContext& server,
                                        std::string reason) {
  beast::tcp_stream stream(std::move(socket));
  Response response = json_failure(503, std::move(reason));
  response.headers.emplace_back("Retry-After", "10");
  Incoming incoming;
  incoming.method = "-";
  // The client has not been read from, and waiting for it is what is being refused.
  co_await write_answer(stream, server, incoming, address_of(stream), std::move(response));
  boost::system::error_code error;
  stream.socket().shutdown(asio::ip::tcp::socket::shutdown_both, error);
}

}  // namespace quillory::http
