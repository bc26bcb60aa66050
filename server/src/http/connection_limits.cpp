/*
 * Counts open connections per address group and in total under one mutex. admit hands out a
 * move-only ConnectionSlot, and the slot's destruction calls release, so each count drops exactly
 * when its slot goes away.
 */
#include "http/connection_limits.h"

#include <algorithm>
#include <utility>

namespace quillory::http {

std::size_t total_connection_cap(std::size_t requested, std::size_t descriptor_limit) {
  // A limit of 1024 gives 1024 - 128 = 896. A limit of 200 is not above 256, so it gives 200 / 2 =
  // 100. A limit of 1 gives max(0, 1) = 1, so the cap is never zero.
  const std::size_t room = descriptor_limit > 2 * kReservedDescriptors
                               ? descriptor_limit - kReservedDescriptors
                               : std::max<std::size_t>(descriptor_limit / 2, 1);
  return requested == 0 ? room : std::min(requested, room);
}

std::string address_group(const boost::asio::ip::address& address) {
  if (address.is_v4()) return address.to_string();
  const auto v6 = address.to_v6();
  if (v6.is_v4_mapped()) {
    return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
  }
  auto bytes = v6.to_bytes();
  // Keeps the first 8 bytes, the /64 prefix: 2001:db8:1:2:3:4:5:6 gives "2001:db8:1:2::/64".
  std::fill(bytes.begin() + 8, bytes.end(), 0);
  return boost::asio::ip::address_v6(bytes).to_string() + "/64";
}

// The moved-from slot is left with a null counter, so its destructor releases nothing and each
// place is released exactly once.
ConnectionSlot::ConnectionSlot(ConnectionSlot&& other) noexcept
    : counter_(std::exchange(other.counter_, nullptr)), group_(std::move(other.group_)) {}

ConnectionSlot& ConnectionSlot::operator=(ConnectionSlot&& other) noexcept {
  if (this != &other) {
    // A slot assigned over frees the place it held before taking over the other's.
    if (counter_) counter_->release(group_);
    counter_ = std::exchange(other.counter_, nullptr);
    group_ = std::move(other.group_);
  }
  return *this;
}

ConnectionSlot::~ConnectionSlot() {
  if (counter_) counter_->release(group_);
}

Admission ConnectionCounter::admit(const std::string& group) {
  std::lock_guard lock(mutex_);
  // The total is checked first, so a service at its total cap refuses without touching the
  // per-group map.
  if (open_ >= caps_.total) {
    return {std::nullopt, "The service has too many open connections, please try again later"};
  }
  auto& from_group = by_group_[group];
  if (from_group >= caps_.per_address) {
    return {std::nullopt, "Too many open connections from your address (at most " +
                              std::to_string(caps_.per_address) + ")"};
  }
  ++from_group;
  ++open_;
  return {ConnectionSlot(*this, group), {}};
}

void ConnectionCounter::release(const std::string& group) {
  std::lock_guard lock(mutex_);
  // A group's entry is erased when its count reaches zero, so the map does not grow with every
  // address ever seen.
  --open_;
  const auto found = by_group_.find(group);
  if (found != by_group_.end() && --found->second == 0) by_group_.erase(found);
}

std::size_t ConnectionCounter::open() const {
  std::lock_guard lock(mutex_);
  return open_;
}

std::size_t ConnectionCounter::open_from(const std::string& group) const {
  std::lock_guard lock(mutex_);
  const auto found = by_group_.find(group);
  return found == by_group_.end() ? 0 : found->second;
}

}  // namespace quillory::http
