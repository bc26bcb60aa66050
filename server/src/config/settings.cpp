/*
 * Turns environment variables and command-line options into Settings, or into an exit with a
 * message and status. One table pairs each flag with its variable, help text and an Apply function
 * that checks a value and stores it through a pointer to a Settings member; the factories below
 * build those functions. parse_command_line walks the table once for the environment, then walks
 * the arguments, so a flag overrides its variable, and last checks combinations and fills the
 * default data folder. usage prints the same table, so the help lists exactly the accepted
 * options.
 */
#include "config/settings.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <vector>

namespace quillory::config {
namespace {

using Apply = std::function<std::optional<std::string>(Settings&, std::string_view)>;

// One row of the option table; flag and variable set the same field.
struct Option {
  std::string_view flag;
  std::string_view variable;
  std::string_view help;
  // Stores the value; answers what is wrong with it, or nothing.
  Apply apply;
};

// Accepts only the whole text as a decimal number of the given type: "12s", " 12", "+12", "" and
// values out of the type's range give nothing, and a minus sign fails for unsigned types.
template <class Number>
std::optional<Number> parse_number(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// may_be_empty decides whether an empty value is refused or stored as it is.
Apply text_into(std::string Settings::*field, bool may_be_empty) {
  return [field, may_be_empty](Settings& settings,
                               std::string_view value) -> std::optional<std::string> {
    if (value.empty() && !may_be_empty) return "must not be empty";
    settings.*field = value;
    return std::nullopt;
  };
}

// Parses a 32-bit unsigned count and stores it in a double field; 0 is accepted, which the help
// texts give as unlimited. problem is the whole message when the value does not parse.
Apply count_into(double Settings::*field, std::string_view problem) {
  return
      [field, problem](Settings& settings, std::string_view value) -> std::optional<std::string> {
        const auto count = parse_number<std::uint32_t>(value);
        if (!count) return std::string(problem);
        settings.*field = *count;
        return std::nullopt;
      };
}

// Every per-minute rate shares this message.
Apply rate_into(double Settings::*field) {
  return count_into(field, "must be a whole number of requests per minute");
}

Apply positive_seconds_into(std::int64_t Settings::*field) {
  return [field](Settings& settings, std::string_view value) -> std::optional<std::string> {
    const auto seconds = parse_number<std::int64_t>(value);
    // The upper bound keeps the seconds times 1000 within int64, so they can become milliseconds
    // without overflow.
    if (!seconds || *seconds <= 0 || *seconds > std::numeric_limits<std::int64_t>::max() / 1000) {
      return "must be a positive number of seconds";
    }
    settings.*field = *seconds;
    return std::nullopt;
  };
}

// Seconds up to a day: longer would turn the waits into lockouts.
Apply seconds_into(std::int64_t Settings::*field) {
  return [field](Settings& settings, std::string_view value) -> std::optional<std::string> {
    const auto seconds = parse_number<std::int64_t>(value);
    // 24 * 60 * 60 = 86400 is the highest value accepted; 0 and negatives fail too.
    if (!seconds || *seconds <= 0 || *seconds > 24 * 60 * 60) return "must be 1 to 86400 seconds";
    settings.*field = *seconds;
    return std::nullopt;
  };
}

Apply connections_into(std::uint32_t Settings::*field, bool zero_allowed) {
  return [field, zero_allowed](Settings& settings,
                               std::string_view value) -> std::optional<std::string> {
    const auto count = parse_number<std::uint32_t>(value);
    // Zero passes only when zero_allowed; for --max-connections it stands for what the file
    // descriptor limit leaves room for, as its help says.
    if (!count || (*count == 0 && !zero_allowed)) {
      return zero_allowed ? "must be a whole number of connections"
                          : "must be a positive number of connections";
    }
    settings.*field = *count;
    return std::nullopt;
  };
}

// A count from 1 to `highest` of the things the problem names ("must be 1 to 64 conversions").
Apply count_within(std::uint32_t Settings::*field, std::uint32_t highest, std::string_view things) {
  return [field, highest, things](Settings& settings,
                                  std::string_view value) -> std::optional<std::string> {
    const auto count = parse_number<std::uint32_t>(value);
    // highest caps the count: count_within(field, 64, "conversions") refuses 65 with "must be 1 to
    // 64 conversions".
    if (!count || *count == 0 || *count > highest) {
      return "must be 1 to " + std::to_string(highest) + " " + std::string(things);
    }
    settings.*field = *count;
    return std::nullopt;
  };
}

Apply bytes_into(std::uint64_t Settings::*field) {
  return [field](Settings& settings, std::string_view value) -> std::optional<std::string> {
    const auto bytes = parse_number<std::uint64_t>(value);
    // Zero is refused, so every byte limit stored here is at least 1.
    if (!bytes || *bytes == 0) return "must be a positive number of bytes";
    settings.*field = *bytes;
    return std::nullopt;
  };
}

// A comma-separated list; blanks around the names are dropped, and an empty value allows none.
std::optional<std::string> apply_origins(Settings& settings, std::string_view value) {
  // Each call replaces the whole list, so a later source of the option does not add to an earlier
  // one.
  std::vector<std::string> origins;
  while (!value.empty()) {
    // With no comma left, find gives npos and min turns it into the end, so the last name is
    // taken; the prefix removal then empties value and ends the loop.
    const std::size_t comma = std::min(value.find(','), value.size());
    std::string_view origin = value.substr(0, comma);
    value.remove_prefix(std::min(comma + 1, value.size()));
    while (!origin.empty() && origin.front() == ' ') origin.remove_prefix(1);
    while (!origin.empty() && origin.back() == ' ') origin.remove_suffix(1);
    // Blank entries, as in "a,,b" or after a trailing comma, are skipped rather than refused.
    if (origin.empty()) continue;
    if (origin == "*") return "must name origins; \"*\" would let every web page read answers";
    if (origin.find("://") == std::string_view::npos) {
      return "must be origins such as https://notes.example.org";
    }
    origins.emplace_back(origin);
  }
  settings.allowed_origins = std::move(origins);
  return std::nullopt;
}

// An http or https address; the trailing slashes go, so paths can be appended. Credentials in
// it would end up in the log, which names the address: the key has its own setting.
std::optional<std::string> apply_ai_base_url(Settings& settings, std::string_view value) {
  while (value.ends_with('/')) value.remove_suffix(1);
  // An empty value, also one that was only slashes, is accepted and leaves AI off.
  if (!value.empty() && !value.starts_with("http://") && !value.starts_with("https://")) {
    return "must be an http:// or https:// address such as http://127.0.0.1:8080/v1";
  }
  const std::string_view authority = value.substr(0, value.find_first_of("/?#", 8));
  if (authority.find('@') != std::string_view::npos) {
    return "must not hold a user name or password: give the key with --ai-key-file";
  }
  settings.ai_base_url = value;
  return std::nullopt;
}

// The table is built once, on first use; its order is the order of the help text and of reading
// the environment.
const std::vector<Option>& options() {
  static const std::vector<Option> all = {
      {"--host", "QUILLORY_HOST", "address to listen on (default 127.0.0.1)",
       text_into(&Settings::host, false)},
      {"--port", "QUILLORY_PORT", "port to listen on (default 8787; 0 picks a free one)",
       [](Settings& s, std::string_view v) -> std::optional<std::string> {
         // Parsing as uint16_t turns anything above 65535 into a failure; 0 is stored and, as the
         // help says, lets a free port be picked.
         const auto port = parse_number<std::uint16_t>(v);
         if (!port) return "must be a port number from 0 to 65535";
         s.port = *port;
         return std::nullopt;
       }},
      {"--data-dir", "QUILLORY_DATA_DIR",
       "folder for the database (default $XDG_DATA_HOME/quillory-server)",
       text_into(&Settings::data_dir, false)},
      {"--web-root", "QUILLORY_WEB_ROOT", "folder of the built web UI to serve at / (e.g. dist)",
       text_into(&Settings::web_root, true)},
      {"--max-body-bytes", "QUILLORY_MAX_BODY_BYTES",
       "largest accepted request body (default 20971520, 20 MiB)",
       [](Settings& s, std::string_view v) -> std::optional<std::string> {
         // Same rule as bytes_into, written out for this field.
         const auto bytes = parse_number<std::uint64_t>(v);
         if (!bytes || *bytes == 0) return "must be a positive number of bytes";
         s.max_body_bytes = *bytes;
         return std::nullopt;
       }},
      {"--token-ttl", "QUILLORY_TOKEN_TTL",
       "seconds a login token stays valid (default 604800, 7 days)",
       positive_seconds_into(&Settings::token_ttl_seconds)},
      {"--renewal-ttl", "QUILLORY_RENEWAL_TTL",
       "seconds a renewal token stays valid; each renewal hands out a new one (default 2592000, "
       "30 days)",
       positive_seconds_into(&Settings::renewal_ttl_seconds)},
      {"--guest-rate", "QUILLORY_GUEST_RATE",
       "requests per minute per client address without a login (default 120; 0 = unlimited)",
       rate_into(&Settings::guest_rate)},
      {"--user-rate", "QUILLORY_USER_RATE",
       "requests per minute per logged-in user (default 1200; 0 = unlimited)",
       rate_into(&Settings::user_rate)},
      {"--login-failures", "QUILLORY_LOGIN_FAILURES",
       "wrong passwords per account per login window from addresses it never logged in from "
       "(default 30; 0 = unlimited)",
       count_into(&Settings::login_failures, "must be a whole number of failed logins")},
      {"--login-window", "QUILLORY_LOGIN_WINDOW",
       "seconds in which the login failures' budget refills, and the longest wait one address is "
       "given after wrong passwords (default 900, 15 minutes)",
       seconds_into(&Settings::login_window_seconds)},
      {"--allowed-origins", "QUILLORY_ALLOWED_ORIGINS",
       "comma-separated origins of other web pages that may use the API, besides the service's "
       "own (default quillory://localhost, the desktop program; empty allows none)",
       apply_origins},
      {"--first-byte-timeout", "QUILLORY_FIRST_BYTE_TIMEOUT",
       "seconds a connection may stay silent before a request starts (default 10)",
       seconds_into(&Settings::first_byte_timeout_seconds)},
      {"--header-timeout", "QUILLORY_HEADER_TIMEOUT",
       "seconds from a request's first byte to the end of its header (default 10)",
       seconds_into(&Settings::header_timeout_seconds)},
      {"--max-connections-per-address", "QUILLORY_MAX_CONNECTIONS_PER_ADDRESS",
       "open connections per client address (an IPv6 /64) (default 64)",
       connections_into(&Settings::max_connections_per_address, false)},
      {"--max-connections", "QUILLORY_MAX_CONNECTIONS",
       "open connections in total (default 0: what the file descriptor limit leaves room for)",
       connections_into(&Settings::max_connections, true)},
      {"--document-quota", "QUILLORY_DOCUMENT_QUOTA",
       "bytes of documents per account (default 268435456, 256 MiB)",
       bytes_into(&Settings::document_quota_bytes)},
      {"--history-quota", "QUILLORY_HISTORY_QUOTA",
       "bytes of document versions per account (default 1073741824, 1 GiB)",
       bytes_into(&Settings::history_quota_bytes)},
      {"--ai-base-url", "QUILLORY_AI_BASE_URL",
       "address of a chat-completions server for the /ai endpoints, up to but without "
       "/chat/completions (default none: AI is off)",
       apply_ai_base_url},
      {"--ai-model", "QUILLORY_AI_MODEL", "model name sent to that server (needed with a base)",
       text_into(&Settings::ai_model, false)},
      {"--ai-key-file", "QUILLORY_AI_KEY_FILE",
       "file holding the server's API key (or set QUILLORY_AI_KEY; default none)",
       text_into(&Settings::ai_key_file, true)},
      {"--ai-timeout", "QUILLORY_AI_TIMEOUT",
       "seconds an /ai request may wait for the model (default 60)",
       seconds_into(&Settings::ai_timeout_seconds)},
      {"--ai-user-rate", "QUILLORY_AI_USER_RATE",
       "/ai requests per minute per logged-in user (default 30; 0 = unlimited)",
       rate_into(&Settings::ai_user_rate)},
      {"--ai-guest-rate", "QUILLORY_AI_GUEST_RATE",
       "/ai requests per minute per client address without a login (default 5; 0 = only "
       "logged-in users may use AI)",
       rate_into(&Settings::ai_guest_rate)},
      {"--ai-max-input", "QUILLORY_AI_MAX_INPUT",
       "characters of text one /ai request may send to the model (default 60000)",
       [](Settings& s, std::string_view v) -> std::optional<std::string> {
         // A positive count of characters, parsed as 64-bit, unlike the 32-bit counts above.
         const auto count = parse_number<std::uint64_t>(v);
         if (!count || *count == 0) return "must be a positive number of characters";
         s.ai_max_input_chars = *count;
         return std::nullopt;
       }},
      {"--upload-file-bytes", "QUILLORY_UPLOAD_FILE_BYTES",
       "largest uploaded file (default 33554432, 32 MiB)",
       bytes_into(&Settings::upload_file_bytes)},
      {"--upload-files", "QUILLORY_UPLOAD_FILES", "files per upload request (default 10)",
       count_within(&Settings::upload_files, 1000, "files")},
      {"--upload-quota", "QUILLORY_UPLOAD_QUOTA",
       "bytes of uploaded files per account (default 536870912, 512 MiB)",
       bytes_into(&Settings::upload_quota_bytes)},
      {"--guest-uploads", "QUILLORY_GUEST_UPLOADS",
       "uploads per hour per client address without a login (default 20; 0 = unlimited)",
       count_into(&Settings::guest_uploads, "must be a whole number of uploads per hour")},
      {"--guest-upload-lifetime", "QUILLORY_GUEST_UPLOAD_LIFETIME",
       "seconds an upload without a login is kept (default 7200, 2 hours)",
       positive_seconds_into(&Settings::guest_upload_lifetime_seconds)},
      {"--convert-max-input", "QUILLORY_CONVERT_MAX_INPUT",
       "bytes of Markdown or HTML one conversion may send (default 8388608, 8 MiB)",
       bytes_into(&Settings::convert_max_input_bytes)},
      {"--convert-max-pages", "QUILLORY_CONVERT_MAX_PAGES",
       "pages a PDF conversion may lay out (default 500)",
       count_within(&Settings::convert_max_pages, 100000, "pages")},
      {"--convert-timeout", "QUILLORY_CONVERT_TIMEOUT",
       "seconds a PDF or Word conversion may take before it is stopped (default 60)",
       seconds_into(&Settings::convert_timeout_seconds)},
      {"--convert-concurrency", "QUILLORY_CONVERT_CONCURRENCY",
       "PDF and Word conversions running at once; more are answered busy (default 2)",
       count_within(&Settings::convert_concurrency, 64, "conversions")},
      {"--convert-user-rate", "QUILLORY_CONVERT_USER_RATE",
       "/convert requests per minute per logged-in user (default 30; 0 = unlimited)",
       rate_into(&Settings::convert_user_rate)},
      {"--convert-guest-rate", "QUILLORY_CONVERT_GUEST_RATE",
       "/convert requests per minute per client address without a login (default 10; 0 = "
       "unlimited)",
       rate_into(&Settings::convert_guest_rate)},
      {"--convert-helper-dir", "QUILLORY_CONVERT_HELPER_DIR",
       "folder of pdf_driver.py and docx_reference.py (default: the folder of quillory-server)",
       text_into(&Settings::convert_helper_dir, false)},
  };
  return all;
}

// Exit status 2 for a bad option or value, with the reason, a blank line and the full usage text.
Exit refuse(const std::string& reason) { return Exit{reason + "\n\n" + usage(), 2}; }

}  // namespace

std::string usage() {
  std::string text =
      "Usage: quillory-server [options]\n"
      "Serves the Quillory API under /api and the web UI from the web root.\n\n"
      "Options (each also from the environment variable in brackets):\n";
  // Each row prints as flag, VALUE and its variable in brackets, then the help text on the next
  // line.
  for (const auto& option : options()) {
    text += "  " + std::string(option.flag) + " VALUE  [" + std::string(option.variable) +
            "]\n      " + std::string(option.help) + "\n";
  }
  text += "  --help     show this text\n  --version  show the version\n";
  return text;
}

std::string default_data_dir(const Environment& environment) {
  // A non-empty XDG_DATA_HOME wins; an empty one counts as unset. With only HOME=/home/a the
  // result is /home/a/.local/share/quillory-server, and with neither it is
  // ./.local/share/quillory-server, relative to the working folder.
  if (auto data_home = environment("XDG_DATA_HOME"); data_home && !data_home->empty()) {
    return *data_home + "/quillory-server";
  }
  const auto home = environment("HOME");
  return (home && !home->empty() ? *home : std::string(".")) + "/.local/share/quillory-server";
}

// Answers an Exit for help, version or any refusal, or Serve with the finished settings.
Command parse_command_line(std::span<const std::string_view> arguments,
                           const Environment& environment) {
  Settings settings;
  for (const auto& option : options()) {
    // A variable that is set but empty is still checked, so an empty QUILLORY_HOST is refused
    // while an empty QUILLORY_ALLOWED_ORIGINS allows no origins.
    if (auto value = environment(option.variable)) {
      if (auto problem = option.apply(settings, *value)) {
        return refuse(std::string(option.variable) + " " + *problem);
      }
    }
  }
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    // --help and --version answer at once with status 0 and ignore any arguments after them.
    if (argument == "--help" || argument == "-h") return Exit{usage(), 0};
    if (argument == "--version") return Exit{"quillory-server " QUILLORY_VERSION "\n", 0};
    std::optional<std::string_view> value;
    if (const std::size_t equals = argument.find('='); equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
      argument = argument.substr(0, equals);
    }
    const Option* option = nullptr;
    // Flags are unique in the table, so the loop finds at most one match.
    for (const auto& candidate : options()) {
      if (candidate.flag == argument) option = &candidate;
    }
    // A bare value without a flag also lands here, since it matches no flag.
    if (!option) return refuse("Unknown option " + std::string(argument));
    if (!value) {
      if (i + 1 >= arguments.size()) return refuse(std::string(argument) + " needs a value");
      // The next argument is taken as the value even when it starts with --.
      value = arguments[++i];
    }
    if (auto problem = option->apply(settings, *value)) {
      return refuse(std::string(argument) + " " + *problem);
    }
  }
  // Checked after all sources, so the model may come from the environment and the base from the
  // arguments, or the other way round.
  if (!settings.ai_base_url.empty() && settings.ai_model.empty()) {
    return refuse("--ai-base-url needs --ai-model");
  }
  // data_dir can only be empty here when no source set it, because text_into refuses an empty one.
  if (settings.data_dir.empty()) settings.data_dir = default_data_dir(environment);
  return Serve{settings};
}

}  // namespace quillory::config
