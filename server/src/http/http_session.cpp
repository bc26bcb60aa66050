#include "http/http_session.h"

#include <algorithm>
#include <array>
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
// How long a kept-alive connection may sit idle, and how long one request may take to arrive.
constexpr auto kIdleTimeout = 60s;
constexpr auto kTransferTimeout = 120s;
// How long a closing connection keeps reading what the client still sends (see linger).
constexpr auto kLingerTimeout = 2s;
// An oversized body up to this size is read and dropped, so the client gets to read the 413
// instead of a reset connection; beyond it the connection is simply closed after the answer.
constexpr std::uint64_t kMaxDrainBytes = 64ULL * 1024 * 1024;

using WireRequest = wire::request<wire::string_body>;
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

std::optional<Request> to_request(WireRequest&& message, const std::string& client_address) {
  const auto raw_target = message.target();
  auto target = parse_target(std::string_view(raw_target.data(), raw_target.size()));
  if (!target) return std::nullopt;
  Request request;
  request.method = method_of(message.method());
  request.method_name = std::string(message.method_string());
  request.path = std::move(target->path);
  request.query = std::move(target->query);
  request.authorization = std::string(message[wire::field::authorization]);
  request.if_none_match = std::string(message[wire::field::if_none_match]);
  request.client_address = client_address;
  request.body = std::move(message.body());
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
// line folding, reads them. On failure `error` is set: end_of_stream when the client closed
// between requests, partial_message when it closed inside one, header_limit past the limit.
asio::awaitable<std::size_t> read_header_block(beast::tcp_stream& stream,
                                               beast::flat_buffer& buffer,
                                               boost::system::error_code& error) {
  constexpr std::string_view kBlockEnd = "\r\n\r\n";
  for (;;) {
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

// The request's framing problem, if any, judged from its header alone.
std::optional<FramingRefusal> framing_refusal(
    const wire::request_parser<wire::string_body>& parser) {
  std::vector<std::string_view> codings;
  const auto [first, last] = parser.get().equal_range(wire::field::transfer_encoding);
  for (auto field = first; field != last; ++field) {
    codings.emplace_back(field->value().data(), field->value().size());
  }
  return transfer_coding_refusal(codings);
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

}  // namespace

asio::awaitable<void> run_session(asio::ip::tcp::socket socket, const ServerContext& server) {
  beast::tcp_stream stream(std::move(socket));
  const std::string client_address = address_of(stream);
  beast::flat_buffer buffer;
  boost::system::error_code error;

  for (;;) {
    wire::request_parser<wire::string_body> parser;
    parser.header_limit(kHeaderLimit);
    // The declared length is checked below, where an oversized body can still be answered
    // properly; the parser would otherwise fail on it while reading the header.
    parser.body_limit(std::numeric_limits<std::uint64_t>::max());
    stream.expires_after(kIdleTimeout);
    const std::size_t header_size = co_await read_header_block(stream, buffer, error);
    if (error == wire::error::end_of_stream || error == beast::error::timeout ||
        error == asio::error::connection_reset || error == asio::error::operation_aborted) {
      break;
    }
    const bool folded =
        !error && has_folded_line(std::string_view(static_cast<const char*>(buffer.cdata().data()),
                                                   header_size));
    // The whole header block is buffered, so this parses it without reading.
    if (!error && !folded) {
      co_await wire::async_read_header(stream, buffer, parser,
                                       asio::redirect_error(asio::use_awaitable, error));
    }

    const auto started = std::chrono::steady_clock::now();
    Response response;
    bool keep_alive = false;
    unsigned version = 11;
    std::string method = "-";
    std::string path = "-";
    if (error) {
      response = error == wire::error::header_limit
                     ? json_failure(431, "Request header is too large")
                     : malformed(error.message());
    } else if (folded) {
      response = malformed("folded header lines are not accepted");
    } else {
      const auto& header = parser.get();
      method = std::string(header.method_string());
      const auto target = header.target();
      path = std::string(target.substr(0, target.find('?')));
      keep_alive = header.keep_alive();
      version = header.version();
      const bool expects_continue = beast::iequals(header[wire::field::expect], "100-continue");
      const auto declared = parser.content_length();
      if (auto refusal = framing_refusal(parser)) {
        response = json_failure(refusal->status, std::move(refusal->message));
        keep_alive = false;
      } else if (declared && *declared > server.max_body_bytes) {
        response = too_large(server.max_body_bytes);
        keep_alive = false;
        if (!expects_continue && *declared <= kMaxDrainBytes) {
          stream.expires_after(kTransferTimeout);
          co_await drain(stream, buffer, *declared);
        }
      } else {
        if (expects_continue) {
          wire::response<wire::empty_body> go_on{wire::status::continue_, header.version()};
          co_await wire::async_write(stream, go_on,
                                     asio::redirect_error(asio::use_awaitable, error));
          if (error) break;
        }
        parser.body_limit(server.max_body_bytes);  // counts chunked bodies as they arrive
        stream.expires_after(kTransferTimeout);
        co_await wire::async_read(stream, buffer, parser,
                                  asio::redirect_error(asio::use_awaitable, error));
        if (error == wire::error::body_limit) {
          response = too_large(server.max_body_bytes);
          keep_alive = false;
        } else if (error) {
          break;  // the client went away or stalled: nobody is left to answer
        } else if (auto request = to_request(parser.release(), client_address)) {
          path = request->path;
          // The router adds the common headers to its own answers.
          auto& pool =
              server.router.lane_of(*request) == Lane::slow ? server.slow_workers : server.workers;
          response = co_await asio::co_spawn(
              pool,
              [&server, &request]() -> asio::awaitable<Response> {
                co_return server.router.handle(*request);
              },
              asio::use_awaitable);
        } else {
          response = malformed("bad request target");
        }
      }
    }

    const int status = response.status;
    const std::size_t body_bytes = response.body.size();
    const std::string note = std::move(response.log_note);
    add_common_headers(response);
    auto message = to_message(std::move(response), version, keep_alive, method == "HEAD");
    stream.expires_after(kTransferTimeout);
    co_await wire::async_write(stream, message, asio::redirect_error(asio::use_awaitable, error));
    log_request(LogEntry{client_address, method, path, status, body_bytes,
                         std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now() - started),
                         note});
    if (error || !keep_alive) break;
  }
  stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, error);
  if (!error) co_await linger(stream);
}

}  // namespace quillory::http
