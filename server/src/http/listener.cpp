#include "http/listener.h"

#include <chrono>
#include <exception>
#include <boost/asio/steady_timer.hpp>

#include "http/access_log.h"

namespace quillory::http {
namespace {

namespace asio = boost::asio;

// How long accepting pauses when the process is out of file descriptors, so that closing
// connections can free some instead of the loop spinning on the same failure.
constexpr std::chrono::milliseconds kAcceptBackOff{100};

void log_failure(std::exception_ptr failure) {
  if (!failure) return;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& exception) {
    log_message(std::string("connection failed: ") + exception.what());
  }
}

// The slot is a parameter, so it lives in the coroutine's frame as long as the session.
asio::awaitable<void> admitted_session(asio::ip::tcp::socket socket, const ServerContext& server,
                                       ConnectionSlot) {
  co_await run_session(std::move(socket), server);
}

template <class Socket>
std::string group_of(const Socket& socket) {
  boost::system::error_code error;
  const auto endpoint = socket.remote_endpoint(error);
  return error ? std::string("unknown") : address_group(endpoint.address());
}

}  // namespace

asio::awaitable<void> listen(asio::ip::tcp::acceptor& acceptor, const ServerContext& server,
                             ConnectionCounter& connections) {
  bool failing = false;
  for (;;) {
    boost::system::error_code error;
    auto socket = co_await acceptor.async_accept(asio::make_strand(acceptor.get_executor()),
                                                 asio::redirect_error(asio::use_awaitable, error));
    if (error == asio::error::operation_aborted || !acceptor.is_open()) co_return;
    if (error) {
      // Usually out of file descriptors (EMFILE, ENFILE): logged once per streak of failures.
      if (!failing) log_message("accept failed: " + error.message());
      failing = true;
      asio::steady_timer pause(acceptor.get_executor(), kAcceptBackOff);
      co_await pause.async_wait(asio::use_awaitable);
      continue;
    }
    failing = false;
    auto executor = socket.get_executor();
    auto admission = connections.admit(group_of(socket));
    if (!admission.slot) {
      asio::co_spawn(executor,
                     refuse_connection(std::move(socket), server, std::move(admission.refusal)),
                     log_failure);
      continue;
    }
    asio::co_spawn(executor,
                   admitted_session(std::move(socket), server, std::move(*admission.slot)),
                   log_failure);
  }
}

}  // namespace quillory::http
