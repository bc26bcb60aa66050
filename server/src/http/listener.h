#pragma once
#include "compat/asio.h"
#include "http/connection_limits.h"
#include "http/http_session.h"

namespace quillory::http {

// Accepts connections until the acceptor is closed; each runs as its own session on its own
// strand while it holds a slot of `connections`, and one over a cap is answered 503 and closed.
boost::asio::awaitable<void> listen(boost::asio::ip::tcp::acceptor& acceptor,
                                    const ServerContext& server, ConnectionCounter& connections);

}  // namespace quillory::http
