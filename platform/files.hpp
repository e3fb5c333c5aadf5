#pragma once
// The command's access to files and to its own process, one implementation
// per platform (posix/, windows/), with the same behaviour and the same
// messages on both. Paths are UTF-8.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zop::platform {

// A file that cannot be read, written or created. what() is
// "PATH: ACTION: REASON", worded the same on every platform.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The program's arguments as UTF-8, its name first. On Windows they are
// taken from the wide command line, whatever the code page.
std::vector<std::string> program_arguments(int argc, char** argv);

// Puts the standard streams in binary mode, so that what the program writes
// is written as it is, and what it reads is read whole; a console window
// shows what is written as UTF-8 until the program ends.
void prepare_standard_streams();

// The bytes of the file at `path`, or of standard input, read to their end.
// A folder or a file that cannot be read raises FileError
// ("PATH: cannot be read: REASON").
std::string read_file(const std::string& path);
std::string read_standard_input();

// Writes `bytes` to standard output, or to the file at `path`:
// - a device (/dev/null, NUL), a pipe or another file that is not a regular
//   file is written directly;
// - a regular file, or one that does not exist yet, is written beside its
//   place under a short temporary name which then replaces it, so a failure
//   leaves no half-written file and an existing one unchanged. Symbolic links
//   (and junctions) are followed and the file they lead to is replaced; a
//   replaced file keeps its permissions and, where allowed, its owner.
// Raises FileError ("PATH: cannot write: REASON") on failure.
void write_standard_output(std::string_view bytes);
void write_file(const std::string& path, std::string_view bytes);

// Whether two paths lead to the same file, however they are spelt: through
// links, "." and "..", or another name of the same file. An empty path is
// standard output. Paths of files that do not exist are compared once made
// absolute.
bool same_file(const std::string& a, const std::string& b);

// The names in the folder at `path` ("." and ".." left out); none where there
// is no such folder (nothing, or a file, at its place). A folder that cannot be read raises FileError
// ("PATH: cannot read: REASON").
std::vector<std::string> folder_entries(const std::string& path);

// Makes the folder at `path`, and the folders above it, where missing. A
// file in the way raises FileError ("PATH: cannot create: File exists").
void make_directories(const std::string& path);

}  // namespace zop::platform
