#pragma once
// How many connections the service keeps open, per client address and in total. Every open
// connection holds a file descriptor; without a cap, clients that connect and say nothing take
// them all, and nobody else can connect. A connection over a cap is told so and closed at once.
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <boost/asio/ip/address.hpp>

namespace quillory::http {

struct ConnectionCaps {
  std::size_t per_address = 64;
  std::size_t total = 1024;
};

// Descriptors kept for everything but client connections: the database, the listening socket,
// the log, and connections being refused.
inline constexpr std::size_t kReservedDescriptors = 128;

// The total cap for a process allowed `descriptor_limit` open files: `requested`, or when that is
// 0 or more than fits, what the limit leaves after the reserve (half the limit when it is small).
std::size_t total_connection_cap(std::size_t requested, std::size_t descriptor_limit);

// The key connections are counted under: an IPv4 address as written, the /64 network of an IPv6
// address (one host usually holds a whole /64), and an IPv4-mapped IPv6 address as its IPv4
// address.
std::string address_group(const boost::asio::ip::address& address);

class ConnectionCounter;

// A place among the open connections, held for the connection's life; frees itself when
// destroyed. Move-only.
class ConnectionSlot {
 public:
  ConnectionSlot(ConnectionSlot&& other) noexcept;
  ConnectionSlot& operator=(ConnectionSlot&& other) noexcept;
  ConnectionSlot(const ConnectionSlot&) = delete;
  ConnectionSlot& operator=(const ConnectionSlot&) = delete;
  ~ConnectionSlot();

 private:
  friend class ConnectionCounter;
  ConnectionSlot(ConnectionCounter& counter, std::string group)
      : counter_(&counter), group_(std::move(group)) {}
  ConnectionCounter* counter_;
  std::string group_;
};

// Either a slot, or the reason the connection is refused.
struct Admission {
  std::optional<ConnectionSlot> slot;
  std::string refusal;
};

// Safe to use from any thread. Must outlive every slot it hands out.
class ConnectionCounter {
 public:
  explicit ConnectionCounter(ConnectionCaps caps) : caps_(caps) {}

  // A slot for a new connection of the address group, unless that group or the service is at
  // its cap.
  Admission admit(const std::string& group);

  std::size_t open() const;
  std::size_t open_from(const std::string& group) const;

 private:
  friend class ConnectionSlot;
  void release(const std::string& group);

  const ConnectionCaps caps_;
  mutable std::mutex mutex_;
  std::size_t open_ = 0;
  std::map<std::string, std::size_t, std::less<>> by_group_;
};

}  // namespace quillory::http
