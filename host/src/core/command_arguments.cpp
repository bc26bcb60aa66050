/*
 * Gives command handlers typed access to their JSON arguments. Every failure is worded through
 * invalid, so all messages read "invalid arguments for command X: key problem". member is the
 * single lookup that every accessor goes through. It maps non-object arguments, absent keys and
 * nulls alike to a null value, so "required" and "optional" differ only in how they treat that
 * null.
 */
#include "core/command_arguments.hpp"

namespace quillory {
namespace {

// A lasting null that member can return by reference.
const nlohmann::json kNull;

}  // namespace

// Only the command name is copied; arguments_ is a reference, so the JSON must outlive the reader.
CommandArguments::CommandArguments(std::string_view command, const nlohmann::json& arguments)
    : command_(command), arguments_(arguments) {}

// Null passes as well, matching member's treatment of absent arguments.
Status CommandArguments::shape() const {
  if (arguments_.is_null() || arguments_.is_object()) return succeeded();
  return Failure{"invalid arguments for command " + command_ + ": expected a JSON object"};
}

const nlohmann::json& CommandArguments::member(std::string_view key) const {
  if (!arguments_.is_object()) return kNull;
  const auto found = arguments_.find(key);
  return found == arguments_.end() ? kNull : *found;
}

Failure CommandArguments::invalid(std::string_view key, std::string_view problem) const {
  return Failure{"invalid arguments for command " + command_ + ": " + std::string(key) + " " +
                 std::string(problem)};
}

Outcome<std::string> CommandArguments::requiredString(std::string_view key) const {
  const auto& value = member(key);
  if (value.is_null()) return invalid(key, "is required");
  if (!value.is_string()) return invalid(key, "must be a string");
  return value.get<std::string>();
}

Outcome<std::optional<std::string>> CommandArguments::optionalString(std::string_view key) const {
  const auto& value = member(key);
  // An absent key and an explicit null both give an empty optional rather than a failure.
  if (value.is_null()) return std::optional<std::string>{};
  if (!value.is_string()) return invalid(key, "must be a string or null");
  return std::optional<std::string>{value.get<std::string>()};
}

Outcome<bool> CommandArguments::requiredBool(std::string_view key) const {
  const auto& value = member(key);
  if (value.is_null()) return invalid(key, "is required");
  if (!value.is_boolean()) return invalid(key, "must be a boolean");
  return value.get<bool>();
}

Outcome<bool> CommandArguments::optionalBool(std::string_view key, bool fallback) const {
  const auto& value = member(key);
  if (value.is_null()) return fallback;
  if (!value.is_boolean()) return invalid(key, "must be a boolean");
  return value.get<bool>();
}

Outcome<std::uint64_t> CommandArguments::optionalUnsigned(std::string_view key,
                                                          std::uint64_t fallback) const {
  const auto& value = member(key);
  if (value.is_null()) return fallback;
  // A signed integer is refused only when it is negative. For example, 5 passes, while -1 and 1.5
  // fail.
  if (!value.is_number_integer() ||
      (!value.is_number_unsigned() && value.get<std::int64_t>() < 0)) {
    return invalid(key, "must be a non-negative integer");
  }
  return value.get<std::uint64_t>();
}

}  // namespace quillory
