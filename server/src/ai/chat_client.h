#pragma once
// The service's one connection to a language model: a server speaking the chat-completions
// protocol (a hosted provider, or a local model server). Calls block their thread until the
// answer, the time limit or a failure, so they run on a lane of their own.
#include <chrono>
#include <cstddef>
#include <string>

#include "ai/chat_protocol.h"
#include "ai/prompts.h"

namespace quillory::ai {

struct UpstreamSettings {
  std::string base_url;  // requests go to base_url + "/chat/completions"; empty: no upstream
  std::string model;
  std::string api_key;  // sent as "Authorization: Bearer <key>"; empty sends none
  std::chrono::seconds timeout{60};
  // An answer past this size is dropped unread: no chat answer the pages use comes near it.
  std::size_t max_answer_bytes = 4 * 1024 * 1024;
};

class ChatClient {
 public:
  // Not thread-safe: construct before the worker threads start.
  explicit ChatClient(UpstreamSettings settings);
  ~ChatClient();
  ChatClient(const ChatClient&) = delete;
  ChatClient& operator=(const ChatClient&) = delete;

  bool configured() const { return !settings_.base_url.empty(); }

  // Asks the model; safe from any thread. Never throws for what the upstream does.
  Completion complete(const ChatPrompt& prompt) const;

 private:
  UpstreamSettings settings_;
  std::string endpoint_;
};

}  // namespace quillory::ai
