#include "cli/output_file.hpp"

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

#include "automation/message_text.hpp"

namespace zop::cli {
namespace {

namespace fs = std::filesystem;

// More links in a row than this are a loop, as the kernel counts them.
constexpr int kMaxLinksFollowed = 40;

bool is_standard_output(const std::string& path) { return path.empty() || path == "-"; }

std::string system_error(const std::string& path, const char* what, int error = errno) {
  return backslashes_escaped(path) + ": " + what + ": " + std::strerror(error);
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
    if (written < 0) throw OutputError(system_error(name, "cannot write"));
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
    if (followed == kMaxLinksFollowed) throw OutputError(system_error(path, "cannot write", ELOOP));
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0) throw OutputError(system_error(path, "cannot write"));
    target.resize(static_cast<std::size_t>(length));
    current = fs::path(target).is_absolute() ? target : (fs::path(current).parent_path() / target).string();
  }
}

void write_directly(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw OutputError(system_error(path, "cannot write"));
  try {
    write_all(fd, bytes, path);
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0) throw OutputError(system_error(path, "cannot write"));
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

// Writes a temporary file of a short name beside `target`, whatever the
// length of the target's own name, and renames it over the target.
void replace_file(const std::string& path, const std::string& target, std::string_view bytes,
                  const std::optional<struct stat>& replaced) {
  const fs::path folder = fs::path(target).parent_path();
  std::string temporary = ((folder.empty() ? fs::path(".") : folder) / ".zopdrupal-XXXXXX").string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw OutputError(system_error(path, "cannot create"));
  try {
    write_all(fd, bytes, path);
    if (!take_over_attributes(fd, replaced) || ::fsync(fd) != 0) {
      throw OutputError(system_error(path, "cannot write"));
    }
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  if (::close(fd) != 0 || std::rename(temporary.c_str(), target.c_str()) != 0) {
    const std::string message = system_error(path, "cannot write");
    ::unlink(temporary.c_str());
    throw OutputError(message);
  }
}

// What a path leads to: the device and inode of an existing file, otherwise
// its absolute path with links and "." and ".." resolved.
using FileIdentity = std::pair<std::optional<std::pair<dev_t, ino_t>>, std::string>;

FileIdentity identity(const std::string& path) {
  struct stat info {};
  if (is_standard_output(path)) {
    if (::fstat(STDOUT_FILENO, &info) != 0) return {std::nullopt, "-"};
    return {std::pair(info.st_dev, info.st_ino), {}};
  }
  if (::stat(path.c_str(), &info) == 0) return {std::pair(info.st_dev, info.st_ino), {}};
  std::error_code error;
  const fs::path target = fs::absolute(link_target(path), error);
  const fs::path resolved = fs::weakly_canonical(target, error);
  return {std::nullopt, (error ? target.lexically_normal() : resolved).string()};
}

}  // namespace

void write_output(const std::string& path, std::string_view bytes) {
  if (is_standard_output(path)) {
    write_all(STDOUT_FILENO, bytes, "standard output");
    return;
  }
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) throw OutputError(system_error(path, "cannot write", EISDIR));
    if (!S_ISREG(existing.st_mode)) return write_directly(path, bytes);
    return replace_file(path, link_target(path), bytes, existing);
  }
  if (errno != ENOENT) throw OutputError(system_error(path, "cannot write"));
  replace_file(path, link_target(path), bytes, std::nullopt);
}

void make_folder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return;
  const int error = errno;
  struct stat existing {};
  if (error == EEXIST && ::stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) return;
  throw OutputError(system_error(path, "cannot create", error == EEXIST ? ENOTDIR : error));
}

std::vector<std::string> folder_entries(const std::string& path) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
    names.push_back(entry->path().filename().string());
  }
  if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory) {
    throw OutputError(system_error(path, "cannot read", error.value()));
  }
  return names;
}

bool same_output(const std::string& a, const std::string& b) { return identity(a) == identity(b); }

}  // namespace zop::cli
