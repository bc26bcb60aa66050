#include "share/share_api.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "api/caller.h"
#include "api/files_api.h"
#include "api/rejection.h"
#include "api/storage_quota.h"
#include "http/json_answer.h"
#include "share/presence_board.h"
#include "share/share_access.h"
#include "share/share_ids.h"
#include "share/share_rules.h"
#include "share/share_view.h"

namespace quillory::share {
namespace {

using api::ApiContext;
using api::Caller;
using api::Rejection;
using api::RequestFields;
using nlohmann::json;
using store::Repositories;

// Far longer than anyone types; bounds the work of hashing what a client sends.
constexpr std::size_t kMaxPasswordBytes = 256;

json share_record(const store::Share& share, store::Millis now) {
  return {{"share_id", share.id},
          {"filename", share.filename},
          // Relative to the site that serves the web UI, which opens it by its query.
          {"share_url", "/?share_id=" + share.id},
          {"mode", share.mode},
          {"created_at", share.created_at},
          {"expires_at", share.expires_at == 0 ? json(nullptr) : json(share.expires_at)},
          {"is_expired", is_expired(share, now)},
          {"has_password", !share.view_password_hash.empty()},
          {"has_edit_password", !share.edit_password_hash.empty()},
          {"edit_policy", share.edit_policy},
          {"editor_usernames", share.editor_usernames}};
}

std::string trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

// A password as typed, without surrounding blanks; empty when missing.
std::string password_field(const RequestFields& fields, std::string_view name) {
  std::string password = trimmed(fields.optional_text(name).value_or(""));
  if (password.size() > kMaxPasswordBytes) {
    throw Rejection(400, "Field '" + std::string(name) + "' is longer than " +
                             std::to_string(kMaxPasswordBytes) + " bytes");
  }
  return password;
}

LinkChoice choice_of(const RequestFields& fields) {
  LinkChoice choice;
  choice.mode = fields.optional_text("mode").value_or(std::string(kModeView));
  choice.edit_policy = fields.optional_text("edit_policy").value_or("");
  if (choice.edit_policy.empty()) choice.edit_policy = kPolicyAll;
  for (const auto& name : fields.texts("editor_usernames")) {
    if (auto kept = trimmed(name); !kept.empty()) choice.editor_usernames.push_back(kept);
  }
  choice.editor_usernames = distinct_names(choice.editor_usernames);
  if (fields.has("expire_days")) choice.expire_days = fields.whole_number("expire_days", 0);
  return choice;
}

void check_choice(const LinkChoice& choice, bool has_edit_password) {
  if (auto problem = choice_problem(choice, has_edit_password)) throw Rejection(400, *problem);
}

std::string hash_unless_empty(ApiContext& context, const std::string& password) {
  return password.empty() ? "" : context.passwords.hash(password);
}

bool has_share_of(Repositories& repositories, store::AccountId account, std::string_view filename) {
  const auto shares = repositories.shares.list(account);
  return std::ranges::any_of(shares, [&](const auto& share) { return share.filename == filename; });
}

// A share the caller does not own answers as one that does not exist, so ids of other users'
// links cannot be confirmed.
store::Share owned_share(Repositories& repositories, const Caller& caller, std::string_view id) {
  auto share = is_share_id(id) ? repositories.shares.find(id) : std::nullopt;
  if (!share || share->account != caller.account) {
    throw Rejection(404, std::string(kShareNotFound));
  }
  return *share;
}

http::Response list_shares(ApiContext& context, const Caller& caller, const RequestFields&) {
  const auto shares = context.store.read(
      [&](Repositories& repositories) { return repositories.shares.list(caller.account); });
  const store::Millis now = context.clock();
  json records = json::array();
  for (const auto& share : shares) records.push_back(share_record(share, now));
  return http::json_success("OK", {{"shares", std::move(records)}});
}

http::Response create_share(ApiContext& context, const Caller& caller,
                            const RequestFields& fields) {
  const std::string filename = api::checked_file_name(fields);
  const LinkChoice choice = choice_of(fields);
  const std::string view_password = password_field(fields, "share_password");
  const std::string edit_password = password_field(fields, "edit_password");
  check_choice(choice, !edit_password.empty());
  const store::Millis now = context.clock();
  const store::Share share{new_share_id(),
                           caller.account,
                           filename,
                           choice.mode,
                           choice.edit_policy,
                           choice.editor_usernames,
                           hash_unless_empty(context, view_password),
                           hash_unless_empty(context, edit_password),
                           now,
                           expiry_after(choice.expire_days, now),
                           1};
  context.store.write([&](Repositories& repositories) {
    if (!repositories.documents.find(caller.account, filename)) {
      throw Rejection(404, "File not found on the server");
    }
    // The dialog manages one link per document; a second would live on unseen.
    if (has_share_of(repositories, caller.account, filename)) {
      throw Rejection(409, "This document already has a share link");
    }
    repositories.shares.add(share);
  });
  return http::json_success("Share link created", share_record(share, now));
}

http::Response change_share(ApiContext& context, const Caller& caller,
                            const RequestFields& fields) {
  const std::string id = fields.text("share_id");
  const LinkChoice choice = choice_of(fields);
  const std::string view_password = password_field(fields, "share_password");
  const std::string edit_password = password_field(fields, "edit_password");
  const store::Share before = context.store.read(
      [&](Repositories& repositories) { return owned_share(repositories, caller, id); });
  check_choice(choice, !edit_password.empty() || !before.edit_password_hash.empty());
  // An empty view password clears it; an empty edit password keeps the one set.
  const std::string view_hash = hash_unless_empty(context, view_password);
  const std::string edit_hash = hash_unless_empty(context, edit_password);
  const store::Millis now = context.clock();
  const store::Share after = context.store.write([&](Repositories& repositories) {
    store::Share share = owned_share(repositories, caller, id);
    share.mode = choice.mode;
    share.edit_policy = choice.edit_policy;
    share.editor_usernames = choice.editor_usernames;
    share.view_password_hash = view_hash;
    if (!edit_hash.empty()) share.edit_password_hash = edit_hash;
    share.expires_at = expiry_after(choice.expire_days, now);
    repositories.shares.update(share);
    return share;
  });
  return http::json_success("Share link updated", share_record(after, now));
}

http::Response delete_share(ApiContext& context, const Caller& caller,
                            const RequestFields& fields) {
  const std::string id = fields.text("share_id");
  context.store.write([&](Repositories& repositories) {
    owned_share(repositories, caller, id);
    repositories.shares.remove(caller.account, id);
  });
  return http::json_success("Share link deleted", {{"share_id", id}});
}

// The visitor's token comes as `editor_token` in the body (the page sends no header here) or in
// the Authorization header; the body's user name and password prove nothing.
Visitor visitor_of(ApiContext& context, const http::Request& request, const RequestFields& fields) {
  auto token = api::bearer_token(request.authorization);
  if (!token) token = fields.optional_text("editor_token");
  return visitor_with_token(context, token);
}

// The visitor, admitted past the view password (the owner needs none) and with an edit password
// checked when one is sent for a link that asks for it.
Visitor admitted_visitor(ApiContext& context, const GuessLimits& limits,
                         const http::Request& request, const RequestFields& fields,
                         const store::Share& share) {
  Visitor visitor = visitor_of(context, request, fields);
  if (is_owner(share, visitor)) return visitor;
  check_view_password(context, limits, share, request.client_address,
                      fields.optional_text("password"));
  const std::string edit_password = fields.optional_text("edit_password").value_or("");
  if (!edit_password.empty() && share.mode == kModeEdit && share.edit_policy == kPolicyPassword &&
      !share.edit_password_hash.empty() && !is_expired(share, context.clock())) {
    if (!password_matches(context, limits, share.id, request.client_address,
                          share.edit_password_hash, edit_password)) {
      throw Rejection(403, "Wrong edit password");
    }
    visitor.edit_password_accepted = true;
  }
  return visitor;
}

http::Response get_shared(ApiContext& context, const GuessLimits& limits,
                          const http::Request& request, const RequestFields& fields) {
  const store::Share share = find_share(context, fields.text("share_id"));
  const Visitor visitor = admitted_visitor(context, limits, request, fields, share);
  const store::Millis now = context.clock();
  const bool expired = is_expired(share, now);
  // An expired link still tells what it was, but its text is no longer handed out.
  const auto document = expired ? std::nullopt : std::optional(shared_document(context, share));
  return http::json_success(
      expired ? std::string(kShareExpired) : "OK",
      {{"share_id", share.id},
       {"content", document ? document->content : ""},
       {"filename", share.filename},
       {"mode", share.mode},
       {"can_edit", may_edit(share, visitor, now)},
       {"edit_policy", share.edit_policy},
       {"is_expired", expired},
       {"expires_at", share.expires_at == 0 ? json(nullptr) : json(share.expires_at)},
       {"last_modified", document ? json(document->last_modified) : json(nullptr)},
       {"content_version", share.content_version}});
}

json shared_text(const store::Document& document, std::int64_t content_version) {
  return {{"content", document.content},
          {"last_modified", document.last_modified},
          {"content_version", content_version}};
}

// Writes the shared text for a visitor who may edit, unless it is based on another version than
// the current one: then the answer is 409 with the current text, which the writer starts from.
http::Response update_shared(ApiContext& context, const GuessLimits& limits,
                             const http::Request& request, const RequestFields& fields) {
  const store::Share share = find_share(context, fields.text("share_id"));
  const Visitor visitor = admitted_visitor(context, limits, request, fields, share);
  const std::string content = fields.text("content");
  const std::int64_t base_version = fields.whole_number("base_version", 0);
  const store::Millis now = context.clock();
  struct Outcome {
    store::Document document;
    std::int64_t content_version = 0;
    bool written = false;
  };
  const Outcome outcome = context.store.write([&](Repositories& repositories) {
    // The link as it is now: its owner may have changed or deleted it since it was read.
    const auto current = repositories.shares.find(share.id);
    if (!current) throw Rejection(404, std::string(kShareNotFound));
    if (!may_edit(*current, visitor, now)) {
      throw Rejection(403, is_expired(*current, now) ? "Share link has expired, cannot edit"
                                                     : "This share link does not let you edit");
    }
    const auto held = repositories.documents.find(current->account, current->filename);
    if (!held) throw Rejection(404, std::string(kShareNotFound));
    if (base_version != current->content_version) {
      return Outcome{*held, current->content_version, false};
    }
    api::check_quota("Document storage",
                     {repositories.documents.bytes_used(current->account), held->content.size(),
                      content.size(), context.settings.quotas.document_bytes});
    // A newer time than the copy replaced, as for the owner's own saves.
    const store::Document written{current->filename, content,
                                  std::max(now, held->last_modified + 1)};
    repositories.documents.put(current->account, written);
    repositories.shares.count_change(current->account, current->filename);
    return Outcome{written, current->content_version + 1, true};
  });
  if (!outcome.written) {
    return http::json_refusal(409, "The shared document changed meanwhile",
                              shared_text(outcome.document, outcome.content_version));
  }
  return http::json_success("Shared document saved",
                            shared_text(outcome.document, outcome.content_version));
}

// Reading access that a running session keeps checking: an expired link is refused, so that a
// session stops receiving the text the link no longer hands out.
store::Share share_open_to(ApiContext& context, const GuessLimits& limits,
                           const http::Request& request, const RequestFields& fields) {
  store::Share share = find_share(context, fields.text("share_id"));
  admitted_visitor(context, limits, request, fields, share);
  if (is_expired(share, context.clock())) throw Rejection(403, std::string(kShareExpired));
  return share;
}

// The text only when it is not the copy of `since` (the `last_modified` the page holds).
http::Response poll_shared(ApiContext& context, const GuessLimits& limits,
                           const http::Request& request, const RequestFields& fields) {
  const store::Share share = share_open_to(context, limits, request, fields);
  const store::Document document = shared_document(context, share);
  const bool changed =
      !fields.has("since") || fields.whole_number("since", 0) != document.last_modified;
  json data = shared_text(document, share.content_version);
  data["changed"] = changed;
  if (!changed) data["content"] = nullptr;
  return http::json_success("OK", std::move(data));
}

// Longer than any id or name the page makes; what others see of a visitor stays short.
constexpr std::size_t kMaxViewerBytes = 100;

std::string viewer_field(const RequestFields& fields, std::string_view name) {
  std::string value = fields.optional_text(name).value_or("");
  if (value.size() > kMaxViewerBytes) {
    throw Rejection(400, "Field '" + std::string(name) + "' is longer than " +
                             std::to_string(kMaxViewerBytes) + " bytes");
  }
  return value;
}

// Presence is what visitors say of themselves, shown to the others; it grants nothing. A visitor
// counts as able to edit only if it says so and the link is an editable one.
http::Response report_presence(ApiContext& context, const GuessLimits& limits, PresenceBoard& board,
                               const http::Request& request, const RequestFields& fields) {
  const store::Share share = share_open_to(context, limits, request, fields);
  Presence presence{viewer_field(fields, "viewer_id"), viewer_field(fields, "viewer_name"),
                    fields.truth("can_edit") && share.mode == kModeEdit, fields.truth("is_editing"),
                    0};
  if (presence.viewer_id.empty()) throw Rejection(400, "Field 'viewer_id' is required");
  json online = json::array();
  for (const auto& user : board.report(share.id, std::move(presence), context.clock())) {
    online.push_back({{"viewer_id", user.viewer_id},
                      {"viewer_name", user.viewer_name},
                      {"can_edit", user.can_edit},
                      {"is_editing", user.is_editing}});
  }
  return http::json_success("OK", {{"online_users", std::move(online)}});
}

}  // namespace

void add_share_endpoints(http::Router& router, ApiContext& context, GuessLimits limits) {
  // Creating and changing a link may hash its passwords, and reading one may check them: they
  // run on the lane for password work.
  api::add_user_endpoint(router, context, http::Method::get, "/share/list", list_shares,
                         http::Lane::quick);
  api::add_user_endpoint(router, context, http::Method::post, "/share/create", create_share,
                         http::Lane::slow);
  api::add_user_endpoint(router, context, http::Method::post, "/share/properties", change_share,
                         http::Lane::slow);
  api::add_user_endpoint(router, context, http::Method::post, "/share/delete", delete_share,
                         http::Lane::quick);
  // Requests of whoever holds a link, limited per client address like every request without a
  // live token.
  const auto for_link_holders = [&router, &context, limits](std::string_view path, auto endpoint) {
    router.add(http::Method::post, path,
               api::for_anyone(context,
                               [&context, limits, endpoint](const http::Request& request,
                                                            const RequestFields& fields) {
                                 return endpoint(context, limits, request, fields);
                               }),
               http::Lane::slow);
  };
  for_link_holders("/share/get", get_shared);
  for_link_holders("/share/update", update_shared);
  for_link_holders("/share/poll", poll_shared);
  auto board = std::make_shared<PresenceBoard>();
  for_link_holders("/share/presence",
                   [board](ApiContext& service, const GuessLimits& guesses,
                           const http::Request& request, const RequestFields& fields) {
                     return report_presence(service, guesses, *board, request, fields);
                   });
  add_share_view(router, context, limits);
}

}  // namespace quillory::share
