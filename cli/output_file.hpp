#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zop::cli {

class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes `bytes` to standard output ("-" or empty path) or to `path`:
// - a FIFO, a device or another file that is not a regular file is written
//   directly (so /dev/null stays /dev/null);
// - a regular file, or one that does not exist yet, is written beside its
//   place under a short temporary name and renamed over it, so a failure
//   leaves no half-written file and an existing one unchanged. A symbolic
//   link is followed and the file it leads to is replaced; a replaced file
//   keeps its permissions and, where allowed, its owner.
void write_output(const std::string& path, std::string_view bytes);

// Makes the folder `path` unless there is one; its parent must exist. New
// folders get the permissions any new folder gets (umask). Raises
// OutputError where it cannot be made or a file other than a folder (or a
// link to one) stands in its place.
void make_folder(const std::string& path);

// The names in the folder `path` ("." and ".." left out); none where there
// is no such folder (yet). Raises OutputError where it cannot be read.
std::vector<std::string> folder_entries(const std::string& path);

// Whether two output paths ("-" or empty for standard output) lead to the
// same file, however they are spelt: through symbolic links, hard links,
// "." and "..", or /dev/stdout for standard output.
bool same_output(const std::string& a, const std::string& b);

}  // namespace zop::cli
