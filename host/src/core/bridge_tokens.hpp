#pragma once
// The bridge token of each page load. A load that starts gets a new token (its relay is injected
// with it); the document still shown keeps its own until the new one is committed, and from then
// on only the new token is accepted, so a token seen in one page load is worthless in the next.

#include <functional>
#include <string>
#include <string_view>

namespace quillory {

class BridgeTokens {
 public:
  explicit BridgeTokens(std::function<std::string()> makeToken);

  // The token for the document about to load.
  const std::string& beginLoad();
  // The loading document is now the one shown.
  void commitLoad();
  bool accepts(std::string_view token) const;

 private:
  std::function<std::string()> makeToken_;
  std::string shown_;    // empty before the first commit
  std::string loading_;  // empty when no load is under way
};

}  // namespace quillory
