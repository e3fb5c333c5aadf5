#include "cli/module_folder.hpp"

#include <algorithm>
#include <csignal>
#include <iterator>
#include <string_view>

#include "automation/message_text.hpp"
#include "cli/output_file.hpp"
#include "platform/failure.hpp"
#include "platform/files.hpp"

namespace zop::cli {
namespace {

using platform::EntryKind;

// Names a later run recognises; "." keeps them out of Drupal's sight.
constexpr std::string_view kStaging = ".zopdrupal-staging";
constexpr std::string_view kJournal = "journal";
constexpr std::string_view kJournalDraft = "journal.draft";

// The signals that ask the program to stop. They are answered where the
// folder is whole: before the write starts changing it, or after it is
// put back or complete.
constexpr int kStopSignals[] = {
    SIGINT,
    SIGTERM,
#ifdef SIGHUP
    SIGHUP,
#endif
#ifdef SIGBREAK
    SIGBREAK,
#endif
};

volatile std::sig_atomic_t stop_signal = 0;

void record_stop(int signal) {
  stop_signal = signal;
  std::signal(signal, record_stop);  // Windows resets a handler before it runs
}

// A stop request, raised at the next point where the write can be undone.
class Stopped : public OutputError {
 public:
  Stopped() : OutputError("stopped by a signal") {}
};

// Holds stop requests while it lives, for check() and answer().
class StopRequests {
 public:
  StopRequests() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
      previous_[i] = std::signal(kStopSignals[i], record_stop);
      // A signal that the program was started ignoring stays ignored.
      if (previous_[i] == SIG_IGN) std::signal(kStopSignals[i], SIG_IGN);
    }
#ifdef SIGXFSZ
    // A file over the size limit (ulimit -f) then fails to be written, with
    // a message, instead of ending the program.
    previous_size_limit_ = std::signal(SIGXFSZ, SIG_IGN);
#endif
  }
  StopRequests(const StopRequests&) = delete;
  StopRequests& operator=(const StopRequests&) = delete;
  ~StopRequests() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) std::signal(kStopSignals[i], previous_[i]);
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, previous_size_limit_);
#endif
  }

  void check() const {
    if (stop_signal != 0) throw Stopped();
  }

  // Ends the program by the signal that asked it to stop, if one did.
  void answer() const {
    if (stop_signal == 0) return;
    std::signal(stop_signal, SIG_DFL);
    std::raise(stop_signal);
  }

 private:
  void (*previous_[std::size(kStopSignals)])(int);
#ifdef SIGXFSZ
  void (*previous_size_limit_)(int);
#endif
};

// One file of the module, as the journal lists it.
struct Placement {
  std::string path;  // in the folder, "/" between folders
  bool replaces;     // whether a file was in its place
};

// What a write changes in the folder, in order: the folders it makes
// (outer ones first), then the files it moves into place.
struct Journal {
  std::vector<std::string> folders;
  std::vector<Placement> files;
};

std::string inside(const std::string& folder, std::string_view name) {
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path + "/" + std::string(name);
}

// The staged new version, or the moved-out earlier version, of the file
// at `index` in the journal.
std::string staged(const std::string& staging, std::size_t index, std::string_view kind) {
  return inside(staging, std::to_string(index) + std::string(kind));
}

[[noreturn]] void refuse(const std::string& path, EntryKind kind) {
  if (kind == EntryKind::kLink) {
    platform::fail(path, "cannot write",
                   "it is a link; the module's files are written under their own names, never through a link");
  }
  platform::fail(path, "cannot write", "it is not a regular file (a FIFO, a device or a socket)");
}

// Refuses a link or a special file at any of the module's names, a folder
// where a file belongs or a file where a folder belongs; says what the
// write is to change.
Journal planned_journal(const std::string& folder, const std::vector<drupal::ModuleFile>& files) {
  Journal journal;
  std::vector<std::string> folders_seen;
  for (const drupal::ModuleFile& file : files) {
    for (std::size_t slash = file.path.find('/'); slash != std::string::npos; slash = file.path.find('/', slash + 1)) {
      const std::string name = file.path.substr(0, slash);
      if (std::find(folders_seen.begin(), folders_seen.end(), name) != folders_seen.end()) continue;
      folders_seen.push_back(name);
      const std::string path = inside(folder, name);
      const EntryKind kind = platform::entry_kind(path);
      if (kind == EntryKind::kNone) journal.folders.push_back(name);
      if (kind == EntryKind::kFile) platform::fail(path, "cannot create", platform::Reason::kExists);
      if (kind == EntryKind::kLink || kind == EntryKind::kOther) refuse(path, kind);
    }
    const std::string path = inside(folder, file.path);
    const EntryKind kind = platform::entry_kind(path);
    if (kind == EntryKind::kFolder) platform::fail(path, "cannot write", platform::Reason::kIsFolder);
    if (kind == EntryKind::kLink || kind == EntryKind::kOther) refuse(path, kind);
    journal.files.push_back({file.path, kind == EntryKind::kFile});
  }
  return journal;
}

std::string journal_text(const Journal& journal) {
  std::string text;
  for (const std::string& folder : journal.folders) text += "folder " + folder + "\n";
  for (const Placement& file : journal.files) text += (file.replaces ? "replace " : "add ") + file.path + "\n";
  return text;
}

// A name inside the module's folder, never outside it.
bool is_inner_name(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  for (const char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                         c == '-' || c == '.' || c == '/';
    if (!allowed) return false;
  }
  const std::string framed = "/" + std::string(name) + "/";
  return framed.find("//") == std::string::npos && framed.find("/./") == std::string::npos &&
         framed.find("/../") == std::string::npos;
}

