// The files.hpp interface on POSIX systems.
#include "platform/files.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/failure.hpp"

namespace zop::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kReadChunk = 1 << 16;

// More links in a row than this are a loop, as the kernel counts them.
constexpr int kMaxLinksFollowed = 40;

std::string_view errno_text(int error) {
  switch (error) {
    case ENOENT: return reason_text(Reason::kNotFound);
    case EISDIR: return reason_text(Reason::kIsFolder);
    case ENOTDIR: return reason_text(Reason::kNotFolder);
    case EEXIST: return reason_text(Reason::kExists);
    case EACCES:
    case EPERM: return reason_text(Reason::kAccessDenied);
    case ELOOP: return reason_text(Reason::kLinkLoop);
    case ENAMETOOLONG: return reason_text(Reason::kNameTooLong);
    case ENOSPC: return reason_text(Reason::kNoSpace);
    case EROFS: return reason_text(Reason::kReadOnly);
    default: return std::strerror(error);
  }
}

[[noreturn]] void fail_with_errno(const std::string& path, std::string_view action, int error = errno) {
  fail(path, action, errno_text(error));
}

std::string read_all(int fd, const std::string& name) {
  std::string bytes;
  struct stat info {};
  // Room for a regular file's whole size and one more chunk, so that reading
  // it to its end never moves the bytes.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) bytes.reserve(static_cast<std::size_t>(info.st_size) + kReadChunk);
  for (;;) {
    const std::size_t used = bytes.size();
    bytes.resize(used + kReadChunk);
    const ssize_t got = ::read(fd, bytes.data() + used, kReadChunk);
    bytes.resize(used + (got > 0 ? static_cast<std::size_t>(got) : 0));
    if (got == 0) return bytes;
    if (got < 0 && errno != EINTR) fail_with_errno(name, "cannot be read");
  }
}

// New files get the permissions that any newly created file would get;
// mkstemp alone would make them readable by the owner only.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void write_all(int fd, std::string_view bytes, const std::string& name) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) fail_with_errno(name, "cannot write");
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// The path that `path` leads to once every symbolic link on its last
// component is followed; a dangling link leads to the file it would create.
std::string link_target(const std::string& path) {
  std::string current = path;
  for (int followed = 0;; ++followed) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    if (followed == kMaxLinksFollowed) fail_with_errno(path, "cannot write", ELOOP);
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0) fail_with_errno(path, "cannot write");
    target.resize(static_cast<std::size_t>(length));
    current = fs::path(target).is_absolute() ? target : (fs::path(current).parent_path() / target).string();
  }
}

void write_directly(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) fail_with_errno(path, "cannot write");
  try {
    write_all(fd, bytes, path);
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0) fail_with_errno(path, "cannot write");
}

// Gives the new file the owner and permissions of the one it replaces. The
// owner is kept where the system allows it (always for root, who otherwise
// would take over a site's files); the mode is set after it, since a change
// of owner clears the set-user-ID bit. False, with errno set, on failure.
bool take_over_attributes(int fd, const std::optional<struct stat>& replaced) {
  if (!replaced) return ::fchmod(fd, new_file_mode()) == 0;
  if (::fchown(fd, replaced->st_uid, replaced->st_gid) != 0 && errno != EPERM) return false;
  return ::fchmod(fd, replaced->st_mode & 07777) == 0;
}

// Fills the new file `fd`, made at `created`, with `bytes`, gives it the
// attributes of the file it is to replace and flushes it to the disk. On
// failure the file is closed and removed; failures name `shown`.
void fill_new_file(int fd, const std::string& created, std::string_view bytes,
                   const std::optional<struct stat>& replaced, const std::string& shown) {
  try {
    write_all(fd, bytes, shown);
    if (!take_over_attributes(fd, replaced) || ::fsync(fd) != 0) fail_with_errno(shown, "cannot write");
  } catch (...) {
    ::close(fd);
    ::unlink(created.c_str());
    throw;
  }
}

// Writes a temporary file of a short name beside `target`, whatever the
// length of the target's own name, and renames it over the target.
void replace_file(const std::string& path, const std::string& target, std::string_view bytes,
                  const std::optional<struct stat>& replaced) {
  const fs::path folder = fs::path(target).parent_path();
  std::string temporary = ((folder.empty() ? fs::path(".") : folder) / ".zopdrupal-XXXXXX").string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) fail_with_errno(path, "cannot create");
  fill_new_file(fd, temporary, bytes, replaced, path);
  if (::close(fd) != 0 || std::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    fail_with_errno(path, "cannot write", error);
  }
}

