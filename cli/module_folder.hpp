#pragma once
// Writing the module's files into its folder all or nothing.
#include <string>
#include <vector>

#include "drupal/module/drupal_module.hpp"

namespace zop::cli {

// Writes `files` into `folder` (made if absent, with the folders above it)
// so that the folder ends up holding either all of them or, after a failure
// of any kind (an error on any file, a full disk, SIGINT, SIGTERM), just
// what it held before; the folder's other files stay either way.
//
// Each file is first written whole and flushed into the folder's staging
// folder, .zopdrupal-staging; then a journal that lists the files is put
// there, and each file in turn is moved into place, the version it replaces
// moved into the staging folder. Removing the journal completes the write.
// Until then a failure moves the earlier versions back and removes the new
// files; a run that was killed half-way leaves the staging folder with its
// journal, and recover_module_folder undoes it on the next run.
//
// The module's names in the folder are its own: a link (or junction), a
// FIFO, a device or a folder where one of its files belongs, or a file where
// its js folder belongs, is refused before anything is written, so nothing
// is ever written through a link or blocks on a FIFO. Raises OutputError.
// A stop request (SIGINT, SIGTERM, SIGHUP, Ctrl-Break) is answered once the
// folder is back as it was, or once the write is complete, by ending the
// program with that signal.
void write_module_folder(const std::string& folder, const std::vector<drupal::ModuleFile>& files);

// Puts `folder` back as it was before a write that was killed or crashed
// half-way, and removes that write's staging folder. Nothing to do where
// there is none.
void recover_module_folder(const std::string& folder);

}  // namespace zop::cli