Journal parsed_journal(const std::string& text, const std::string& path) {
  Journal journal;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line(text.data() + start, (end == std::string::npos ? text.size() : end) - start);
    start = end == std::string::npos ? text.size() : end + 1;
    const std::size_t space = line.find(' ');
    const std::string_view kind = line.substr(0, space);
    const std::string_view name = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    if (!is_inner_name(name)) platform::fail(path, "cannot be read", "not a journal of zopdrupal");
    if (kind == "folder") journal.folders.emplace_back(name);
    else if (kind == "replace" || kind == "add") journal.files.push_back({std::string(name), kind == "replace"});
    else platform::fail(path, "cannot be read", "not a journal of zopdrupal");
  }
  return journal;
}

// Flushes the folders that the write changes.
void sync_folders(const std::string& folder, const std::vector<drupal::ModuleFile>& files) {
  std::vector<std::string> synced;
  for (const drupal::ModuleFile& file : files) {
    const std::size_t slash = file.path.rfind('/');
    const std::string path = slash == std::string::npos ? folder : inside(folder, file.path.substr(0, slash));
    if (std::find(synced.begin(), synced.end(), path) != synced.end()) continue;
    platform::sync_folder(path);
    synced.push_back(path);
  }
}

void stage_files(const std::string& folder, const std::string& staging,
                 const std::vector<drupal::ModuleFile>& files, const StopRequests& stops) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    platform::create_file(staged(staging, i, ".new"), files[i].bytes, inside(folder, files[i].path));
    stops.check();
  }
}

void write_journal(const std::string& staging, const Journal& journal) {
  const std::string draft = inside(staging, kJournalDraft);
  platform::create_file(draft, journal_text(journal), draft);
  platform::rename_file(draft, inside(staging, kJournal), inside(staging, kJournal));
}

void move_into_place(const std::string& folder, const std::string& staging, const Journal& journal,
                     const StopRequests& stops) {
  for (const std::string& name : journal.folders) {
    platform::make_folder(inside(folder, name));
    stops.check();
  }
  for (std::size_t i = 0; i < journal.files.size(); ++i) {
    const std::string place = inside(folder, journal.files[i].path);
    if (journal.files[i].replaces) platform::rename_file(place, staged(staging, i, ".old"), place);
    platform::rename_file(staged(staging, i, ".new"), place, place);
    stops.check();
  }
}

// Undoes what the journal's write did, at whatever step it stopped: the
// earlier versions go back to their places, the files it added and the
// folders it made (where they are empty) go. Safe to repeat.
void roll_back(const std::string& folder, const std::string& staging, const Journal& journal) {
  for (std::size_t i = journal.files.size(); i-- > 0;) {
    const std::string place = inside(folder, journal.files[i].path);
    const std::string earlier = staged(staging, i, ".old");
    if (platform::entry_kind(earlier) == EntryKind::kFile) {
      platform::rename_file(earlier, place, place);
    } else if (!journal.files[i].replaces && platform::entry_kind(staged(staging, i, ".new")) == EntryKind::kNone) {
      platform::remove_file(place);  // moved in, so it is ours
    }
  }
  for (std::size_t i = journal.folders.size(); i-- > 0;) platform::remove_empty_folder(inside(folder, journal.folders[i]));
}

// Removes the staging folder, its journal first: with the folder whole,
// what is left of it is never undone again.
void discard_staging(const std::string& staging) {
  platform::remove_file(inside(staging, kJournal));
  for (const std::string& name : platform::folder_entries(staging)) platform::remove_file(inside(staging, name));
  platform::remove_empty_folder(staging);
}

}  // namespace

void write_module_folder(const std::string& folder, const std::vector<drupal::ModuleFile>& files) {
  const StopRequests stops;
  const Journal journal = planned_journal(folder, files);
  const bool folder_made = platform::entry_kind(folder) == EntryKind::kNone;
  platform::make_directories(folder);
  const std::string staging = inside(folder, kStaging);
  bool staging_made = false;
  bool journal_written = false;
  try {
    stops.check();
    platform::make_folder(staging);
    staging_made = true;
    stage_files(folder, staging, files, stops);
    platform::sync_folder(staging);
    write_journal(staging, journal);
    journal_written = true;
    platform::sync_folder(staging);
    move_into_place(folder, staging, journal, stops);
    sync_folders(folder, files);
    platform::remove_file(inside(staging, kJournal));  // the write is complete
  } catch (...) {
    try {
      if (journal_written) roll_back(folder, staging, journal);
      if (staging_made) discard_staging(staging);
      if (folder_made) platform::remove_empty_folder(folder);
    } catch (const OutputError& error) {
      throw OutputError(std::string(error.what()) + "; the next drupal-module into " +
                        backslashes_escaped(folder) + " puts the folder back as it was");
    }
    stops.answer();
    throw;
  }
  try {
    discard_staging(staging);
  } catch (const OutputError&) {
    // The module is whole; the next run removes what is left.
  }
  stops.answer();
}

void recover_module_folder(const std::string& folder) {
  const std::string staging = inside(folder, kStaging);
  if (platform::entry_kind(staging) != EntryKind::kFolder) return;
  const std::string journal = inside(staging, kJournal);
  if (platform::entry_kind(journal) == EntryKind::kFile) {
    roll_back(folder, staging, parsed_journal(platform::read_file(journal), journal));
  }
  discard_staging(staging);
}

}  // namespace zop::cli
