#include "api/convert_api.h"

#include <sodium.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>

#include "api/caller.h"
#include "api/in_flight_slot.h"
#include "api/rejection.h"
#include "api/uploads_api.h"
#include "convert/child_process.h"
#include "convert/layout_settings.h"
#include "convert/markdown_html.h"
#include "convert/pandoc_document.h"
#include "convert/upload_references.h"
#include "convert/work_folder.h"
#include "http/json_answer.h"
#include "uploads/served_types.h"
#include "uploads/stored_names.h"

namespace quillory::api {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kPandoc = "/usr/bin/pandoc";
// Generous for WeasyPrint and pandoc on a long document; a page built to exhaust memory fails
// here instead of pushing the service's own memory out.
constexpr std::uint64_t kConverterAddressSpace = 3ULL * 1024 * 1024 * 1024;
constexpr std::uint64_t kConverterFileBytes = 256ULL * 1024 * 1024;
// Pictures of own uploads copied into one Word file, together.
constexpr std::uint64_t kMaxEmbeddedBytes = 64ULL * 1024 * 1024;
// Markdown nests one level per quote or list; pandoc's form of it a few levels more.
constexpr int kMaxDocumentDepth = 1000;
// The driver's exit statuses for a refusal it can name.
constexpr int kTooManyPages = 3;
constexpr int kCannotLayOut = 4;
constexpr std::string_view kWordType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document";

struct Converters {
  ApiContext& context;
  ConvertLimits limits;
  std::atomic<int> running{0};
};

void write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file.flush()) throw std::runtime_error("cannot write a conversion's input");
}

std::string read_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string limited_input(const Converters& converters, const RequestFields& fields,
                          std::string_view name, std::string_view what) {
  std::string text = fields.text(name);
  if (text.size() > converters.limits.max_input_bytes) {
    throw Rejection(413, std::string(what) + " is larger than " +
                             std::to_string(converters.limits.max_input_bytes) +
                             " bytes, the most this service converts");
  }
  return text;
}

// The uploads a conversion may read: those named in the input that exist and have not expired,
// by stored name.
json readable_uploads(ApiContext& context, const std::vector<std::string>& names) {
  json files = json::object();
  const UploadSettings& settings = context.settings.uploads;
  const store::Millis now = context.clock();
  for (const auto& name : names) {
    const auto record =
        context.store.read([&](store::Repositories& r) { return r.uploads.find(name); });
    if (!record ||
        (record->account == 0 && record->created_at + settings.guest_lifetime_ms < now)) {
      continue;
    }
    files[name] = settings.folder.file_path(name).string();
  }
  return files;
}

// Runs the programs of one conversion one after another within one time budget.
class Steps {
 public:
  explicit Steps(const ConvertLimits& limits)
      : deadline_(std::chrono::steady_clock::now() + limits.wall_time), limits_(limits) {}

  convert::ChildResult run(std::vector<std::string> arguments, const convert::WorkFolder& folder,
                           const fs::path& input, const fs::path& output) const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline_ - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {convert::ChildEnd::timed_out};
    return convert::run_child({std::move(arguments),
                               folder.path(),
                               input,
                               output,
                               folder / "errors.txt",
                               {left, kConverterAddressSpace, kConverterFileBytes}});
  }

  // Turns a failed run into the answer's refusal.
  void check(const convert::ChildResult& result, std::string_view what) const {
    if (result.succeeded()) return;
    if (result.end == convert::ChildEnd::timed_out) {
      throw Rejection(504, std::string(what) + " took longer than " +
                               std::to_string(limits_.wall_time.count()) +
                               " seconds and was stopped");
    }
    throw Rejection(500, std::string(what) + " failed");
  }

 private:
  std::chrono::steady_clock::time_point deadline_;
  const ConvertLimits& limits_;
};

// Told at once, with a time to come back, rather than left to queue behind the running ones.
http::Response busy() {
  http::Response response =
      http::json_failure(503, "The converter is busy, please try again in a minute");
  response.headers.emplace_back("Retry-After", "30");
  return response;
}

