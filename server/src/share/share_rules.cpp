/*
 * Pure rules for share links: validating an owner's choice, deduplicating editor names, computing
 * and testing expiry, and deciding ownership and edit rights from a stored Share and a Visitor.
 */
#include "share/share_rules.h"

#include <algorithm>

#include "auth/account_rules.h"

namespace quillory::share {
namespace {

constexpr store::Millis kDayMs = 24LL * 60 * 60 * 1000;

}  // namespace

// Checks run in a fixed order and the first failure is returned. The size limit is tested before
// each name is validated, so at most kMaxEditors names are checked. The empty-list and password
// rules apply only to edit mode, so a view link with policy "specific" and no names passes.
std::optional<std::string> choice_problem(const LinkChoice& choice, bool has_edit_password) {
  if (choice.mode != kModeView && choice.mode != kModeEdit) {
    return "Share mode must be \"view\" or \"edit\"";
  }
  if (choice.edit_policy != kPolicyAll && choice.edit_policy != kPolicySpecific &&
      choice.edit_policy != kPolicyPassword) {
    return "Edit permission must be \"all\", \"specific\" or \"password\"";
  }
  if (choice.expire_days != 0 && choice.expire_days != 7 && choice.expire_days != 30) {
    return "Expiry must be 7, 30 or 0 (never) days";
  }
  if (choice.editor_usernames.size() > kMaxEditors) {
    return "At most " + std::to_string(kMaxEditors) + " editor usernames";
  }
  for (const auto& name : choice.editor_usernames) {
    if (!auth::is_valid_username(name)) return "Editor username is not a valid username: " + name;
  }
  if (choice.mode == kModeEdit && choice.edit_policy == kPolicySpecific &&
      choice.editor_usernames.empty()) {
    return "Please input at least one editor username";
  }
  if (choice.mode == kModeEdit && choice.edit_policy == kPolicyPassword && !has_edit_password) {
    return "Please set an edit password";
  }
  return std::nullopt;
}

// Keeps the first spelling of each name. Comparison uses auth::same_username, so "Ann" then "ann"
// keeps only "Ann". Each name is compared with all kept ones, so the cost grows with the square of
// the count.
std::vector<std::string> distinct_names(const std::vector<std::string>& names) {
  std::vector<std::string> distinct;
  for (const auto& name : names) {
    if (std::ranges::none_of(distinct,
                             [&](const auto& kept) { return auth::same_username(kept, name); })) {
      distinct.push_back(name);
    }
  }
  return distinct;
}

store::Millis expiry_after(std::int64_t days, store::Millis now) {
  // For example, 7 days adds 7 * 86,400,000 = 604,800,000 ms to now.
  return days == 0 ? 0 : now + days * kDayMs;
}

bool is_expired(const store::Share& share, store::Millis now) {
  // expires_at 0 means never. At exactly expires_at the link already counts as expired.
  return share.expires_at != 0 && now >= share.expires_at;
}

bool is_owner(const store::Share& share, const Visitor& visitor) {
  // A guest (account 0) is never the owner, even of a share stored with account 0.
  return visitor.account != 0 && visitor.account == share.account;
}

// Mode and expiry are checked before anything else, so not even the owner edits a view-only or
// expired link. After that the owner always may. "specific" needs a signed-in visitor whose name
// is listed. "password" needs the accepted edit password. The remaining policy, "all", lets every
// visitor edit, guests included.
bool may_edit(const store::Share& share, const Visitor& visitor, store::Millis now) {
  if (share.mode != kModeEdit || is_expired(share, now)) return false;
  if (is_owner(share, visitor)) return true;
  if (share.edit_policy == kPolicySpecific) {
    return visitor.account != 0 &&
           std::ranges::any_of(share.editor_usernames, [&](const auto& name) {
             return auth::same_username(name, visitor.username);
           });
  }
  if (share.edit_policy == kPolicyPassword) return visitor.edit_password_accepted;
  return true;
}

}  // namespace quillory::share
