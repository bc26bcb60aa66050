#include "ai/upstream_settings.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quillory::ai {
namespace {

std::string read_key_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read the AI key file " + path);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// Key files usually end with a line break; inside a key, a control character could end the
// Authorization header and start another.
std::string checked_key(std::string key) {
  constexpr std::string_view blanks = " \t\r\n";
  key.erase(0, std::min(key.find_first_not_of(blanks), key.size()));
  key.erase(key.find_last_not_of(blanks) + 1);
  if (std::ranges::any_of(key, [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
    throw std::runtime_error("the AI key holds control characters");
  }
  return key;
}

// The host part of an address: between the scheme and the first "/", ":" or "?", or inside the
// brackets of an IPv6 address. The settings refuse addresses with credentials before the "@".
std::string_view host_of(std::string_view url) {
  url.remove_prefix(url.find("://") + 3);
  url = url.substr(0, url.find_first_of("/?#"));
  if (url.starts_with('[')) return url.substr(1, url.find(']') - 1);
  return url.substr(0, url.find(':'));
}

bool is_loopback(std::string_view host) {
  return host == "localhost" || host == "::1" || host.starts_with("127.");
}

}  // namespace

UpstreamSettings upstream_settings(const config::Settings& settings,
                                   const config::Environment& environment) {
  UpstreamSettings upstream;
  upstream.base_url = settings.ai_base_url;
  upstream.model = settings.ai_model;
  upstream.timeout = std::chrono::seconds(settings.ai_timeout_seconds);
  if (!settings.ai_key_file.empty()) {
    upstream.api_key = checked_key(read_key_file(settings.ai_key_file));
  } else if (auto key = environment("QUILLORY_AI_KEY")) {
    upstream.api_key = checked_key(std::move(*key));
  }
  if (!upstream.api_key.empty() && upstream.base_url.starts_with("http://") &&
      !is_loopback(host_of(upstream.base_url))) {
    throw std::runtime_error("the AI key would travel unencrypted to " +
                             std::string(host_of(upstream.base_url)) +
                             ": use an https:// address, or a model server on this machine");
  }
  return upstream;
}

}  // namespace quillory::ai
