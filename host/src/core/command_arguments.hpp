#pragma once
// Reads a command's named arguments, refusing a missing or mistyped one before the command runs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/outcome.hpp"

namespace quillory {

class CommandArguments {
 public:
  // Null or absent arguments count as an empty object.
  CommandArguments(std::string_view command, const nlohmann::json& arguments);

  // Fails when the arguments are not a JSON object.
  Status shape() const;

  Outcome<std::string> requiredString(std::string_view key) const;
  // Absent or null answer nothing.
  Outcome<std::optional<std::string>> optionalString(std::string_view key) const;
  Outcome<bool> requiredBool(std::string_view key) const;
  Outcome<bool> optionalBool(std::string_view key, bool fallback) const;
  Outcome<std::uint64_t> optionalUnsigned(std::string_view key, std::uint64_t fallback) const;
  // The raw member for structured options (absent or null give null).
  const nlohmann::json& member(std::string_view key) const;

  Failure invalid(std::string_view key, std::string_view problem) const;

 private:
  std::string command_;
  const nlohmann::json& arguments_;
};

}  // namespace quillory
