/*
 * Gives command tests one CommandContext to run against, with user folders under a temporary home.
 * ScriptedDialogs hands out one queued answer per dialog call and records every request it gets.
 * RecordingOpener records each URI and always reports success. CommandTest wires these together
 * with the pending path and the file grants, and run() passes commands through runCommand.
 */
#pragma once
// Runs commands against temporary user folders, with dialogs that give answers set by the test
// and an opener that records what it was handed.

#include <gtest/gtest.h>

#include <deque>

#include "core/command_table.hpp"
#include "temporary_folder.hpp"

namespace quillory::testing {

class ScriptedDialogs final : public Dialogs {
 public:
  std::deque<std::vector<std::string>> openAnswers;
  std::deque<std::optional<std::string>> saveAnswers;
  std::vector<OpenDialogRequest> openRequests;
  std::vector<SaveDialogRequest> saveRequests;
  std::vector<MessageDialogRequest> messages;

  std::vector<std::string> chooseToOpen(const OpenDialogRequest& request) override {
    openRequests.push_back(request);
    // A test must queue one answer for each dialog it expects; the queue is not checked for
    // emptiness before front().
    auto answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
  }
  std::optional<std::string> chooseToSave(const SaveDialogRequest& request) override {
    saveRequests.push_back(request);
    auto answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
  }
  void showMessage(const MessageDialogRequest& request) override { messages.push_back(request); }
};

class RecordingOpener final : public UriOpener {
 public:
  std::vector<std::string> opened;
  Status open(const std::string& uri) override {
    opened.push_back(uri);
    return succeeded();
  }
};

class CommandTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so home_ exists before grants_ and context_ use it.
  // The grant folders match the config and data folders given in UserDirectories. The last
  // function returns one fixed number, which keeps answers repeatable.
  CommandTest()
      : grants_(home_ / "config/app", home_ / "data/app"),
        context_{dialogs_,
                 opener_,
                 pending_,
                 grants_,
                 UserDirectories{home_ / "config/app", home_ / "data/app", home_ / "cache/app"},
                 [] { return std::int64_t{1700000000123}; }} {}

  // The command's answer as compact JSON text, or "rejected: <text>".
  std::string run(std::string_view command, const nlohmann::json& arguments = nullptr) {
    const auto result = runCommand(command, arguments, context_);
    // Success is dumped as compact JSON, e.g. null for a command with no result; failure becomes
    // "rejected: " followed by the error text.
    return result ? result.value().dump() : "rejected: " + result.error();
  }

  std::filesystem::path dataFolder() const { return home_ / "data/app"; }

  // Declared first so that it is built before, and destroyed after, every member that refers to
  // its folders.
  TemporaryFolder home_;
  ScriptedDialogs dialogs_;
  RecordingOpener opener_;
  PendingOpenFilePath pending_;
  FileGrants grants_;
  CommandContext context_;
};

}  // namespace quillory::testing
