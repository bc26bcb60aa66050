#pragma once
// A value or the text of the failure that prevented it. The core reports every expected
// failure this way; exceptions are left for start-up faults that nothing can act on.

#include <string>
#include <utility>
#include <variant>

namespace quillory {

struct Failure {
  std::string message;
};

template <typename T>
class [[nodiscard]] Outcome {
 public:
  Outcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Outcome(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only to be called when ok().
  const T& value() const& { return std::get<0>(state_); }
  T& value() & { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const T& operator*() const& { return value(); }
  const T* operator->() const { return &value(); }

  // Only to be called when !ok().
  const std::string& error() const { return std::get<1>(state_).message; }
  // The failure, to be passed on by a caller with another result type.
  Failure failure() const { return std::get<1>(state_); }

 private:
  std::variant<T, Failure> state_;
};

struct Done {};
using Status = Outcome<Done>;

inline Status succeeded() { return Done{}; }

}  // namespace quillory
