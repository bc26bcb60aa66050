/*
 * Opens a URI with the desktop's default handler from a worker thread: the launch starts on the
 * main thread, and the worker blocks until the launch finishes with success or the GError's
 * message.
 */
#include "shell/desktop_opener.hpp"

#include <gio/gio.h>

#include "shell/main_thread.hpp"

namespace quillory::shell {
namespace {

using Finish = std::function<void(Status)>;

void on_launched_cb(GObject*, GAsyncResult* result, gpointer data) {
  // Takes back the completion allocated in open, so it is freed on both paths.
  const std::unique_ptr<Finish> finish(static_cast<Finish*>(data));
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri_finish(result, &error)) {
    (*finish)(succeeded());
    return;
  }
  Failure failure{error->message};
  g_error_free(error);
  (*finish)(failure);
}

}  // namespace

Status DesktopOpener::open(const std::string& uri) {
  return awaitOnMainThread<Status>([uri](Finish finish) {
    g_app_info_launch_default_for_uri_async(uri.c_str(), nullptr, nullptr, on_launched_cb,
                                            new Finish(std::move(finish)));
  });
}

}  // namespace quillory::shell
