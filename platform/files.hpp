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

// Whether reading the input `path` reads the program's standard input: "-",
// or (on POSIX) a name of it such as /dev/stdin where standard input is a
// pipe, a terminal or anything else that a read uses up.
bool reads_standard_input(const std::string& path);

// The steps of writing a set of files all or nothing (see
// cli/module_folder.hpp). None of them follows a link at the path it is
// given: a link is looked at, renamed or removed itself.

// What is at `path`: a link (a symbolic link, or a junction on Windows) is
// reported as one, never followed; a FIFO, a device or a socket is "other".
enum class EntryKind { kNone, kFile, kFolder, kLink, kOther };
EntryKind entry_kind(const std::string& path);

// Creates the file `path`, which must not exist, holding `bytes`, flushed to
// the disk. It is to take the place of `place` later: it gets the
// permissions and, where allowed, the owner of the file there, or those of
// any new file where there is none. On Windows a file marked read-only at
// `place` is not replaced. Failures name `place` ("PLACE: cannot write:
// REASON"); nothing is left at `path`.
void create_file(const std::string& path, std::string_view bytes, const std::string& place);

// Renames the file or link `from` to `to`, in the same folder tree,
// replacing a file at `to`. Failures name `shown` ("SHOWN: cannot write:
// REASON").
void rename_file(const std::string& from, const std::string& to, const std::string& shown);

// Removes the file or link at `path`; nothing there is no error.
void remove_file(const std::string& path);

// Makes the one folder `path` (the folder above it must exist). Raises
// FileError ("PATH: cannot create: REASON"), "File exists" where anything
// is there.
void make_folder(const std::string& path);

// Removes the folder `path` if it is empty; whether it is gone.
bool remove_empty_folder(const std::string& path);

// Flushes the folder's list of names to the disk, so that the renames in it
// survive a power cut (Windows writes them through as they are made).
void sync_folder(const std::string& path);

}  // namespace zop::platform
