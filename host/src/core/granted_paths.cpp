/*
 * Keeps the granted paths as parsed from and rendered to the grants file's JSON, newest last and
 * capped at kMaximumGrants. add moves a repeated path to the end instead of storing it twice.
 * covers tests a resolved path against each grant component by component.
 */
#include "core/granted_paths.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/path_resolution.hpp"
#include "core/utf8.hpp"

namespace quillory {

GrantedPaths GrantedPaths::parse(std::string_view text) {
  GrantedPaths grants;
  // Parsing does not throw: malformed text yields a discarded value, which is not an object, so
  // nothing is granted.
  const auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object()) return grants;
  const auto list = parsed.find("grantedPaths");
  if (list == parsed.end() || !list->is_array()) return grants;
  for (const auto& entry : *list) {
    if (!entry.is_string()) continue;
    const std::filesystem::path path(entry.get<std::string>());
    if (path.is_absolute()) grants.add(path.lexically_normal());
  }
  return grants;
}

std::string GrantedPaths::render() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& path : paths_) list.push_back(path.native());
  return nlohmann::ordered_json{{"grantedPaths", std::move(list)}}.dump(2) + "\n";
}

bool GrantedPaths::add(const std::filesystem::path& resolved) {
  // Only UTF-8 paths can be written to the file, and page script can name no other.
  if (!isValidUtf8(resolved.native())) return false;
  if (!paths_.empty() && paths_.back() == resolved) return false;
  std::erase(paths_, resolved);
  paths_.push_back(resolved);
  // Each add puts at most one entry over the cap, so dropping the front one keeps the size at the
  // limit.
  if (paths_.size() > kMaximumGrants) paths_.erase(paths_.begin());
  return true;
}

bool GrantedPaths::covers(const std::filesystem::path& resolved) const {
  return std::ranges::any_of(
      paths_, [&](const auto& granted) { return isWithinFolder(resolved, granted); });
}

}  // namespace quillory
