/*
 * Serves the version history of an account's documents: storing a version, listing a page of
 * versions, reading one, restoring one and deleting some or all of them. Every change runs inside
 * one store write, so a Rejection thrown partway (a 404 for an unknown version, a 507 from a quota
 * check) undoes the whole change. Both create and restore add versions through add_version, which
 * checks the history quota and then trims the document's history to kMaxVersionsPerDocument. A
 * restore also writes the document itself, so the document quota is checked as for a save.
 */
#include "api/history_api.h"

#include "api/caller.h"
#include "api/files_api.h"
#include "api/rejection.h"
#include "api/storage_quota.h"
#include "http/json_answer.h"
#include "json_writer.h"

namespace quillory::api {
namespace {

namespace engine = quillory::engine;

using store::Repositories;

// A history page holds this many versions unless the request asks for fewer (or more, up to
// the maximum).
constexpr std::int64_t kDefaultPageSize = 50;
// A larger requested limit is lowered to this value, not refused. A limit of 500 gives pages of
// 200, and the answer reports 200 as its limit.
constexpr std::int64_t kMaxPageSize = 200;

// The new text counts as pure growth, with nothing freed. The quota check runs before keep_newest
// trims, so an account at its quota is refused even when the trim would drop an old version.
// Trimming after the add counts the new version among those kept.
store::Version add_version(Repositories& repositories, const Caller& caller,
                           const std::uint64_t history_quota, const std::string& name,
                           const std::string& content, store::Millis now) {
  check_quota("History storage",
              {repositories.versions.bytes_used(caller.account), 0, content.size(), history_quota});
  auto version = repositories.versions.add(caller.account, name, content, now);
  repositories.versions.keep_newest(caller.account, name, kMaxVersionsPerDocument);
  return version;
}

Rejection version_not_found(std::int64_t version_id) {
  return Rejection(404, "Version " + std::to_string(version_id) + " not found");
}

http::Response create_version(ApiContext& context, const Caller& caller,
                              const RequestFields& fields) {
  const std::string name = checked_file_name(fields);
  const std::string content = fields.text("content");
  // The service's clock stamps versions, so their order never depends on a device's clock.
  const store::Millis now = context.clock();
  // A device that saves the same text twice (an explicit save after the auto-save already sent
  // it) asks twice; the history keeps one version of it.
  const auto [version, added] = context.store.write([&](Repositories& repositories) {
    // Only the newest version is compared. With history A, B, a request with B gets B's existing
    // id and timestamp back, while a request with A adds a third version.
    auto newest = repositories.versions.newest(caller.account, name);
    if (newest && newest->content == content) return std::pair{*newest, false};
    return std::pair{add_version(repositories, caller, context.settings.quotas.history_bytes, name,
                                 content, now),
                     true};
  });
  return http::json_success(added ? "Version stored" : "Version already stored",
                            {{"version_id", version.version_id}, {"timestamp", version.timestamp}});
}

http::Response list_versions(ApiContext& context, const Caller& caller,
                             const RequestFields& fields) {
  const std::string name = checked_file_name(fields);
  // Offset defaults to 0 and may not be negative. Limit defaults to kDefaultPageSize, must be at
  // least 1 and is capped at kMaxPageSize, so both size_t casts below see non-negative values.
  const std::int64_t offset = fields.has("offset") ? fields.whole_number("offset", 0) : 0;
  const std::int64_t limit = std::min(
      fields.has("limit") ? fields.whole_number("limit", 1) : kDefaultPageSize, kMaxPageSize);
  const auto [versions, total] = context.store.read([&](Repositories& repositories) {
    return std::pair{
        repositories.versions.list(caller.account, name, static_cast<std::size_t>(offset),
                                   static_cast<std::size_t>(limit)),
        repositories.versions.count(caller.account, name)};
  });
  engine::JsonWriter data;
  data.beginObject().key("history").beginArray();
  for (const auto& version : versions) {
    data.beginObject()
        .key("version_id")
        .integer(version.version_id)
        .key("timestamp")
        .integer(version.timestamp)
        .key("size")
        .integer(static_cast<std::int64_t>(version.size))
        .key("excerpt")
        .string(version.excerpt)
        .endObject();
  }
  data.endArray();
  data.key("total").integer(static_cast<std::int64_t>(total));
  // The capped limit is echoed, not the requested one.
  data.key("offset").integer(offset).key("limit").integer(limit);
  data.endObject();
  return http::json_success_text("OK", data.take());
}

// One version with its whole text, for previewing or restoring it.
http::Response version_content(ApiContext& context, const Caller& caller,
                               const RequestFields& fields) {
  const std::string name = checked_file_name(fields);
  // Ids start at 1, so 0 or a negative id gets a 400, not a 404.
  const std::int64_t version_id = fields.whole_number("version_id", 1);
  const auto version = context.store.read([&](Repositories& repositories) {
    return repositories.versions.find(caller.account, name, version_id);
  });
  if (!version) throw version_not_found(version_id);
  engine::JsonWriter data;
  data.beginObject()
      .key("version_id")
      .integer(version->version_id)
      .key("timestamp")
      .integer(version->timestamp)
      .key("content")
      .string(version->content)
      .endObject();
  return http::json_success_text("OK", data.take());
}

// The document takes the version's text, and the history gains it as its newest entry, so the
// newest version is the current text again. Text saved since the last version is kept as a
// version first, so a restore never discards anything.
http::Response restore_version(ApiContext& context, const Caller& caller,
                               const RequestFields& fields) {
  const std::string name = checked_file_name(fields);
  const std::int64_t version_id = fields.whole_number("version_id", 1);
  const store::Millis now = context.clock();
  const auto restored = context.store.write([&](Repositories& repositories) {
    const auto version = repositories.versions.find(caller.account, name, version_id);
    if (!version) throw version_not_found(version_id);
    const auto current = repositories.documents.find(caller.account, name);
    const auto newest = repositories.versions.newest(caller.account, name);
    const std::uint64_t quota = context.settings.quotas.history_bytes;
    // The current text is kept only when it is not already the newest version. With newest version
    // A and document text B, B is stored first. When no document exists, nothing is stored here
    // and the restore creates the document again.
    if (current && (!newest || current->content != newest->content)) {
      add_version(repositories, caller, quota, name, current->content, now);
    }
    // This check runs after the safety version is added, so a restore refused for document storage
    // throws inside the write and takes that version back with it.
    check_quota("Document storage", {repositories.documents.bytes_used(caller.account),
                                     current ? current->content.size() : 0, version->content.size(),
                                     context.settings.quotas.document_bytes});
    // The document's last_modified and every version added by this restore carry the same now,
    // which the answer returns as last_modified.
    repositories.documents.put(caller.account, store::Document{name, version->content, now});
    repositories.shares.count_change(caller.account, name);
    // The restored text becomes the newest version, and this record supplies the version_id the
    // answer reports.
    return add_version(repositories, caller, quota, name, version->content, now);
  });
  return http::json_success("Version restored", {{"name", name},
                                                 {"content", restored.content},
                                                 {"last_modified", now},
                                                 {"version_id", restored.version_id}});
}

// `version_ids` deletes a selection (ids already gone are skipped); `version_id` deletes one
// version, or every version of the document when it is 0.
http::Response delete_versions(ApiContext& context, const Caller& caller,
                               const RequestFields& fields) {
  const std::string name = checked_file_name(fields);
  // The two forms behave differently. version_ids takes ids of at least 1, skips unknown ones and
  // reports how many went. version_id takes one id of at least 0: 0 clears the whole history, and
  // an id that matches nothing gets a 404.
  const bool batch = fields.has("version_ids");
  const auto ids = batch ? fields.whole_numbers("version_ids", 1)
                         : std::vector<std::int64_t>{fields.whole_number("version_id", 0)};
  const std::size_t deleted = context.store.write([&](Repositories& repositories) -> std::size_t {
    if (!batch && ids.front() == 0) return repositories.versions.remove_all(caller.account, name);
    const std::size_t removed = repositories.versions.remove(caller.account, name, ids);
    if (!batch && removed == 0) throw version_not_found(ids.front());
    return removed;
  });
  return http::json_success("Versions deleted", {{"deleted", deleted}});
}

}  // namespace

// Reads are GET and changes are POST, so list and version read their fields from the query as
// texts, while the others read a JSON body.
void add_history_endpoints(http::Router& router, ApiContext& context) {
  add_user_endpoint(router, context, http::Method::post, "/files/history/create", create_version);
  add_user_endpoint(router, context, http::Method::get, "/files/history/list", list_versions);
  add_user_endpoint(router, context, http::Method::get, "/files/history/version", version_content);
  add_user_endpoint(router, context, http::Method::post, "/files/history/restore", restore_version);
  add_user_endpoint(router, context, http::Method::post, "/files/history/delete", delete_versions);
}

}  // namespace quillory::api
