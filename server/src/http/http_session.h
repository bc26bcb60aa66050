#pragma once
// One connection: read a request (with time limits and size limits), hand it to the router on
// the worker pool, write the answer, and repeat while the client keeps the connection alive.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "compat/asio.h"
#include "http/router.h"

namespace quillory::http {

struct ServerContext {
  const Router& router;
  // Handlers block (disk flushes, password hashing), so they run on these pools, never on the
  // I/O threads: `workers` for the quick lane, `slow_workers` for the slow one,
  // `upstream_workers` for the upstream one.
  boost::asio::thread_pool& workers;
  boost::asio::thread_pool& slow_workers;
  boost::asio::thread_pool& upstream_workers;
  std::uint64_t max_body_bytes = 0;  // for routes without a limit of their own
  // Where bodies of routes that receive into a file go (emptied at start by its owner).
  std::filesystem::path spool_dir;
  // How long a connection may wait for a request's first byte (the first request's and between
  // kept-alive requests), and then for the rest of the request's header.
  std::chrono::seconds first_byte_timeout{10};
  std::chrono::seconds header_timeout{10};
};

boost::asio::awaitable<void> run_session(boost::asio::ip::tcp::socket socket,
                                         const ServerContext& server);

// Answers a connection the service will not serve with 503 and the reason, then closes it.
boost::asio::awaitable<void> refuse_connection(boost::asio::ip::tcp::socket socket,
                                               const ServerContext& server, std::string reason);

}  // namespace quillory::http
