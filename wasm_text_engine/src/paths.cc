/*
 * Pure string helpers for slash-separated library paths, plus a scan of a "type<TAB>name" listing
 * that collects folder paths, and two small JSON writers. Each function works only on its argument
 * and never touches the file system.
 */
#include "paths.h"

#include <array>

#include "json_writer.h"
#include "text_primitives.h"

namespace quillory::engine {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// A "." starting a name component, followed by something that is not a separator.
bool startsHiddenComponent(std::string_view name, std::size_t dot) {
  // The bound is checked first so name[dot + 1] stays in range, which means a lone trailing "." is
  // not hidden. For example, ".git" is hidden but "./a" is not.
  return dot + 1 < name.size() && name[dot] == '.' && !isSeparator(name[dot + 1]);
}

}  // namespace

std::string normalizePath(std::string_view path) {
  path = trimAscii(path);
  if (path.starts_with('/')) path.remove_prefix(1);
  // Only the first suffix that matches, in this order, is removed, and only once; "a.md.txt"
  // becomes "a.md".
  static constexpr std::array<std::string_view, 3> kExtensions = {".md", ".txt", ".markdown"};
  for (std::string_view extension : kExtensions) {
    if (path.ends_with(extension)) {
      path.remove_suffix(extension.size());
      break;
    }
  }
  return std::string(path);
}

std::string parentPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  return std::string(path.substr(0, slash));
}

std::string basenamePath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::string(path);
  return std::string(path.substr(slash + 1));
}

std::string pathBasename(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  // A separator at the very end returns the whole path, so "dir/" stays "dir/", where basenamePath
  // would give "".
  if (separator == std::string_view::npos || separator + 1 == path.size()) {
    return std::string(path);
  }
  return std::string(path.substr(separator + 1));
}

bool isHiddenCrossSearchFile(std::string_view name) {
  name = trimAscii(name);
  // A name shorter than two bytes cannot hold a "." followed by another byte.
  if (name.size() < 2) return false;
  if (startsHiddenComponent(name, 0)) return true;
  // The loop stops before the last byte because a separator there has nothing after it to test.
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    if (isSeparator(name[i]) && startsHiddenComponent(name, i + 1)) return true;
  }
  return false;
}

FolderPaths collectFolderPaths(std::string_view listing) {
  FolderPaths result;
  std::set<std::string>& folders = result.folders;
  // The empty path is added first, so even an empty listing yields one folder.
  folders.emplace();
  for (std::string_view line : splitLines(listing)) {
    const std::size_t tab = line.find('\t');
    // Lines without a tab are skipped. The name is everything after the first tab, so any later
    // tabs stay in it.
    if (tab == std::string_view::npos) continue;
    const std::string_view type = line.substr(0, tab);
    const std::string_view name = line.substr(tab + 1);
    if (name.empty()) continue;
    if (type == "folder") {
      folders.emplace(name);
    } else if (type == "file") {
      // Slashes are walked from the right, so "a/b/c.md" adds "a/b" and then "a". The slash > 0
      // test stops at a leading slash, which would give an empty prefix, and also keeps slash - 1
      // from wrapping.
      for (std::size_t slash = name.rfind('/'); slash != std::string_view::npos && slash > 0;
           slash = name.rfind('/', slash - 1)) {
        folders.emplace(name.substr(0, slash));
      }
    }
  }
  return result;
}

std::string toJson(const FolderPaths& paths) {
  JsonWriter json;
  json.beginObject().key("folders").beginArray();
  for (const std::string& folder : paths.folders) json.string(folder);
  json.endArray().endObject();
  return json.take();
}

std::string hiddenJson(bool hidden) {
  JsonWriter json;
  json.beginObject().key("hidden").boolean(hidden).endObject();
  return json.take();
}

}  // namespace quillory::engine
