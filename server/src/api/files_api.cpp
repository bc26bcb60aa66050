#include "api/files_api.h"

#include "api/caller.h"
#include "api/file_names.h"
#include "api/rejection.h"
#include "http/json_answer.h"
#include "json_writer.h"

namespace quillory::api {
namespace {

namespace engine = quillory::engine;

using store::Repositories;

void write_document(engine::JsonWriter& writer, const store::Document& document) {
  writer.beginObject()
      .key("name").string(document.name)
      .key("content").string(document.content)
      .key("last_modified").integer(document.last_modified)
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

http::Response file_content(ApiContext& context, const Caller& caller, const RequestFields& fields) {
  const std::string name = checked_file_name(fields);
  const auto document = context.store.read(
      [&](Repositories& repositories) { return repositories.documents.find(caller.account, name); });
  if (!document) throw Rejection(404, "File not found on the server");
  engine::JsonWriter data;
  write_document(data, *document);
  return http::json_success_text("OK", data.take());
}

http::Response save_file(ApiContext& context, const Caller& caller, const RequestFields& fields) {
  store::Document document{checked_file_name(fields), fields.text_or_object("content"), context.clock()};
  context.store.write(
      [&](Repositories& repositories) { repositories.documents.put(caller.account, document); });
  return http::json_success("File saved", {{"name", document.name},
                                           {"last_modified", document.last_modified}});
}

http::Response delete_file(ApiContext& context, const Caller& caller, const RequestFields& fields) {
  const std::string name = checked_file_name(fields);
  const bool deleted = context.store.write(
      [&](Repositories& repositories) { return repositories.documents.remove(caller.account, name); });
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
