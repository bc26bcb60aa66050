/*
 * Keeps two tokens. beginLoad replaces loading_ with a fresh one, commitLoad promotes it to
 * shown_, and accepts takes either one.
 */
#include "core/bridge_tokens.hpp"

namespace quillory {

BridgeTokens::BridgeTokens(std::function<std::string()> makeToken)
    : makeToken_(std::move(makeToken)) {}

const std::string& BridgeTokens::beginLoad() {
  loading_ = makeToken_();
  return loading_;
}

void BridgeTokens::commitLoad() {
  // Without a pending load, this keeps shown_ instead of emptying it.
  if (loading_.empty()) return;
  shown_ = std::move(loading_);
  loading_.clear();
}

bool BridgeTokens::accepts(std::string_view token) const {
  return !token.empty() && (token == shown_ || token == loading_);
}

}  // namespace quillory
