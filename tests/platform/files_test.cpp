// The platform layer's folder making and the steps of writing a set of
// files all or nothing, run the same on Linux and, under
// Wine, on Windows, in a scratch folder it makes in the current one. Prints
// "ok - ..." or "FAILED - ..." per case and "N passed, N failed".
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/files.hpp"

namespace {

using zop::platform::FileError;

// The message of the FileError that `action` raises, or "no error".
std::string error_of(const std::function<void()>& action) {
  // Only FileError is caught, so another exception type passes through to the caller.
  try {
    action();
  } catch (const FileError& error) {
    return error.what();
  }
  return "no error";
}

// Whether `folder` is a folder that takes a file.
bool takes_a_file(const std::string& folder) {
  // The folder counts as usable only if a file written into it reads back with the same bytes.
  const std::string path = folder + "/probe.txt";
  zop::platform::write_file(path, "probe");
  return zop::platform::read_file(path) == "probe";
}

// `run` returns "" on success, otherwise a description of the difference.
struct Case {
  const char* name;
  std::function<std::string()> run;  // what differs from what was expected, or empty
};

std::string expect(const std::string& actual, const std::string& expected) {
  return actual == expected ? std::string() : "got \"" + actual + "\", expected \"" + expected + "\"";
}

// The cases run in order in one shared scratch folder, each with entry names of its own, so
// earlier cases leave nothing a later one trips on.
const Case kCases[] = {
    {"makes a folder and the folders above it, non-ASCII names too",
     [] {
       zop::platform::make_directories("nested/ünïcode/Ωμέγα");
       return takes_a_file("nested/ünïcode/Ωμέγα") ? "" : "the folder takes no file";
     }},
    {"a folder that exists, or a path ending in a separator, is no error",
     [] {
       // A trailing separator, a repeat of an existing path, and an existing prefix must all pass
       // without error.
       zop::platform::make_directories("again/sub/");
       zop::platform::make_directories("again/sub");
       zop::platform::make_directories("again");
       return takes_a_file("again/sub") ? "" : "the folder takes no file";
     }},
    {"a file in the way is reported with the path given",
     [] {
       zop::platform::write_file("plain.txt", "a file");
       // The message names the path as given. For the deeper path it names "plain.txt/sub/deeper"
       // whole, although "plain.txt" is the entry in the way.
       const std::string in_place = expect(error_of([] { zop::platform::make_directories("plain.txt"); }),
                                           "plain.txt: cannot create: File exists");
       const std::string above = expect(error_of([] { zop::platform::make_directories("plain.txt/sub/deeper"); }),
                                        "plain.txt/sub/deeper: cannot create: File exists");
       // The first mismatch found is the one reported.
       return in_place.empty() ? above : in_place;
     }},
    {"entry kinds: nothing, a file, a folder",
     [] {
       using zop::platform::EntryKind;
       zop::platform::write_file("kind.txt", "a file");
       zop::platform::make_directories("kind-folder");
       // A path below a file is expected to be reported as nothing (`kNone`), not as an error.
       const bool right = zop::platform::entry_kind("absent") == EntryKind::kNone &&
                          zop::platform::entry_kind("kind.txt") == EntryKind::kFile &&
                          zop::platform::entry_kind("kind-folder") == EntryKind::kFolder &&
                          zop::platform::entry_kind("kind.txt/below") == EntryKind::kNone;
       return right ? "" : "a kind is wrong";
     }},
    {"a staged file is new, whole, and named by its place in failures",
     [] {
       // The third argument is only the name used in messages. The second call must fail because
       // the file already exists and leave its bytes untouched (checked at 699).
       zop::platform::create_file("staged.new", "new bytes", "place.txt");
       const std::string again = expect(error_of([] { zop::platform::create_file("staged.new", "x", "place.txt"); }),
                                        "place.txt: cannot write: File exists");
       const std::string missing =
           expect(error_of([] { zop::platform::create_file("no-folder/staged.new", "x", "no-folder/place.txt"); }),
                  "no-folder/place.txt: cannot write: No such file or directory");
       if (zop::platform::read_file("staged.new") != "new bytes") return std::string("the bytes differ");
       return again.empty() ? missing : again;
     }},
    {"a rename replaces the file in its place; a removal leaves nothing, twice",
     [] {
       zop::platform::write_file("in-place.txt", "old");
       zop::platform::create_file("moved.new", "new", "in-place.txt");
       // Renaming onto an existing file replaces it. The failed rename names its third argument,
       // "shown.txt", not either real path.
       zop::platform::rename_file("moved.new", "in-place.txt", "in-place.txt");
       if (zop::platform::read_file("in-place.txt") != "new") return std::string("not replaced");
       const std::string absent =
           expect(error_of([] { zop::platform::rename_file("moved.new", "elsewhere.txt", "shown.txt"); }),
                  "shown.txt: cannot write: No such file or directory");
       zop::platform::remove_file("in-place.txt");
       // A second removal of a file already gone must not throw.
       zop::platform::remove_file("in-place.txt");
       if (zop::platform::entry_kind("in-place.txt") != zop::platform::EntryKind::kNone) return std::string("not removed");
       return absent;
     }},
    {"one folder made where nothing is; removed only while empty",
     [] {
       zop::platform::make_folder("single");
       const std::string exists =
           expect(error_of([] { zop::platform::make_folder("single"); }), "single: cannot create: File exists");
       zop::platform::write_file("single/kept.txt", "kept");
       // `remove_empty_folder` reports with its result whether it removed the folder. A folder
       // holding a file must be kept.
       if (zop::platform::remove_empty_folder("single")) return std::string("a folder with a file removed");
       zop::platform::remove_file("single/kept.txt");
       if (!zop::platform::remove_empty_folder("single")) return std::string("an empty folder kept");
       // This only checks that syncing the current folder does not throw.
       zop::platform::sync_folder(".");
       return exists;
     }},
    {"standard input is \"-\", not a file",
     [] {
       zop::platform::write_file("input.txt", "x");
       // Only "-" means standard input, whether or not a file of that name exists.
       const bool right = zop::platform::reads_standard_input("-") && !zop::platform::reads_standard_input("input.txt") &&
                          !zop::platform::reads_standard_input("absent.txt");
       return right ? "" : "wrong";
     }},
};

}  // namespace

int main() {
  namespace fs = std::filesystem;
  // The scratch folder sits in the current folder, and the process moves into it so the cases'
  // relative paths land there. `remove_all` first clears whatever an earlier run left.
  const fs::path scratch = fs::current_path() / "platform-files-test";
  fs::remove_all(scratch);
  fs::create_directory(scratch);
  fs::current_path(scratch);
  int passed = 0;
  int failed = 0;
  for (const Case& test : kCases) {
    std::string problem;
    try {
      // A FileError a case did not expect counts as its failure, with the error's message.
      problem = test.run();
    } catch (const FileError& error) {
      problem = error.what();
    }
    if (problem.empty()) {
      ++passed;
      std::printf("ok - %s\n", test.name);
    } else {
      ++failed;
      std::printf("FAILED - %s: %s\n", test.name, problem.c_str());
    }
  }
  // The process steps back out so the scratch folder is not the current one while it is removed.
  fs::current_path(scratch.parent_path());
  fs::remove_all(scratch);
  std::printf("%d passed, %d failed\n", passed, failed);
  // The exit status is 1 if any case failed, 0 otherwise.
  return failed == 0 ? 0 : 1;
}
