// Flags and environment variables of the service.
#include <gtest/gtest.h>

#include <map>

#include "config/settings.h"

namespace {

using namespace quillory::config;

// Runs parse_command_line with a lookup into a local map instead of the process environment. Unset
// names give nullopt. The map is captured by reference and lives only for this call.
Command parse(std::vector<std::string_view> arguments,
              std::map<std::string, std::string> environment = {}) {
  return parse_command_line(arguments, [&](std::string_view name) -> std::optional<std::string> {
    const auto it = environment.find(std::string(name));
    if (it == environment.end()) return std::nullopt;
    return it->second;
  });
}

// With no flags the result is Serve with these defaults. The data directory is
// ~/.local/share/quillory-server under HOME, or quillory-server under XDG_DATA_HOME when that is
// set.
TEST(Settings, defaults_listen_on_loopback_8787_under_the_data_home) {
  const auto settings = std::get<Serve>(parse({}, {{"HOME", "/home/ann"}})).settings;
  EXPECT_EQ(settings.host, "127.0.0.1");
  EXPECT_EQ(settings.port, 8787);
  EXPECT_EQ(settings.data_dir, "/home/ann/.local/share/quillory-server");
  EXPECT_EQ(settings.web_root, "");
  EXPECT_EQ(settings.max_body_bytes, 20u * 1024 * 1024);
  EXPECT_EQ(settings.renewal_ttl_seconds, 30 * 24 * 60 * 60);
  EXPECT_EQ(settings.login_failures, 30);
  EXPECT_EQ(settings.login_window_seconds, 900);
  EXPECT_EQ(settings.allowed_origins, std::vector<std::string>{"quillory://localhost"});
  EXPECT_EQ(settings.first_byte_timeout_seconds, 10);
  EXPECT_EQ(settings.header_timeout_seconds, 10);
  EXPECT_EQ(settings.max_connections_per_address, 64u);
  EXPECT_EQ(settings.max_connections, 0u);
  EXPECT_EQ(settings.document_quota_bytes, 256u * 1024 * 1024);
  EXPECT_EQ(settings.history_quota_bytes, 1024u * 1024 * 1024);
  EXPECT_EQ(std::get<Serve>(parse({}, {{"XDG_DATA_HOME", "/data"}})).settings.data_dir,
            "/data/quillory-server");
}

// Flags work as "--name value" and "--name=value", and QUILLORY_* variables fill anything not
// given as a flag. Where both are set the flag wins, so port is 9000 rather than 1234, while host
// comes from the environment alone.
TEST(Settings, flags_in_both_forms_and_the_environment_with_flags_winning) {
  const auto settings =
      std::get<Serve>(parse({"--port", "9000", "--web-root=dist", "--data-dir", "/srv/q",
                             "--login-window", "60", "--renewal-ttl", "3600"},
                            {{"QUILLORY_PORT", "1234"},
                             {"QUILLORY_HOST", "0.0.0.0"},
                             {"QUILLORY_TOKEN_TTL", "60"},
                             {"QUILLORY_GUEST_RATE", "0"},
                             {"QUILLORY_LOGIN_FAILURES", "3"}}))
          .settings;
  EXPECT_EQ(settings.port, 9000);
  EXPECT_EQ(settings.host, "0.0.0.0");
  EXPECT_EQ(settings.web_root, "dist");
  EXPECT_EQ(settings.data_dir, "/srv/q");
  EXPECT_EQ(settings.token_ttl_seconds, 60);
  EXPECT_EQ(settings.guest_rate, 0);
  EXPECT_EQ(settings.login_failures, 3);
  EXPECT_EQ(settings.login_window_seconds, 60);
  EXPECT_EQ(settings.renewal_ttl_seconds, 3600);

  // The origin list is split on commas, each item is trimmed, and empty items are dropped. An
  // empty "--allowed-origins=" gives an empty list rather than the default.
  const auto edge =
      std::get<Serve>(parse({"--allowed-origins", " https://a.example , quillory://localhost,",
                             "--first-byte-timeout=3", "--max-connections", "500"},
                            {{"QUILLORY_MAX_CONNECTIONS_PER_ADDRESS", "8"},
                             {"QUILLORY_HEADER_TIMEOUT", "4"},
                             {"QUILLORY_DOCUMENT_QUOTA", "1000"},
                             {"QUILLORY_HISTORY_QUOTA", "2000"}}))
          .settings;
  EXPECT_EQ(edge.allowed_origins,
            (std::vector<std::string>{"https://a.example", "quillory://localhost"}));
  EXPECT_EQ(edge.first_byte_timeout_seconds, 3);
  EXPECT_EQ(edge.header_timeout_seconds, 4);
  EXPECT_EQ(edge.max_connections, 500u);
  EXPECT_EQ(edge.max_connections_per_address, 8u);
  EXPECT_EQ(edge.document_quota_bytes, 1000u);
  EXPECT_EQ(edge.history_quota_bytes, 2000u);
  EXPECT_TRUE(std::get<Serve>(parse({"--allowed-origins="})).settings.allowed_origins.empty());

  // Trailing slashes are trimmed from the base URL. Setting only the guest AI rate leaves the user
  // rate at its default of 30.
  const auto ai = std::get<Serve>(parse({"--ai-base-url", "https://models.example/v1//",
                                         "--ai-model", "m1", "--ai-guest-rate", "0"},
                                        {{"QUILLORY_AI_KEY_FILE", "/etc/q/key"},
                                         {"QUILLORY_AI_TIMEOUT", "20"},
                                         {"QUILLORY_AI_MAX_INPUT", "900"}}))
                      .settings;
  EXPECT_EQ(ai.ai_base_url, "https://models.example/v1");
  EXPECT_EQ(ai.ai_model, "m1");
  EXPECT_EQ(ai.ai_key_file, "/etc/q/key");
  EXPECT_EQ(ai.ai_timeout_seconds, 20);
  EXPECT_EQ(ai.ai_guest_rate, 0);
  EXPECT_EQ(ai.ai_user_rate, 30);
  EXPECT_EQ(ai.ai_max_input_chars, 900u);

  const auto convert = std::get<Serve>(parse({"--convert-max-pages", "20", "--convert-timeout=5"},
                                             {{"QUILLORY_CONVERT_CONCURRENCY", "3"},
                                              {"QUILLORY_CONVERT_GUEST_RATE", "0"}}))
                           .settings;
  EXPECT_EQ(convert.convert_max_pages, 20u);
  EXPECT_EQ(convert.convert_timeout_seconds, 5);
  EXPECT_EQ(convert.convert_concurrency, 3u);
  EXPECT_EQ(convert.convert_guest_rate, 0);
  // No input size is given, so the default of 8 MiB applies.
  EXPECT_EQ(convert.convert_max_input_bytes, 8u * 1024 * 1024);
}

// Each bad value yields Exit with code 2, and the message names the flag or the environment
// variable that was wrong. The cases cover a missing value, an unknown option, out-of-range
// numbers, "*" or a bare host as an origin, a non-http base URL, credentials in the URL, and a
// base URL given without a model.
TEST(Settings, bad_input_prints_the_reason_and_exits_2) {
  const struct {
    std::vector<std::string_view> arguments;
    std::map<std::string, std::string> environment;
    std::string reason;
  } cases[] = {
      {{"--port", "70000"}, {}, "--port must be a port number"},
      {{"--port"}, {}, "--port needs a value"},
      {{"--bogus"}, {}, "Unknown option --bogus"},
      {{"--max-body-bytes", "0"}, {}, "--max-body-bytes must be a positive"},
      {{"--token-ttl", "-5"}, {}, "--token-ttl must be a positive"},
      {{"--renewal-ttl", "0"}, {}, "--renewal-ttl must be a positive"},
      {{"--login-failures", "-1"}, {}, "--login-failures must be a whole number"},
      {{"--login-window", "0"}, {}, "--login-window must be 1 to 86400 seconds"},
      {{"--login-window", "86401"}, {}, "--login-window must be 1 to 86400 seconds"},
      {{}, {{"QUILLORY_PORT", "x"}}, "QUILLORY_PORT must be a port number"},
      {{"--allowed-origins", "*"}, {}, "--allowed-origins must name origins"},
      {{"--allowed-origins", "example.org"}, {}, "--allowed-origins must be origins"},
      {{"--header-timeout", "0"}, {}, "--header-timeout must be 1 to 86400 seconds"},
      {{"--max-connections-per-address", "0"},
       {},
       "--max-connections-per-address must be a positive"},
      {{"--max-connections", "x"}, {}, "--max-connections must be a whole number"},
      {{"--history-quota", "0"}, {}, "--history-quota must be a positive number of bytes"},
      {{"--ai-base-url", "ftp://models.example"}, {}, "--ai-base-url must be an http://"},
      {{"--ai-base-url", "https://me:pw@models.example/v1", "--ai-model", "m"},
       {},
       "--ai-base-url must not hold a user name or password"},
      {{"--ai-base-url", "http://127.0.0.1:8080/v1"}, {}, "--ai-base-url needs --ai-model"},
      {{"--ai-timeout", "0"}, {}, "--ai-timeout must be 1 to 86400 seconds"},
      {{"--ai-max-input", "0"}, {}, "--ai-max-input must be a positive number of characters"},
      {{"--convert-max-pages", "0"}, {}, "--convert-max-pages must be 1 to 100000 pages"},
      {{"--convert-concurrency", "65"}, {}, "--convert-concurrency must be 1 to 64 conversions"},
      {{"--convert-timeout", "0"}, {}, "--convert-timeout must be 1 to 86400 seconds"},
  };
  for (const auto& c : cases) {
    const auto print = std::get<Exit>(parse(c.arguments, c.environment));
    EXPECT_EQ(print.exit_code, 2);
    // rfind(reason, 0) can only match at position 0, which makes this a starts-with check. The
    // text may go on with more detail after the reason.
    EXPECT_EQ(print.text.rfind(c.reason, 0), 0u) << print.text;
  }
  // --help exits with 0, and the --version text contains the QUILLORY_VERSION value.
  EXPECT_EQ(std::get<Exit>(parse({"--help"})).exit_code, 0);
  EXPECT_NE(std::get<Exit>(parse({"--version"})).text.find(QUILLORY_VERSION), std::string::npos);
}

}  // namespace
