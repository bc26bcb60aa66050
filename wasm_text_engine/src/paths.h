// Library path arithmetic: paths such as notes/2024/plan, slash separated, no leading slash.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace quillory::engine {

// Trims ASCII white space, drops one leading "/", then one trailing ".md", else ".txt", else
// ".markdown" (case-sensitive).
std::string normalizePath(std::string_view path);

// Everything before the last "/"; empty when there is none.
std::string parentPath(std::string_view path);

// Everything after the last "/" (so a trailing "/" gives ""); the whole path when there is none.
std::string basenamePath(std::string_view path);

// Like basenamePath but "\" separates too, and a separator at the very end gives the whole path.
std::string pathBasename(std::string_view path);

// True for a name with a hidden component anywhere: after trimming, at least two bytes, and a
// "." that starts the name or follows a "/" or "\" and is itself followed by a byte other than
// "/" or "\".
bool isHiddenCrossSearchFile(std::string_view name);

struct FolderPaths {
  std::set<std::string> folders;  // in byte order, the empty path first
};

// The folder paths of a listing of lines "type<TAB>name": every "folder" name and every non-empty
// ancestor of a "file" name, plus the empty path.
FolderPaths collectFolderPaths(std::string_view listing);
std::string toJson(const FolderPaths& paths);

// {"hidden":true} or {"hidden":false}.
std::string hiddenJson(bool hidden);

}  // namespace quillory::engine
