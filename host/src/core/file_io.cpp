/*
 * Wraps POSIX file calls for the host. FileDescriptor owns one descriptor and closes it when it is
 * replaced or destroyed. The read helpers load a whole file into a string. writeFileAtomically
 * replaces a file by writing a temporary in the same folder and renaming it over the name.
 * openFolderWithoutLinks walks an absolute folder from the root one component at a time without
 * following links, and gives the base descriptor that FileGate's operations use. Failures carry
 * the system's text for errno.
 */
#include "core/file_io.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <system_error>

#include "core/utf8.hpp"

namespace quillory {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    // The held descriptor is closed before the other one is taken, and the other is left at -1, so
    // its destructor closes nothing.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

// fd_ becomes -1 whatever close answers, so the destructor never closes the same number twice.
bool FileDescriptor::close() { return ::close(std::exchange(fd_, -1)) == 0; }

// Must run straight after the failing call, before anything else can change errno.
Failure lastSystemError() { return Failure{systemErrorText(errno)}; }

namespace {

Outcome<std::string> readAll(const FileDescriptor& fd) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const auto count = ::read(fd.get(), buffer, sizeof buffer);
    // A read of 0 means end of file; a short read just goes round again.
    if (count == 0) return bytes;
    if (count < 0) {
      if (errno == EINTR) continue;
      return lastSystemError();
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A partial write leaves the rest of the bytes to be written on the next pass.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Follows a chain of symbolic links to the path that finally holds the bytes (which may not exist
// yet, for a dangling link).
Outcome<std::filesystem::path> finalTarget(std::filesystem::path path) {
  // After 40 hops the chain is given up with ELOOP, so a cycle of links ends.
  constexpr int kMaximumLinks = 40;
  for (int followed = 0; followed < kMaximumLinks; ++followed) {
    std::error_code error;
    // A missing path is not a link, so it is returned as the target to be created.
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return path;
    const auto target = std::filesystem::read_symlink(path, error);
    if (error) return Failure{error.message()};
    // A relative target is taken from the link's own folder: /a/link pointing to ../b becomes
    // /a/../b.
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return Failure{systemErrorText(ELOOP)};
}

std::string randomSuffix() {
  unsigned char bytes[6];
  // A failed or short getrandom falls back to the process id.
  if (getrandom(bytes, sizeof bytes, 0) != sizeof bytes) {
    // Collisions are handled by O_EXCL; the process id keeps concurrent writers apart.
    return std::to_string(getpid());
  }
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  // Each of the six bytes picks one of 36 characters, so the suffix is always six characters long.
  for (const auto byte : bytes) suffix += kDigits[byte % 36];
  return suffix;
}

}  // namespace

std::string systemErrorText(int errorNumber) {
  return std::error_code(errorNumber, std::system_category()).message();
}

Outcome<std::string> readWholeFile(const std::filesystem::path& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return lastSystemError();
  return readAll(fd);
}

Outcome<std::string> readWholeFileAt(const FileDescriptor& folder, const std::string& name) {
  // O_NOFOLLOW makes a link at the name fail rather than be read.
  FileDescriptor fd(::openat(folder.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) return lastSystemError();
  return readAll(fd);
}

Outcome<std::string> readTextFile(const std::filesystem::path& path) {
  auto bytes = readWholeFile(path);
  if (bytes && !isValidUtf8(*bytes)) return Failure{"The file is not valid UTF-8 text"};
  return bytes;
}

Status writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  // Links are followed first, so the temporary lands beside the real file and the rename replaces
  // that file, not the link.
  const auto target = finalTarget(path);
  if (!target) return Failure{target.error()};
  if (!target->has_filename()) return Failure{systemErrorText(EISDIR)};
  // A bare file name gets "." as its folder.
  const auto folder = target->has_parent_path() ? target->parent_path() : ".";
  const FileDescriptor opened(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (opened.get() < 0) return lastSystemError();
  return writeFileAtomicallyAt(opened, target->filename().native(), bytes);
}

Status writeFileAtomicallyAt(const FileDescriptor& folder, const std::string& name,
                             std::string_view bytes) {
  std::optional<mode_t> keptMode;
  struct stat existing {};
  // Only a regular file's permission bits are kept; a link or other kind at the name gives the new
  // file default permissions.
  if (::fstatat(folder.get(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(existing.st_mode)) return Failure{systemErrorText(EISDIR)};
    if (S_ISREG(existing.st_mode)) keptMode = existing.st_mode & 07777;
  }

  std::string temporary;
  int created = -1;
  // Up to 16 names are tried. EEXIST leads to another name, and any other error stops at once.
  for (int attempt = 0; attempt < 16 && created < 0; ++attempt) {
    // A short name of its own rather than one built from the target's, which may already be
    // as long as the file system allows.
    temporary = ".qlry-" + randomSuffix();
    // 0666 lets the umask decide the permissions of a new file, as for a plain create.
    created = ::openat(folder.get(), temporary.c_str(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (created < 0 && errno != EEXIST) return lastSystemError();
  }
  // All 16 names clashed, so errno is still EEXIST here.
  if (created < 0) return lastSystemError();
  FileDescriptor fd(created);

  auto discard = [&](int errorNumber) -> Status {
    ::unlinkat(folder.get(), temporary.c_str(), 0);
    return Failure{systemErrorText(errorNumber)};
  };
  // Every failure after the create removes the temporary. errno is read as the argument, before
  // unlinkat can change it.
  if (!writeAll(fd.get(), bytes)) return discard(errno);
  if (keptMode && ::fchmod(fd.get(), *keptMode) != 0) return discard(errno);
  // The bytes reach the disk before the name points at them, so after a crash the name holds
  // either the old or the new content.
  if (::fsync(fd.get()) != 0) return discard(errno);
  // close can report a write error that was deferred, so its failure also discards.
  if (!fd.close()) return discard(errno);
  if (::renameat(folder.get(), temporary.c_str(), folder.get(), name.c_str()) != 0) {
    return discard(errno);
  }

  // Makes the rename itself durable; the new content is in place either way.
  const FileDescriptor readable(::openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The outcome of this sync is not checked; the rename has already taken place.
  if (readable.get() >= 0) ::fsync(readable.get());
  return succeeded();
}

Outcome<FileDescriptor> openFolderWithoutLinks(const std::filesystem::path& folder) {
  // Only an absolute path can be walked from the root; a relative one fails with EINVAL.
  if (!folder.is_absolute()) return Failure{systemErrorText(EINVAL)};
  FileDescriptor current(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (current.get() < 0) return lastSystemError();
  for (const auto& component : folder.relative_path()) {
    if (component.empty() || component == ".") continue;
    FileDescriptor next(
        ::openat(current.get(), component.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0) return lastSystemError();
    // The move closes the previous level, so at most two descriptors are open during the walk.
    current = std::move(next);
  }
  return current;
}

}  // namespace quillory
