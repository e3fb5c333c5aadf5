#include "cli/model_input.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "automation/message_text.hpp"
#include "hosts/json/model_error.hpp"

namespace zop::cli {
namespace {

constexpr std::size_t kReadChunk = 1 << 16;

[[noreturn]] void fail(const std::string& source) {
  throw json_host::ModelError(source + ": cannot be read: " + std::strerror(errno));
}

std::string read_all(int fd, const std::string& source) {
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
    if (got < 0 && errno != EINTR) fail(source);
  }
}

}  // namespace

ModelInput read_model_input(const std::string& path) {
  if (path == "-") return {read_all(STDIN_FILENO, "<standard input>"), "<standard input>"};
  const std::string source = backslashes_escaped(path);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(source);
  try {
    ModelInput input{read_all(fd, source), source};
    ::close(fd);
    return input;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

}  // namespace zop::cli