http::Response convert_markdown(Converters& converters, const RequestFields& fields) {
  const std::string markdown = limited_input(converters, fields, "content", "The Markdown");
  return http::json_success("Converted", convert::markdown_to_html(markdown));
}

// The PDF is kept like an upload without an account: served from the uploads' address, and
// swept when a guest's upload would be, whoever asked for it.
std::string keep_pdf(ApiContext& context, const fs::path& pdf) {
  const UploadSettings& settings = context.settings.uploads;
  const std::string name = uploads::new_stored_name("document.pdf");
  uploads::IncomingFile file(pdf);
  const store::Upload record{name, "document.pdf", fs::file_size(pdf), context.clock(), 0};
  settings.folder.keep(file, name);
  try {
    context.store.write([&](store::Repositories& r) { r.uploads.add(record); });
  } catch (...) {
    settings.folder.remove(std::vector<std::string>{name});
    throw;
  }
  return std::string(kUploadsPrefix) + name;
}

// The page reads the address beside `code`; `data` carries it too, as every answer's payload.
http::Response pdf_created(const std::string& url) {
  http::Response response;
  response.content_type = "application/json; charset=utf-8";
  response.body = json{
      {"code", 200},
      {"message", "PDF created"},
      {"data", {{"url", url}}},
      {"url", url}}.dump();
  response.headers.emplace_back("Cache-Control", "no-store");
  return response;
}

http::Response convert_pdf(Converters& converters, const RequestFields& fields) {
  const std::string html = limited_input(converters, fields, "html", "The HTML");
  const auto settings = convert::layout_settings_of(fields.optional_object("settings"));
  const InFlightSlot slot(converters.running, converters.limits.max_running);
  if (!slot.taken()) return busy();

  ApiContext& context = converters.context;
  const convert::WorkFolder folder(context.settings.uploads.folder.incoming());
  write_file(folder / "page.html", html);
  write_file(folder / "uploads.json",
             readable_uploads(context, convert::upload_names_in(html)).dump());
  const Steps steps(converters.limits);
  const auto result =
      steps.run({kPython, "-I", (converters.limits.helper_dir / "pdf_driver.py").string(),
                 (folder / "page.html").string(), (folder / "uploads.json").string(),
                 (folder / "document.pdf").string(), std::to_string(settings.page_margin_mm),
                 std::to_string(converters.limits.max_pages)},
                folder, {}, {});
  if (result.end == convert::ChildEnd::exited && result.exit_code == kTooManyPages) {
    throw Rejection(413, "The document has more than " +
                             std::to_string(converters.limits.max_pages) +
                             " pages, the most this service lays out");
  }
  if (result.end == convert::ChildEnd::exited && result.exit_code == kCannotLayOut) {
    throw Rejection(422, "The HTML could not be laid out as pages");
  }
  steps.check(result, "The PDF conversion");
  return pdf_created(keep_pdf(context, folder / "document.pdf"));
}

std::string data_address(std::string_view content_type, const std::string& bytes) {
  std::string encoded(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL),
                      '\0');
  sodium_bin2base64(encoded.data(), encoded.size(),
                    reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  encoded.pop_back();  // the terminating zero
  return "data:" + std::string(content_type) + ";base64," + encoded;
}

// Pictures the Word file may hold: data pictures as they are, and own uploads that are
// pictures, copied in, up to kMaxEmbeddedBytes in all.
convert::PictureSource picture_source(const json& readable) {
  auto embedded = std::make_shared<std::uint64_t>(0);
  return [&readable, embedded](std::string_view address) -> std::optional<std::string> {
    if (address.starts_with("data:image/")) return std::string(address);
    const auto name = convert::upload_name_of(address);
    if (!name || !readable.contains(*name)) return std::nullopt;
    const auto type = uploads::served_type(*name).content_type;
    if (!type.starts_with("image/") || type == "image/svg+xml") return std::nullopt;
    const std::string bytes = read_file(readable.at(*name).get<std::string>());
    if (*embedded + bytes.size() > kMaxEmbeddedBytes) return std::nullopt;
    *embedded += bytes.size();
    return data_address(type, bytes);
  };
}

