#pragma once
// Counts the requests doing a costly thing at once (waiting for the model, running a
// converter); a slot is held for as long as the object lives. Past the limit a request is told
// at once that the service is busy instead of queueing behind the others until it times out.
#include <atomic>

namespace quillory::api {

class InFlightSlot {
 public:
  InFlightSlot(std::atomic<int>& count, int limit) : count_(count) {
    taken_ = count_.fetch_add(1) < limit;
  }
  ~InFlightSlot() { count_.fetch_sub(1); }
  InFlightSlot(const InFlightSlot&) = delete;
  InFlightSlot& operator=(const InFlightSlot&) = delete;
  bool taken() const { return taken_; }

 private:
  std::atomic<int>& count_;
  bool taken_ = false;
};

}  // namespace quillory::api
