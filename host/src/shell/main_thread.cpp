#include "shell/main_thread.hpp"

#include <glib.h>

namespace quillory::shell {
namespace {

using Task = std::function<void()>;

gboolean run_posted_task_cb(gpointer data) {
  (*static_cast<Task*>(data))();
  return G_SOURCE_REMOVE;
}

void delete_task_cb(gpointer data) { delete static_cast<Task*>(data); }

void run_background_work_cb(gpointer data, gpointer) {
  const std::unique_ptr<Task> work(static_cast<Task*>(data));
  (*work)();
}

// Commands that show a dialog hold their worker until the user answers, so the pool grows as
// needed rather than letting an open dialog hold up file commands.
GThreadPool* workerPool() {
  static GThreadPool* pool = g_thread_pool_new(run_background_work_cb, nullptr, -1, FALSE, nullptr);
  return pool;
}

}  // namespace

void postToMainThread(std::function<void()> task) {
  g_idle_add_full(G_PRIORITY_DEFAULT, run_posted_task_cb, new Task(std::move(task)),
                  delete_task_cb);
}

void runInBackground(std::function<void()> work) {
  g_thread_pool_push(workerPool(), new Task(std::move(work)), nullptr);
}

}  // namespace quillory::shell
