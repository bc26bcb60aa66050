#pragma once
#include <optional>
#include <stdexcept>
#include <string>

namespace quillory::api {

// A request refused for a reason the client can act on. Thrown while checking a request and
// turned into a {code, message} answer by the endpoint wrapper; inside a store transaction it
// also undoes the transaction.
class Rejection : public std::runtime_error {
 public:
  Rejection(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

  // A 429 naming what there was too much of ("requests"); the answer carries the wait as
  // Retry-After.
  static Rejection too_many(const std::string& what, int retry_after_seconds) {
    Rejection rejection(429, "Too many " + what + ", please wait " +
                                 std::to_string(retry_after_seconds) + " seconds and try again");
    rejection.retry_after_seconds_ = retry_after_seconds;
    return rejection;
  }

  int code() const { return code_; }
  std::optional<int> retry_after_seconds() const { return retry_after_seconds_; }

 private:
  int code_;
  std::optional<int> retry_after_seconds_;
};

}  // namespace quillory::api