// What a path leads to: the device and inode of an existing file, otherwise
// its absolute path with links and "." and ".." resolved.
using FileIdentity = std::pair<std::optional<std::pair<dev_t, ino_t>>, std::string>;

FileIdentity identity(const std::string& path) {
  struct stat info {};
  if (path.empty()) {
    if (::fstat(STDOUT_FILENO, &info) != 0) return {std::nullopt, "-"};
    return {std::pair(info.st_dev, info.st_ino), {}};
  }
  if (::stat(path.c_str(), &info) == 0) return {std::pair(info.st_dev, info.st_ino), {}};
  std::error_code error;
  const fs::path target = fs::absolute(link_target(path), error);
  const fs::path resolved = fs::weakly_canonical(target, error);
  return {std::nullopt, (error ? target.lexically_normal() : resolved).string()};
}

bool is_folder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the folder at `path` and those above it; false, with errno set, when
// one cannot be made or a file is in the way.
bool make_folders(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return true;
    errno = EEXIST;
    return false;
  }
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty() && parent != fs::path(path) && !make_folders(parent.string())) return false;
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  // A path that ends in "/" names the folder just made above.
  const int error = errno;
  if (error == EEXIST && is_folder(path)) return true;
  errno = error;
  return false;
}

}  // namespace

std::vector<std::string> program_arguments(int argc, char** argv) { return {argv, argv + argc}; }

void prepare_standard_streams() {}

std::string read_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail_with_errno(path, "cannot be read");
  try {
    std::string bytes = read_all(fd, path);
    ::close(fd);
    return bytes;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

std::string read_standard_input() { return read_all(STDIN_FILENO, "<standard input>"); }

void write_standard_output(std::string_view bytes) { write_all(STDOUT_FILENO, bytes, "standard output"); }

void write_file(const std::string& path, std::string_view bytes) {
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) fail_with_errno(path, "cannot write", EISDIR);
    if (!S_ISREG(existing.st_mode)) return write_directly(path, bytes);
    return replace_file(path, link_target(path), bytes, existing);
  }
  if (errno != ENOENT) fail_with_errno(path, "cannot write");
  replace_file(path, link_target(path), bytes, std::nullopt);
}

bool same_file(const std::string& a, const std::string& b) { return identity(a) == identity(b); }

std::vector<std::string> folder_entries(const std::string& path) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
    names.push_back(entry->path().filename().string());
  }
  if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory) fail_with_errno(path, "cannot read", error.value());
  return names;
}

void make_directories(const std::string& path) {
  if (!make_folders(path)) fail_with_errno(path, "cannot create");
}

bool reads_standard_input(const std::string& path) {
  if (path == "-") return true;
  struct stat input {};
  struct stat named {};
  return ::fstat(STDIN_FILENO, &input) == 0 && !S_ISREG(input.st_mode) && ::stat(path.c_str(), &named) == 0 &&
         named.st_dev == input.st_dev && named.st_ino == input.st_ino;
}

EntryKind entry_kind(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return EntryKind::kNone;
  if (S_ISLNK(info.st_mode)) return EntryKind::kLink;
  if (S_ISDIR(info.st_mode)) return EntryKind::kFolder;
  return S_ISREG(info.st_mode) ? EntryKind::kFile : EntryKind::kOther;
}

void create_file(const std::string& path, std::string_view bytes, const std::string& place) {
  struct stat existing {};
  std::optional<struct stat> replaced;
  if (::lstat(place.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) replaced = existing;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) fail_with_errno(place, "cannot write");
  fill_new_file(fd, path, bytes, replaced, place);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(path.c_str());
    fail_with_errno(place, "cannot write", error);
  }
}

void rename_file(const std::string& from, const std::string& to, const std::string& shown) {
  if (::rename(from.c_str(), to.c_str()) != 0) fail_with_errno(shown, "cannot write");
}

void remove_file(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) fail_with_errno(path, "cannot remove");
}

void make_folder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) != 0) fail_with_errno(path, "cannot create");
}

bool remove_empty_folder(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

void sync_folder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail_with_errno(path, "cannot write");
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!synced) fail_with_errno(path, "cannot write", error);
}

}  // namespace zop::platform
