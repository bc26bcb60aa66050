#pragma once
// One connection: read a request (with a time limit and size limits), hand it to the router on
// the worker pool, write the answer, and repeat while the client keeps the connection alive.
#include <chrono>
#include <cstdint>

#include "compat/asio.h"
#include "http/router.h"

namespace quillory::http {

struct ServerContext {
  const Router& router;
  // Handlers block (disk flushes, password hashing), so they run on these pools, never on the
  // I/O threads: `workers` for the quick lane, `slow_workers` for the slow one.
  boost::asio::thread_pool& workers;
  boost::asio::thread_pool& slow_workers;
  std::uint64_t max_body_bytes = 0;
};

boost::asio::awaitable<void> run_session(boost::asio::ip::tcp::socket socket,
                                         const ServerContext& server);

}  // namespace quillory::http
