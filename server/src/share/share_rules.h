#pragma once
// What a share link allows, decided from the stored link alone: no requests, no storage.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/records.h"

namespace quillory::share {

inline constexpr std::string_view kModeView = "view";
inline constexpr std::string_view kModeEdit = "edit";
inline constexpr std::string_view kPolicyAll = "all";
inline constexpr std::string_view kPolicySpecific = "specific";
inline constexpr std::string_view kPolicyPassword = "password";

// More names than anyone types into the share dialog, few enough to check each one cheaply.
inline constexpr std::size_t kMaxEditors = 100;

// What the owner asks of a link when creating or changing it.
struct LinkChoice {
  std::string mode;
  std::string edit_policy;
  std::vector<std::string> editor_usernames;
  std::int64_t expire_days = 7;
};

// Why the choice cannot be kept, or nothing. `has_edit_password`: one is given or already set.
std::optional<std::string> choice_problem(const LinkChoice& choice, bool has_edit_password);

// The names without repeats (ignoring case), in the order given.
std::vector<std::string> distinct_names(const std::vector<std::string>& names);

// The moment a link made or changed at `now` expires; 0 (never) for 0 days.
store::Millis expiry_after(std::int64_t days, store::Millis now);

bool is_expired(const store::Share& share, store::Millis now);

// Who opens a share: a user proven by a token, or a guest (account 0).
struct Visitor {
  store::AccountId account = 0;
  std::string username;
  bool edit_password_accepted = false;
};

bool is_owner(const store::Share& share, const Visitor& visitor);

// Whether the visitor may change the shared text.
bool may_edit(const store::Share& share, const Visitor& visitor, store::Millis now);

}  // namespace quillory::share
