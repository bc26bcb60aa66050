#pragma once
// Native dialogs for the commands, shown on the main thread without blocking its event loop
// while the calling worker waits for the user's answer.

#include <gtk/gtk.h>

#include "core/host_services.hpp"

namespace quillory::shell {

class GtkDialogs final : public Dialogs {
 public:
  // Dialogs are modal for the window given here (none until then).
  void setParent(GtkWindow* parent) { parent_ = parent; }

  std::vector<std::string> chooseToOpen(const OpenDialogRequest& request) override;
  std::optional<std::string> chooseToSave(const SaveDialogRequest& request) override;
  void showMessage(const MessageDialogRequest& request) override;

 private:
  GtkWindow* parent_ = nullptr;
};

}  // namespace quillory::shell
