/*
 * Words each Reason the same on every platform and raises FileError as PATH: ACTION: REASON, with
 * the path passed through backslashes_escaped first.
 */
#include "platform/failure.hpp"

#include "automation/message_text.hpp"
#include "platform/files.hpp"

namespace zop::platform {

std::string_view reason_text(Reason reason) {
  switch (reason) {
    case Reason::kNotFound: return "No such file or directory";
    case Reason::kIsFolder: return "Is a directory";
    case Reason::kNotFolder: return "Not a directory";
    case Reason::kExists: return "File exists";
    case Reason::kAccessDenied: return "Permission denied";
    case Reason::kLinkLoop: return "Too many levels of symbolic links";
    case Reason::kNameTooLong: return "File name too long";
    case Reason::kNoSpace: return "No space left on device";
    case Reason::kReadOnly: return "Read-only file system";
    case Reason::kInUse: return "File in use by another program";
    case Reason::kInvalidName: return "Invalid name";
  }
  // This is reached only for a value that matches none of the enumerators, since the switch has no
  // default.
  return "Unknown reason";
}

void fail(const std::string& path, std::string_view action, std::string_view reason) {
  throw FileError(backslashes_escaped(path) + ": " + std::string(action) + ": " + std::string(reason));
}

void fail(const std::string& path, std::string_view action, Reason reason) {
  // Reason codes and ready-made reason words both end in the string overload, so every message
  // shares one format.
  fail(path, action, reason_text(reason));
}

}  // namespace zop::platform
