#include "api/files_api.h"

#include <optional>

#include "api/caller.h"
#include "api/file_names.h"
#include "api/rejection.h"
#include "api/storage_quota.h"
#include "http/json_answer.h"
#include "json_writer.h"

namespace quillory::api {
namespace {

namespace engine = quillory::engine;

using store::Repositories;

void write_document(engine::JsonWriter& writer, const store::Document& document) {
  writer.beginObject()
      .key("name")
      .string(document.name)
      .key("content")
      .string(document.content)
      .key("last_modified")
      .integer(document.last_modified)
      .endObject();
}

http::Response list_files(ApiContext& context, const Caller& caller, const RequestFields&) {
  const auto documents = context.store.read(
      [&](Repositories& repositories) { return repositories.documents.list(caller.account); });
  engine::JsonWriter data;
  data.beginObject().key("files").beginArray();
  for (const auto& document : documents) write_document(data, document);
  data.endArray().endObject();
  return http::json_success_text("OK", data.take());
}

http::Response file_content(ApiContext& context, const Caller& caller,
                            const RequestFields& fields) {
  const std::string name = checked_file_name(fields);
  const auto document = context.store.read([&](Repositories& repositories) {
    return repositories.documents.find(caller.account, name);
  });
  if (!document) throw Rejection(404, "File not found on the server");
  engine::JsonWriter data;
  write_document(data, *document);
  return http::json_success_text("OK", data.take());
}

// The optional `expected_last_modified`: the `last_modified` of the copy the device's change is
// based on, 0 for "no copy". A copy changed meanwhile (by another device) is not overwritten:
// the answer is 409 and the device settles the conflict with its user.
std::optional<store::Millis> expected_last_modified(const RequestFields& fields) {
  if (!fields.has("expected_last_modified")) return std::nullopt;
  return fields.whole_number("expected_last_modified", 0);
}

void check_unchanged(const std::optional<store::Document>& current,
                     std::optional<store::Millis> expected) {
  if (!expected) return;
  const store::Millis held = current ? current->last_modified : 0;
  if (held != *expected) throw Rejection(409, "The document changed on the service");
}

http::Response save_file(ApiContext& context, const Caller& caller, const RequestFields& fields) {
  store::Document document{checked_file_name(fields), fields.text_or_object("content"),
                           context.clock()};
  const auto expected = expected_last_modified(fields);
  context.store.write([&](Repositories& repositories) {
    const auto current = repositories.documents.find(caller.account, document.name);
    check_unchanged(current, expected);
    check_quota("Document storage", {repositories.documents.bytes_used(caller.account),
                                     current ? current->content.size() : 0, document.content.size(),
                                     context.settings.quotas.document_bytes});
    // Every save gets a newer time than the copy it replaces, even within one millisecond, so a
    // time names exactly one copy of a document.
    if (current && document.last_modified <= current->last_modified) {
      document.last_modified = current->last_modified + 1;
    }
    repositories.documents.put(caller.account, document);
    repositories.shares.count_change(caller.account, document.name);
  });
  return http::json_success("File saved",
                            {{"name", document.name}, {"last_modified", document.last_modified}});
}

http::Response delete_file(ApiContext& context, const Caller& caller, const RequestFields& fields) {
  const std::string name = checked_file_name(fields);
  const auto expected = expected_last_modified(fields);
  const bool deleted = context.store.write([&](Repositories& repositories) {
    // A copy already gone is the outcome asked for, whatever the device expected.
    const auto current = repositories.documents.find(caller.account, name);
    if (current) check_unchanged(current, expected);
    // A link to a document that is gone must not come back to life with a new one of that name.
    repositories.shares.remove_for_document(caller.account, name);
    return repositories.documents.remove(caller.account, name);
  });
  // Deleting what is already gone succeeds: renames and folder deletions ask the service to
  // delete names that may never have been uploaded, and the outcome the user wants holds.
  return http::json_success(deleted ? "File deleted" : "File was not on the server",
                            {{"name", name}, {"deleted", deleted}});
}

}  // namespace

std::string checked_file_name(const RequestFields& fields) {
  std::string name = fields.text("filename");
  if (auto problem = file_name_problem(name)) throw Rejection(400, *problem);
  return name;
}

void add_files_endpoints(http::Router& router, ApiContext& context) {
  add_user_endpoint(router, context, http::Method::get, "/files", list_files);
  add_user_endpoint(router, context, http::Method::get, "/files/content", file_content);
  add_user_endpoint(router, context, http::Method::post, "/files/save", save_file);
  add_user_endpoint(router, context, http::Method::post, "/files/delete", delete_file);
}

}  // namespace quillory::api
