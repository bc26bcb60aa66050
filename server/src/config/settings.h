#pragma once
// The service's settings from the command line, each also from the environment
// (QUILLORY_HOST for --host and so on); a flag wins over the environment.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillory::config {

struct Settings {
  std::string host = "127.0.0.1";
  std::uint16_t port = 8787;  // 0 picks a free port, which is then logged
  std::string data_dir;       // empty: the default under the user's data directory
  std::string web_root;       // empty: no web UI, only the API and version.txt
  std::uint64_t max_body_bytes = 20ULL * 1024 * 1024;
  std::int64_t token_ttl_seconds = 7LL * 24 * 60 * 60;
  std::int64_t renewal_ttl_seconds = 30LL * 24 * 60 * 60;
  double guest_rate = 120;  // requests per minute per client address without a token; 0 = off
  double user_rate = 1200;  // requests per minute per logged-in user; 0 = off
  // Wrong passwords per account per login window from addresses it never logged in from (each
  // address is also slowed down on its own); 0 = off.
  double login_failures = 30;
  std::int64_t login_window_seconds = 15 * 60;
  // Pages of other origins that may read answers, besides the service's own; by default the
  // desktop program's page, which runs on its own scheme.
  std::vector<std::string> allowed_origins = {"quillory://localhost"};
  // How long a connection may wait for a request's first byte, and then for the rest of its
  // header, before it is closed: an idle or trickling client must not hold a descriptor.
  std::int64_t first_byte_timeout_seconds = 10;
  std::int64_t header_timeout_seconds = 10;
  std::uint32_t max_connections_per_address = 64;
  std::uint32_t max_connections = 0;  // 0: as many as the descriptor limit leaves room for
  // Bytes each account may keep in its documents, and separately in their versions, so that a
  // full history never stops the saving of documents.
  std::uint64_t document_quota_bytes = 256ULL * 1024 * 1024;
  std::uint64_t history_quota_bytes = 1024ULL * 1024 * 1024;
  // The language model behind /ai: a server speaking the chat-completions protocol. Without a
  // base address every /ai request is answered at once that AI is not configured.
  std::string ai_base_url;  // without a trailing slash, e.g. http://127.0.0.1:8080/v1
  std::string ai_model;
  // A file holding the upstream's API key; the key may instead come from QUILLORY_AI_KEY, and
  // never from the command line, where every user of the machine could read it.
  std::string ai_key_file;
  std::int64_t ai_timeout_seconds = 60;
  double ai_user_rate = 30;  // /ai requests per minute per logged-in user; 0 = unlimited
  double ai_guest_rate = 5;  // per client address without a login; 0 = only users may use AI
  std::uint64_t ai_max_input_chars = 60000;  // characters of text one /ai request may send
  // Uploaded files: bytes per file, files per request, bytes per account; and for uploads
  // without an account, how many per hour one address may make and how long they are kept.
  std::uint64_t upload_file_bytes = 32ULL * 1024 * 1024;
  std::uint32_t upload_files = 10;
  std::uint64_t upload_quota_bytes = 512ULL * 1024 * 1024;
  double guest_uploads = 20;
  std::int64_t guest_upload_lifetime_seconds = 2 * 60 * 60;
  // Conversions (/convert): Markdown or HTML bytes per request, pages of a PDF, seconds one PDF
  // or Word conversion may take before its programs are killed, conversions running at once,
  // and requests per minute per user and per address without a login.
  std::uint64_t convert_max_input_bytes = 8ULL * 1024 * 1024;
  std::uint32_t convert_max_pages = 500;
  std::int64_t convert_timeout_seconds = 60;
  std::uint32_t convert_concurrency = 2;
  double convert_user_rate = 30;
  double convert_guest_rate = 10;
  std::string convert_helper_dir;  // empty: the folder of the service's own program
};

// What the command line asked for: serve with these settings, or print a text and exit.
struct Serve {
  Settings settings;
};
struct Exit {
  std::string text;
  int exit_code = 0;
};
using Command = std::variant<Serve, Exit>;

using Environment = std::function<std::optional<std::string>(std::string_view name)>;

// Reads the arguments after the program name. Unknown flags and bad values give an Exit with
// the reason and exit code 2.
Command parse_command_line(std::span<const std::string_view> arguments,
                           const Environment& environment);

// $XDG_DATA_HOME/quillory-server, else ~/.local/share/quillory-server.
std::string default_data_dir(const Environment& environment);

std::string usage();

}  // namespace quillory::config
