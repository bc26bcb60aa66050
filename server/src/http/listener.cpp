#include "http/listener.h"

#include <chrono>
#include <exception>
#include <boost/asio/steady_timer.hpp>

#include "http/access_log.h"

namespace quillory::http {
namespace asio = boost::asio;

asio::awaitable<void> listen(asio::ip::tcp::acceptor& acceptor, const ServerContext& server) {
  for (;;) {
    boost::system::error_code error;
    auto socket = co_await acceptor.async_accept(asio::make_strand(acceptor.get_executor()),
                                                 asio::redirect_error(asio::use_awaitable, error));
    if (error == asio::error::operation_aborted || !acceptor.is_open()) co_return;
    if (error) {
      // Usually out of file descriptors: wait for connections to close instead of spinning.
      log_message("accept failed: " + error.message());
      asio::steady_timer pause(acceptor.get_executor(), std::chrono::milliseconds(100));
      co_await pause.async_wait(asio::use_awaitable);
      continue;
    }
    auto executor = socket.get_executor();
    asio::co_spawn(executor, run_session(std::move(socket), server),
                   [](std::exception_ptr failure) {
                     if (!failure) return;
                     try {
                       std::rethrow_exception(failure);
                     } catch (const std::exception& exception) {
                       log_message(std::string("connection failed: ") + exception.what());
                     }
                   });
  }
}

}  // namespace quillory::http