json parsed_document(const std::string& text) {
  using Event = json::parse_event_t;
  bool too_deep = false;
  auto document = json::parse(
      text,
      [&too_deep](int depth, Event event, json&) {
        if ((event == Event::object_start || event == Event::array_start) &&
            depth >= kMaxDocumentDepth) {
          too_deep = true;
        }
        return !too_deep;
      },
      false);
  if (too_deep) throw Rejection(413, "The Markdown is nested too deeply to convert");
  if (document.is_discarded()) throw Rejection(500, "The Word conversion failed");
  return document;
}

http::Response convert_docx(Converters& converters, const RequestFields& fields) {
  const std::string markdown = limited_input(converters, fields, "markdown", "The Markdown");
  const auto settings = convert::layout_settings_of(fields.optional_object("settings"));
  const InFlightSlot slot(converters.running, converters.limits.max_running);
  if (!slot.taken()) return busy();

  ApiContext& context = converters.context;
  const convert::WorkFolder folder(context.settings.uploads.folder.incoming());
  const Steps steps(converters.limits);
  write_file(folder / "document.md", markdown);
  // Reading Markdown needs no file at all: the sandbox keeps it so.
  steps.check(steps.run({kPandoc, "--sandbox", "--from", "gfm+tex_math_dollars", "--to", "json"},
                        folder, folder / "document.md", folder / "document.json"),
              "The Word conversion");
  json document = parsed_document(read_file(folder / "document.json"));
  const json readable = readable_uploads(context, convert::upload_names_in(markdown));
  convert::confine_document(document, picture_source(readable));
  write_file(folder / "confined.json",
             document.dump(-1, ' ', false, json::error_handler_t::replace));
  write_file(folder / "settings.json", convert::to_json(settings).dump());

  steps.check(steps.run({kPandoc, "--print-default-data-file", "reference.docx"}, folder, {},
                        folder / "default.docx"),
              "The Word conversion");
  steps.check(
      steps.run({kPython, "-I", (converters.limits.helper_dir / "docx_reference.py").string(),
                 (folder / "settings.json").string(), (folder / "default.docx").string(),
                 (folder / "reference.docx").string()},
                folder, {}, {}),
      "The Word conversion");
  // pandoc 2.17's sandbox cannot write Word files, so this step runs without it; the document
  // it reads names no file or address any more, and it runs inside the empty work folder.
  steps.check(steps.run({kPandoc, "--from", "json", "--to", "docx", "--resource-path", ".",
                         "--reference-doc", "reference.docx", "--output", "document.docx"},
                        folder, folder / "confined.json", {}),
              "The Word conversion");

  http::Response response;
  response.content_type = std::string(kWordType);
  response.body = read_file(folder / "document.docx");
  response.headers.emplace_back("Content-Disposition", "attachment; filename=\"document.docx\"");
  response.headers.emplace_back("Cache-Control", "no-store");
  return response;
}

using Conversion = http::Response (*)(Converters&, const RequestFields&);

VisitorEndpoint endpoint(std::shared_ptr<Converters> converters, Conversion conversion) {
  return [converters = std::move(converters), conversion](const RequestFields& fields) {
    return conversion(*converters, fields);
  };
}

}  // namespace

void add_convert_endpoints(http::Router& router, ApiContext& context, ConvertLimits limits) {
  const VisitorLimits visitor_limits{"convert", limits.per_user, limits.per_guest, true};
  // Shared by the handlers, which the router keeps for the service's life.
  auto converters = std::make_shared<Converters>(context, std::move(limits));
  // Markdown is converted in the service itself, in milliseconds.
  router.add(http::Method::post, "/convert/markdown",
             for_visitor(context, visitor_limits, endpoint(converters, convert_markdown)));
  // The other converters keep a thread waiting for seconds: the lane for waiting on other
  // programs.
  router.add(http::Method::post, "/convert/pdf",
             for_visitor(context, visitor_limits, endpoint(converters, convert_pdf)),
             http::Lane::upstream);
  router.add(http::Method::post, "/convert/docx",
             for_visitor(context, visitor_limits, endpoint(converters, convert_docx)),
             http::Lane::upstream);
}

}  // namespace quillory::api
