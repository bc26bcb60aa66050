/*
 * Reads and writes the single Markdown association preference. Reading streams the text through a
 * SAX handler that tracks nesting depth. It counts the key among the top-level object's members,
 * or the elements of a top-level array, and keeps the boolean it finds. Malformed input, a wrong
 * count or a non-boolean value leaves result empty, and readMdAssociationEnabled then answers
 * true.
 */
#include "core/desktop_settings.hpp"

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace quillory {
namespace {

constexpr std::string_view kKey = "mdFileAssociationEnabled";

// Reads the preference in one pass, so that a duplicated key is noticed (a DOM parser would keep
// only the last value).
class SettingsReader final : public nlohmann::json_sax<nlohmann::json> {
 public:
  // {"mdFileAssociationEnabled": false, "x": 1} gives false. The key twice gives keyCount_ 2 and
  // so nothing, and [false, true] gives arrayLength_ 2 and also nothing.
  std::optional<bool> result() const {
    if (malformed_) return std::nullopt;
    if (topLevelIsArray_ && arrayLength_ != 1) return std::nullopt;
    if (!topLevelIsArray_ && keyCount_ != 1) return std::nullopt;
    return value_;
  }

  bool null() override { return scalar(std::nullopt); }
  bool boolean(bool value) override { return scalar(value); }
  bool number_integer(number_integer_t) override { return scalar(std::nullopt); }
  bool number_unsigned(number_unsigned_t) override { return scalar(std::nullopt); }
  bool number_float(number_float_t, const string_t&) override { return scalar(std::nullopt); }
  bool string(string_t&) override { return scalar(std::nullopt); }
  bool binary(binary_t&) override { return scalar(std::nullopt); }

  bool start_object(std::size_t) override {
    if (depth_ == 0) topLevelIsArray_ = false;
    return enter();
  }
  bool start_array(std::size_t) override {
    if (depth_ == 0) topLevelIsArray_ = true;
    return enter();
  }
  bool end_object() override { return leave(); }
  bool end_array() override { return leave(); }

  bool key(string_t& name) override {
    // Only keys directly inside the top-level object count, since a key in a nested object sees
    // depth_ 2. Every key resets expectingValue_, so a value is taken only right after kKey.
    expectingValue_ = depth_ == 1 && name == kKey;
    if (expectingValue_) ++keyCount_;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    malformed_ = true;
    return false;
  }

 private:
  bool enter() {
    // A container that is itself a direct member is handed on as a non-boolean member value before
    // depth rises.
    if (depth_ == 1) memberValue(std::nullopt);
    ++depth_;
    return true;
  }

  bool leave() {
    --depth_;
    return true;
  }

  // A value at the top level of the document must be the object or the array itself.
  bool scalar(std::optional<bool> value) {
    if (depth_ == 0) {
      malformed_ = true;
      return false;
    }
    if (depth_ == 1) memberValue(value);
    return true;
  }

  // Called for every direct member of the top-level object or array.
  void memberValue(std::optional<bool> value) {
    if (topLevelIsArray_) {
      // Only the first element is kept; later ones just raise arrayLength_, which result checks.
      if (++arrayLength_ == 1) {
        value_ = value;
        if (!value) malformed_ = true;
      }
    } else if (expectingValue_) {
      value_ = value;
      if (!value) malformed_ = true;
      expectingValue_ = false;
    }
  }

  // Is 0 outside the document and 1 inside the top-level container.
  std::uint32_t depth_ = 0;
  bool topLevelIsArray_ = false;
  bool expectingValue_ = false;
  bool malformed_ = false;
  std::uint32_t keyCount_ = 0;
  std::uint32_t arrayLength_ = 0;
  std::optional<bool> value_;
};

}  // namespace

bool readMdAssociationEnabled(std::string_view settingsText) {
  SettingsReader reader;
  // sax_parse returns false after parse_error or any refusing callback, and either way the enabled
  // default applies.
  if (!nlohmann::json::sax_parse(settingsText, &reader)) return true;
  return reader.result().value_or(true);
}

std::string renderDesktopSettings(bool mdAssociationEnabled) {
  return std::string("{\n  \"") + std::string(kKey) +
         "\": " + (mdAssociationEnabled ? "true" : "false") + "\n}";
}

}  // namespace quillory
