/*
 * Carries out the operations on a path that passed the gate. FileGate::check turns the requested
 * text into one resolved absolute path and asks FileGrants whether it may be used. Each
 * CheckedPath operation then starts again from that path through openEntry, which opens its folder
 * with openFolderWithoutLinks and keeps the final name, and it acts with the *at system calls
 * relative to that open folder. Listing and recursive removal walk folders by descriptor. No state
 * is kept between calls apart from the resolved path.
 */
#include "core/file_gate.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/file_io.hpp"
#include "core/path_resolution.hpp"
#include "core/utf8.hpp"

namespace quillory {
namespace {

namespace fs = std::filesystem;

// The checked path's folder, open, and the entry's name in it.
struct OpenEntry {
  // Comes from openFolderWithoutLinks, which opens with O_PATH, so it serves only as the base for
  // *at calls. Listing reopens the entry by name to get a readable descriptor.
  FileDescriptor folder;
  std::string name;
};

// For example, "/home/u/notes.txt" gives the folder "/home/u" and the name "notes.txt", and "/"
// gives the folder "/" and the name ".".
Outcome<OpenEntry> openEntry(const fs::path& resolved) {
  // Only the root itself has no final component; it is its own folder's ".".
  const bool isRoot = !resolved.has_relative_path();
  // A link among the folder components makes this fail rather than being followed.
  auto folder = openFolderWithoutLinks(isRoot ? resolved : resolved.parent_path());
  if (!folder) return folder.failure();
  return OpenEntry{std::move(folder).value(), isRoot ? "." : resolved.filename().native()};
}

Outcome<struct stat> entryStatus(const OpenEntry& entry) {
  struct stat status {};
  // AT_SYMLINK_NOFOLLOW gives a dangling link a status of its own, so exists answers true for one.
  if (::fstatat(entry.folder.get(), entry.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return lastSystemError();
  }
  return status;
}

// The names in an open folder, without "." and "..". The folder descriptor stays open.
Outcome<std::vector<std::string>> entryNames(const FileDescriptor& folder) {
  // fdopendir takes over the descriptor and closedir closes it, so a duplicate is handed over and
  // the caller's folder stays open.
  const int own = ::dup(folder.get());
  if (own < 0) return lastSystemError();
  DIR* listing = ::fdopendir(own);
  if (listing == nullptr) {
    const auto failure = lastSystemError();
    ::close(own);
    return failure;
  }
  std::vector<std::string> names;
  // readdir returns null both at the end and on an error; errno is cleared first so the two can be
  // told apart.
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  const int failed = errno;
  ::closedir(listing);
  if (failed != 0) return Failure{systemErrorText(failed)};
  // Sorting makes the order independent of how the file system stores entries.
  std::ranges::sort(names);
  return names;
}

Outcome<FileDescriptor> openSubfolder(const FileDescriptor& folder, const std::string& name) {
  // O_RDONLY rather than O_PATH, because readdir needs a readable descriptor. O_NOFOLLOW makes a
  // link standing where the folder should be fail instead of being entered.
  FileDescriptor opened(
      ::openat(folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (opened.get() < 0) return lastSystemError();
  return opened;
}

// Empties a folder depth first, each entry reached relative to its own open folder, so a link
// found on the way is removed and never followed.
Status removeContents(const FileDescriptor& folder) {
  const auto names = entryNames(folder);
  if (!names) return names.failure();
  for (const auto& name : *names) {
    struct stat status {};
    // Status without following: a link to a folder reports as a link, not S_ISDIR, so it is
    // unlinked below and never descended into.
    if (::fstatat(folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      return lastSystemError();
    }
    if (S_ISDIR(status.st_mode)) {
      const auto child = openSubfolder(folder, name);
      if (!child) return child.failure();
      // The walk stops at the first failure, and whatever was removed up to then stays removed.
      if (auto emptied = removeContents(*child); !emptied) return emptied;
    }
    if (::unlinkat(folder.get(), name.c_str(), S_ISDIR(status.st_mode) ? AT_REMOVEDIR : 0) != 0) {
      return lastSystemError();
    }
  }
  return succeeded();
}

}  // namespace

Outcome<CheckedPath> FileGate::check(std::string_view requested, const fs::path& base,
                                     FinalLink finalLink) const {
  if (requested.empty()) return Failure{"Empty path"};
  if (requested.find('\0') != std::string_view::npos) {
    return Failure{"Path contains a NUL character"};
  }
  const fs::path path(requested);
  const auto absolute = path.is_absolute() ? path : base / path;
  // With follow, the final link is resolved too, so the grants judge the target. With keep, only
  // the folders are resolved, so the grants judge where the link itself lies.
  auto resolved =
      finalLink == FinalLink::follow ? resolveAllLinks(absolute) : resolveFolders(absolute);
  if (!resolved) return resolved.failure();
  // For example, when the user granted a home folder that holds the configuration folder, renaming
  // or removing that home folder is refused here, although allows accepts it.
  const bool allowed = grants_.allows(*resolved) && (finalLink == FinalLink::follow ||
                                                     !grants_.enclosesConfiguration(*resolved));
  if (!allowed)
    return Failure{"Refused: " + std::string(requested) + " was not chosen by the user"};
  return CheckedPath(std::move(resolved).value());
}

bool CheckedPath::exists() const {
  const auto entry = openEntry(resolved_);
  // Any failure, including one in opening the folder, counts as absent.
  return entry && entryStatus(*entry).ok();
}

Outcome<std::string> CheckedPath::readBytes() const {
  const auto entry = openEntry(resolved_);
  if (!entry) return entry.failure();
  return readWholeFileAt(entry->folder, entry->name);
}

Outcome<std::string> CheckedPath::readText() const {
  auto bytes = readBytes();
  // The whole file is read before it is validated; a read failure passes through unchanged.
  if (bytes && !isValidUtf8(*bytes)) return Failure{"The file is not valid UTF-8 text"};
  return bytes;
}

Status CheckedPath::write(std::string_view bytes) const {
  const auto entry = openEntry(resolved_);
  if (!entry) return entry.failure();
  // resolved_ was checked with its final link resolved, so a link put at the name afterwards is
  // replaced by the rename, not written through.
  return writeFileAtomicallyAt(entry->folder, entry->name, bytes);
}

Status CheckedPath::truncate(std::uint64_t length) const {
  const auto entry = openEntry(resolved_);
  if (!entry) return entry.failure();
  // Without O_CREAT a missing file fails instead of being created, and O_NOFOLLOW makes a link at
  // the name fail.
  const FileDescriptor file(
      ::openat(entry->folder.get(), entry->name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (file.get() < 0 || ::ftruncate(file.get(), static_cast<off_t>(length)) != 0) {
    return lastSystemError();
  }
  return succeeded();
}

Outcome<std::vector<FolderEntry>> CheckedPath::list() const {
  const auto entry = openEntry(resolved_);
  if (!entry) return entry.failure();
  // The entry is reopened as a folder, so a file or a link at the name fails here.
  const auto folder = openSubfolder(entry->folder, entry->name);
  if (!folder) return folder.failure();
  const auto names = entryNames(*folder);
  if (!names) return names.failure();
  std::vector<FolderEntry> listing;
  for (const auto& name : *names) {
    struct stat own {};
    struct stat target {};
    // A dangling link is not reached, so it lists with isSymlink true and both kinds false.
    const bool isLink = ::fstatat(folder->get(), name.c_str(), &own, AT_SYMLINK_NOFOLLOW) == 0 &&
                        S_ISLNK(own.st_mode);
    const bool reached = ::fstatat(folder->get(), name.c_str(), &target, 0) == 0;
    listing.push_back(
        {name, reached && S_ISDIR(target.st_mode), reached && S_ISREG(target.st_mode), isLink});
  }
  return listing;
}

Status CheckedPath::remove(bool recursive) const {
  const auto entry = openEntry(resolved_);
  if (!entry) return entry.failure();
  const auto status = entryStatus(*entry);
  if (!status) return status.failure();
  // The status is taken without following, so a link to a folder counts as a link: the link is
  // unlinked and its target is left alone.
  const bool isFolder = S_ISDIR(status->st_mode);
  if (isFolder && recursive) {
    const auto folder = openSubfolder(entry->folder, entry->name);
    if (!folder) return folder.failure();
    if (auto emptied = removeContents(*folder); !emptied) return emptied;
  }
  // Without recursive, a folder that is not empty fails here with the system's error.
  if (::unlinkat(entry->folder.get(), entry->name.c_str(), isFolder ? AT_REMOVEDIR : 0) != 0) {
    return lastSystemError();
  }
  return succeeded();
}

Status CheckedPath::renameTo(const CheckedPath& target) const {
  const auto from = openEntry(resolved_);
  if (!from) return from.failure();
  const auto to = openEntry(target.resolved_);
  if (!to) return to.failure();
  // Both ends are reached through their own open folders, and an existing entry at the target name
  // is replaced as renameat does.
  if (::renameat(from->folder.get(), from->name.c_str(), to->folder.get(), to->name.c_str()) != 0) {
    return lastSystemError();
  }
  return succeeded();
}

}  // namespace quillory
