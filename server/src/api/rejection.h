#pragma once
#include <stdexcept>
#include <string>

namespace quillory::api {

// A request refused for a reason the client can act on. Thrown while checking a request and
// turned into a {code, message} answer by the endpoint wrapper; inside a store transaction it
// also undoes the transaction.
class Rejection : public std::runtime_error {
 public:
  Rejection(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace quillory::api
