/*
 * Command dialogs run from worker threads. Each call posts its set-up to the main thread and
 * blocks in awaitOnMainThread while the event loop shows the dialog without waiting on it. The
 * dialog's response handler hands the result to the completion that wakes the worker. Open and
 * save choosers share showFileChooser and return a list of paths, empty on cancel, which
 * chooseToSave reduces to at most one. Completions are heap-allocated for the signal and freed in
 * the response handler.
 */
#include "shell/gtk_dialogs.hpp"

#include "core/utf8.hpp"
#include "shell/main_thread.hpp"

namespace quillory::shell {
namespace {

using Paths = std::vector<std::string>;

// Boxes the completion so it can travel as signal user data; on_choice_response_cb owns and
// deletes it.
struct PendingChoice {
  std::function<void(Paths)> finish;
};

void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const auto& wanted : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, wanted.name.c_str());
    // Each extension becomes a glob as given, without an added check for a leading dot: "md" gives
    // "*.md".
    for (const auto& extension : wanted.extensions) {
      gtk_file_filter_add_pattern(filter, ("*." + extension).c_str());
    }
    // No unref follows because the chooser takes the filter's floating reference.
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

void on_choice_response_cb(GtkNativeDialog* dialog, gint response, gpointer data) {
  const std::unique_ptr<PendingChoice> pending(static_cast<PendingChoice*>(data));
  Paths chosen;
  // Any response other than accept, such as cancel or closing the dialog, leaves the list empty.
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    for (GSList* item = files; item != nullptr; item = item->next) {
      // GTK returns paths in the filesystem's encoding; each passes through toValidUtf8Lossy
      // before it reaches the commands.
      chosen.push_back(toValidUtf8Lossy(static_cast<const char*>(item->data)));
    }
    g_slist_free_full(files, g_free);
  }
  // Drops the reference from gtk_file_chooser_native_new before the completion wakes the worker.
  g_object_unref(dialog);
  pending->finish(std::move(chosen));
}

// Shows a file chooser and hands the chosen paths (none when cancelled) to finish.
void showFileChooser(GtkWindow* parent, GtkFileChooserAction action,
                     const std::optional<std::string>& title,
                     const std::optional<std::string>& startFolder,
                     const std::vector<FileFilter>& filters, std::function<void(Paths)> finish,
                     const std::function<void(GtkFileChooser*)>& configure) {
  // A null title, accept label or cancel label leaves GTK's defaults in place.
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(title ? title->c_str() : nullptr,
                                                             parent, action, nullptr, nullptr);
  auto* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  if (startFolder) gtk_file_chooser_set_current_folder(chooser, startFolder->c_str());
  add_filters(chooser, filters);
  // configure runs after the folder and filters are set, so the per-action settings come last.
  configure(chooser);
  g_signal_connect(dialog, "response", G_CALLBACK(on_choice_response_cb),
                   new PendingChoice{std::move(finish)});
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// The answer is always true: the dialog has only OK, and any response, including closing it,
// counts as dismissed.
void on_message_response_cb(GtkDialog* dialog, gint, gpointer data) {
  const std::unique_ptr<std::function<void(bool)>> finish(
      static_cast<std::function<void(bool)>*>(data));
  gtk_widget_destroy(GTK_WIDGET(dialog));
  (*finish)(true);
}

// info, and any value outside the enum, falls through to GTK_MESSAGE_INFO.
GtkMessageType messageType(MessageKind kind) {
  switch (kind) {
    case MessageKind::warning: return GTK_MESSAGE_WARNING;
    case MessageKind::error: return GTK_MESSAGE_ERROR;
    case MessageKind::info: break;
  }
  return GTK_MESSAGE_INFO;
}

}  // namespace

std::vector<std::string> GtkDialogs::chooseToOpen(const OpenDialogRequest& request) {
  return awaitOnMainThread<Paths>([this, request](std::function<void(Paths)> finish) {
    const auto action =
        request.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
    showFileChooser(parent_, action, request.title, request.startFolder, request.filters,
                    std::move(finish), [&](GtkFileChooser* chooser) {
                      gtk_file_chooser_set_select_multiple(chooser, request.multiple);
                    });
  });
}

std::optional<std::string> GtkDialogs::chooseToSave(const SaveDialogRequest& request) {
  const auto chosen = awaitOnMainThread<Paths>([this, request](std::function<void(Paths)> finish) {
    showFileChooser(parent_, GTK_FILE_CHOOSER_ACTION_SAVE, request.title, request.startFolder,
                    request.filters, std::move(finish), [&](GtkFileChooser* chooser) {
                      gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
                      if (request.proposedName) {
                        gtk_file_chooser_set_current_name(chooser, request.proposedName->c_str());
                      }
                    });
  });
  // Cancel gives an empty list and so nullopt; otherwise the first path, the only one a save
  // chooser yields.
  if (chosen.empty()) return std::nullopt;
  return chosen.front();
}

void GtkDialogs::showMessage(const MessageDialogRequest& request) {
  // The bool is discarded; waiting on it only keeps the worker until the user dismisses the
  // message.
  awaitOnMainThread<bool>([this, request](std::function<void(bool)> finish) {
    // Without a title the message is the bold headline; with one, the title goes to the window bar
    // and the message to the secondary text, so it is not shown twice.
    const auto& headline = request.title ? *request.title : request.message;
    GtkWidget* dialog = gtk_message_dialog_new(
        parent_, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
        messageType(request.kind), GTK_BUTTONS_OK, "%s", headline.c_str());
    if (request.title) {
      gtk_window_set_title(GTK_WINDOW(dialog), request.title->c_str());
      gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s",
                                               request.message.c_str());
    }
    g_signal_connect(dialog, "response", G_CALLBACK(on_message_response_cb),
                     new std::function<void(bool)>(std::move(finish)));
    gtk_widget_show(dialog);
  });
}

}  // namespace quillory::shell
