#pragma once
#include "compat/asio.h"
#include "http/http_session.h"

namespace quillory::http {

// Accepts connections until the acceptor is closed; each runs as its own session on its own
// strand.
boost::asio::awaitable<void> listen(boost::asio::ip::tcp::acceptor& acceptor,
                                    const ServerContext& server);

}  // namespace quillory::http
