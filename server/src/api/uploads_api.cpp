/*
 * Receives multipart uploads from accounts and guests, lists and deletes an account's uploads,
 * serves stored files by name and sweeps expired guest files. An upload reads the form,
 * rate-limits a guest by client address and names each file. It then moves the files into the
 * upload folder and adds their records in one store write, removing the moved files again if that
 * write fails. Guest records carry account 0 and count as gone once guest_lifetime_ms has passed,
 * whether or not the sweep has run. Upload failures use their own answer shape, which upload
 * builds from the three kinds of failure it catches.
 */
#include "api/uploads_api.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>
#include <nlohmann/json.hpp>

#include "api/caller.h"
#include "api/rejection.h"
#include "http/json_answer.h"
#include "uploads/multipart_reader.h"
#include "uploads/served_types.h"
#include "uploads/stored_names.h"

namespace quillory::api {
namespace {

using nlohmann::json;
using store::Repositories;

// The one answer of an upload that is more than a refusal: the account's storage is full.
struct QuotaExceeded {
  // This is thrown as its own type rather than as a Rejection, so that upload can put used and
  // allowed into the answer as separate fields as well as in the message.
  std::uint64_t used = 0;
  std::uint64_t needed = 0;
  std::uint64_t allowed = 0;
};

// Invalid UTF-8 in a name is replaced rather than making dump throw, and no-store keeps these
// answers out of caches.
http::Response json_response(int status, const json& body) {
  http::Response response;
  response.status = status;
  response.content_type = "application/json; charset=utf-8";
  response.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
  response.headers.emplace_back("Cache-Control", "no-store");
  return response;
}

// Uploads answer in a shape of their own ({success, count, urls, message}); `code` is added so
// that callers reading the common shape see the status too.
http::Response upload_failure(int status, const std::string& message, json extra = json::object(),
                              std::optional<int> retry_after = std::nullopt) {
  json body = {{"success", false}, {"code", status}, {"message", message}};
  // Keys in extra are merged in and override the common ones.
  body.update(extra);
  http::Response response = json_response(status, body);
  if (retry_after) response.headers.emplace_back("Retry-After", std::to_string(*retry_after));
  // File names may be in the message; the log keeps only the status.
  response.log_note = "upload refused";
  return response;
}

std::string address_of(std::string_view stored_name) {
  return std::string(kUploadsPrefix) + std::string(stored_name);
}

std::vector<std::string> stored_names(const std::vector<store::Upload>& records) {
  std::vector<std::string> names;
  for (const auto& record : records) names.push_back(record.stored_name);
  return names;
}

// Records for the received files, with the names the service gives them.
std::vector<store::Upload> records_for(const uploads::UploadForm& form, store::AccountId account,
                                       store::Millis now) {
  std::vector<store::Upload> records;
  for (const auto& file : form.files) {
    // A name that is not valid UTF-8 refuses the whole upload, and an empty name is shown as
    // "file". The stored name is generated fresh, and the original name is kept only for display.
    auto name = uploads::displayable_name(file.original_name);
    if (!name) throw Rejection(400, "A file name is not valid UTF-8");
    if (name->empty()) name = "file";
    records.push_back(
        store::Upload{uploads::new_stored_name(*name), *name, file.size, now, account});
  }
  return records;
}

void check_upload_quota(Repositories& repositories, store::AccountId account, std::uint64_t needed,
                        std::uint64_t allowed) {
  const std::uint64_t used = repositories.uploads.bytes_used(account);
  // Unlike check_quota, nothing is counted as freed. For example, used 900, needed 200 and allowed
  // 1000 is refused.
  if (used + needed > allowed) throw QuotaExceeded{used, needed, allowed};
}

http::Response receive_upload(ApiContext& context, const http::Request& request) {
  const UploadSettings& settings = context.settings.uploads;
  uploads::UploadForm form = uploads::read_upload_form(request.body_file, request.content_type,
                                                       settings.limits, settings.folder);
  // The caller is looked up from the form's text fields; when none is found, the upload is treated
  // as a guest's.
  const auto caller = caller_or_guest(context, request, RequestFields::of_texts(form.fields));
  if (!caller) {
    // Only guests are rate-limited, and by then the form has already been read. A wait becomes a
    // 429 whose Retry-After header carries it.
    const auto wait = context.limiter.take("uploads:" + request.client_address, settings.guest_rate,
                                           context.clock());
    if (wait) throw Rejection::too_many("uploads without an account", *wait);
  }
  if (form.files.empty()) throw Rejection(400, "No files were sent in the field \"files[]\"");

  // Every file is named before any is moved, so an invalid name refuses the upload while the
  // folder is still untouched. Guest records get account 0, and only callers with an account meet
  // the quota check below.
  const auto records = records_for(form, caller ? caller->account : 0, context.clock());
  std::uint64_t needed = 0;
  for (const auto& record : records) needed += record.size;
  // The files go into place before their records, so a record never names a missing file.
  for (std::size_t i = 0; i < records.size(); ++i) {
    // records[i] was built from form.files[i], so the shared index pairs each file with its stored
    // name.
    settings.folder.keep(form.files[i].file, records[i].stored_name);
  }
  try {
    context.store.write([&](Repositories& repositories) {
      if (caller) check_upload_quota(repositories, caller->account, needed, settings.account_bytes);
      for (const auto& record : records) repositories.uploads.add(record);
    });
  } catch (...) {
    settings.folder.remove(stored_names(records));
    throw;
  }
  json urls = json::array();
  for (const auto& record : records) urls.push_back(address_of(record.stored_name));
  return json_response(200, {{"success", true},
                             {"code", 200},
                             {"count", records.size()},
                             {"urls", std::move(urls)},
                             {"message", "Uploaded " + std::to_string(records.size()) + " file" +
                                             (records.size() == 1 ? "" : "s")}});
}

// Only these three kinds of failure become upload answers; any other exception propagates
// unchanged.
http::Response upload(ApiContext& context, const http::Request& request) {
  try {
    return receive_upload(context, request);
  } catch (const uploads::FormRefusal& refusal) {
    return upload_failure(refusal.status(), refusal.what());
  } catch (const Rejection& rejection) {
    return upload_failure(rejection.code(), rejection.what(), json::object(),
                          rejection.retry_after_seconds());
  } catch (const QuotaExceeded& full) {
    return upload_failure(507,
                          "Upload storage is full: " + std::to_string(full.used) + " of " +
                              std::to_string(full.allowed) + " bytes used, these files need " +
                              std::to_string(full.needed) + "; delete files to make room",
                          {{"used", full.used}, {"allowed", full.allowed}});
  }
}

http::Response list_uploads(ApiContext& context, const Caller& caller, const RequestFields&) {
  const auto records = context.store.read(
      [&](Repositories& repositories) { return repositories.uploads.list(caller.account); });
  json items = json::array();
  std::uint64_t total = 0;
  for (const auto& record : records) {
    // totalSize sums the listed records and is reported beside the account_bytes quota.
    total += record.size;
    items.push_back({{"name", record.stored_name},
                     {"originalName", record.original_name},
                     {"url", address_of(record.stored_name)},
                     {"type", uploads::served_type(record.stored_name).content_type},
                     {"size", record.size},
                     {"createdAt", record.created_at}});
  }
  return json_response(200, {{"code", 200},
                             {"message", "OK"},
                             {"data", std::move(items)},
                             {"totalSize", total},
                             {"quota", context.settings.uploads.account_bytes}});
}

http::Response delete_upload(ApiContext& context, const Caller& caller,
                             const RequestFields& fields) {
  // The && short-circuits, so a name that fails is_stored_name never reaches the store. remove
  // only matches the caller's own account.
  const std::string name = fields.text("filename");
  // Another user's file and a file that never was answer alike.
  const bool deleted = uploads::is_stored_name(name) && context.store.write([&](Repositories& r) {
    return r.uploads.remove(caller.account, name);
  });
  if (!deleted) throw Rejection(404, "File not found");
  const std::vector<std::string> names{name};
  http::Response answer = http::json_success("File deleted", {{"name", name}});
  // The record is already gone at this point, so a file left on disk is only logged and the answer
  // still reports success.
  if (context.settings.uploads.folder.remove(names) > 0) {
    answer.log_note = "an uploaded file could not be deleted from disk";
  }
  return answer;
}

http::Response not_found() {
  http::Response response;
  response.status = 404;
  response.content_type = "text/plain; charset=utf-8";
  response.body = "Not found\n";
  return response;
}

http::Response serve_upload(ApiContext& context, const http::Request& request) {
  const std::string_view name = std::string_view(request.path).substr(kUploadsPrefix.size());
  // Only a name that passes is_stored_name is looked up or turned into a path inside the upload
  // folder.
  if (!uploads::is_stored_name(name)) return not_found();
  const auto record = context.store.read(
      [&](Repositories& repositories) { return repositories.uploads.find(name); });
  // For a guest file with created_at 1000 and a lifetime of 500, the file is served at time 1500
  // and gives a 404 from 1501 on. Account files never expire by this check.
  const UploadSettings& settings = context.settings.uploads;
  // Expired but not yet swept is gone all the same.
  if (!record ||
      (record->account == 0 && record->created_at + settings.guest_lifetime_ms < context.clock())) {
    return not_found();
  }
  std::ifstream file(settings.folder.file_path(name), std::ios::binary);
  if (!file) return not_found();
  http::Response response;
  // The whole file is read into the response body at once.
  response.body.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  const auto type = uploads::served_type(name);
  response.content_type = type.content_type;
  // served_type works from the stored name and decides both the content type and whether the file
  // is sent as an attachment.
  response.headers.emplace_back(
      "Content-Disposition", uploads::content_disposition(type.attachment, record->original_name));
  // Should a browser ever show the file as a page, it runs in a unique origin without script.
  response.headers.emplace_back("Content-Security-Policy", "sandbox");
  response.headers.emplace_back("Cache-Control", "private, max-age=3600");
  return response;
}

}  // namespace

std::size_t sweep_guest_uploads(ApiContext& context) {
  // Records older than the cutoff leave the store first, then their files are removed. The count
  // returned is the number of records removed, whatever the folder reports.
  const store::Millis cutoff = context.clock() - context.settings.uploads.guest_lifetime_ms;
  const auto names = context.store.write([&](Repositories& repositories) {
    return repositories.uploads.remove_guest_uploads_before(cutoff);
  });
  context.settings.uploads.folder.remove(names);
  return names.size();
}

void add_upload_endpoints(http::Router& router, ApiContext& context) {
  // For example, 2 files of 1000 bytes, 4 text fields of 50 bytes and 100-byte part headers give a
  // limit of 2000 + 6 × 100 + 200 = 2800.
  const auto& limits = context.settings.uploads.limits;
  // Room for every file at its limit, and for the form's fields and part headers.
  const std::uint64_t body_limit =
      limits.file_bytes * limits.files +
      (limits.files + uploads::kMaxTextFields) * uploads::kMaxPartHeaderBytes +
      uploads::kMaxTextFields * uploads::kMaxTextFieldBytes;
  router.add_upload(
      "/external/upload",
      [&context](const http::Request& request) { return upload(context, request); }, body_limit);
  add_user_endpoint(router, context, http::Method::post, "/user_files/list", list_uploads);
  add_user_endpoint(router, context, http::Method::post, "/user_files/delete", delete_upload);
  // Paths under kUploadsPrefix, the same prefix that address_of builds URLs with, go to
  // serve_upload.
  router.add_download(kUploadsPrefix, [&context](const http::Request& request) {
    return serve_upload(context, request);
  });
}

}  // namespace quillory::api
