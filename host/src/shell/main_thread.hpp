#pragma once
// Moving work between the window's event loop (the main thread) and worker threads.

#include <functional>
#include <future>
#include <memory>

namespace quillory::shell {

// Queues task to run on the main thread's event loop; callable from any thread.
void postToMainThread(std::function<void()> task);

// Runs work on a worker thread, so that the event loop never waits for it.
void runInBackground(std::function<void()> work);

// For a worker thread: starts an operation on the main thread (a dialog, say) and waits until
// the operation hands its result to the completion it was given. The event loop keeps running.
template <typename T>
T awaitOnMainThread(std::function<void(std::function<void(T)>)> start) {
  auto promise = std::make_shared<std::promise<T>>();
  auto future = promise->get_future();
  postToMainThread([start = std::move(start), promise] {
    start([promise](T value) { promise->set_value(std::move(value)); });
  });
  return future.get();
}

}  // namespace quillory::shell
