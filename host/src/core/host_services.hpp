#pragma once
// What the commands need from the outside world. The shell implements these with GTK and GIO;
// every call may block the calling worker thread, never the window's event loop.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/file_grants.hpp"
#include "core/open_file_request.hpp"
#include "core/outcome.hpp"
#include "core/user_directories.hpp"

namespace quillory {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot
};

struct OpenDialogRequest {
  std::optional<std::string> title;
  std::optional<std::string> startFolder;
  std::vector<FileFilter> filters;
  bool multiple = false;
  bool directory = false;
};

struct SaveDialogRequest {
  std::optional<std::string> title;
  std::optional<std::string> startFolder;
  std::optional<std::string> proposedName;
  std::vector<FileFilter> filters;
};

enum class MessageKind { info, warning, error };

struct MessageDialogRequest {
  std::string message;
  std::optional<std::string> title;
  MessageKind kind = MessageKind::info;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The chosen paths; empty when the user cancelled.
  virtual std::vector<std::string> chooseToOpen(const OpenDialogRequest& request) = 0;
  // The chosen path; nothing when the user cancelled.
  virtual std::optional<std::string> chooseToSave(const SaveDialogRequest& request) = 0;
  // Returns once the user has closed the message.
  virtual void showMessage(const MessageDialogRequest& request) = 0;
};

class UriOpener {
 public:
  virtual ~UriOpener() = default;
  // Hands the URI to the desktop's default handler.
  virtual Status open(const std::string& uri) = 0;
};

// Everything a command may use; shared by all worker threads.
struct CommandContext {
  Dialogs& dialogs;
  UriOpener& opener;
  PendingOpenFilePath& pendingOpenFilePath;
  // What the user chose; dialogs add to it, the file commands ask it.
  FileGrants& fileGrants;
  UserDirectories directories;
  std::function<std::int64_t()> nowMs;
};

}  // namespace quillory
