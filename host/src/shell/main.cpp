// Start-up: settle the application context, open the window "main" on the asset table's start
// page, hand a file named on the command line to the page, and run until the window closes.
//
// The program takes no options of its own except --automation, which WebKitWebDriver passes
// when it starts the program for a WebDriver session.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "core/app_context.hpp"
#include "core/app_identity.hpp"
#include "core/content_policy.hpp"
#include "core/frame_sources.hpp"
#include "core/open_file_request.hpp"
#include "shell/automation.hpp"
#include "shell/desktop_opener.hpp"
#include "shell/embedded_resources.hpp"
#include "shell/gtk_dialogs.hpp"
#include "shell/main_window.hpp"
#include "shell/web_context.hpp"

namespace {

using namespace quillory;

[[noreturn]] void fatal(std::string_view what, std::string_view detail) {
  std::cerr << "quillory: " << what << ": " << detail << "\n";
  std::exit(EXIT_FAILURE);
}

std::int64_t millisecondsSinceEpoch() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<std::filesystem::path> ownExecutable() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return path;
}

void setDefaultIcon() {
  GInputStream* stream = g_memory_input_stream_new_from_data(
      quillory_window_icon, quillory_window_icon_end - quillory_window_icon, nullptr);
  if (GdkPixbuf* icon = gdk_pixbuf_new_from_stream(stream, nullptr, nullptr)) {
    gtk_window_set_default_icon(icon);
    g_object_unref(icon);
  }
  g_object_unref(stream);
}

// The services the commands use. Worker threads may still be using them while the process
// ends, so they live until then.
struct Services {
  explicit Services(AppContext created)
      : app(std::move(created)),
        fileGrants(app.directories.config, app.directories.data),
        commands{dialogs,    opener,          pendingOpenFilePath,
                 fileGrants, app.directories, millisecondsSinceEpoch} {}

  AppContext app;
  shell::GtkDialogs dialogs;
  shell::DesktopOpener opener;
  PendingOpenFilePath pendingOpenFilePath;
  FileGrants fileGrants;
  CommandContext commands;
};

// The set-up step: a file named on the command line (by the user, or by the file manager on the
// user's behalf) is granted to the file commands, waits for the page and is announced to a page
// that is already listening.
void handOverCommandLineFile(const std::vector<std::string>& arguments, Services& services,
                             shell::ScriptBridge& bridge) {
  const auto path = scanOpenFileArguments(arguments, ownExecutable());
  if (!path) return;
  services.fileGrants.grant(*path);
  services.pendingOpenFilePath.store(*path);
  bridge.emit("open-local-file-request", *path);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const bool forAutomation = std::ranges::find(arguments, "--automation") != arguments.end();

  auto created = createAppContext(readDirectoryEnvironment(), bundledAssetTable());
  if (!created) fatal("error while creating the application context", created.error());

  g_set_prgname(std::string(identity::kApplicationId).c_str());
  g_set_application_name(std::string(identity::kProductName).c_str());
  if (!gtk_init_check(&argc, &argv)) {
    fatal("error while running the application", "cannot open the display");
  }
  setDefaultIcon();

  auto* services = new Services(std::move(created).value());
  WebKitWebContext* webContext = shell::createWebContext(services->app, forAutomation);
  auto* window = new shell::MainWindow(
      webContext, services->commands,
      FrameSources::fromContentPolicy(contentSecurityPolicy(services->app.assets)), forAutomation);
  services->dialogs.setParent(window->window());
  if (forAutomation) shell::offerWebViewToAutomation(webContext, window->webView());

  window->showStartPage();
  handOverCommandLineFile(arguments, *services, window->bridge());
  gtk_main();
  return EXIT_SUCCESS;
}
