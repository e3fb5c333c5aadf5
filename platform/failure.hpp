#pragma once
// What both implementations of files.hpp share: the words for why a file
// operation failed, so that a message does not depend on the platform.
#include <string>
#include <string_view>

namespace zop::platform {

enum class Reason {
  kNotFound,
  kIsFolder,
  kNotFolder,
  kExists,
  kAccessDenied,
  kLinkLoop,
  kNameTooLong,
  kNoSpace,
  kReadOnly,
  kInUse,
  kInvalidName,
};

std::string_view reason_text(Reason reason);

// Raises FileError "PATH: ACTION: REASON".
[[noreturn]] void fail(const std::string& path, std::string_view action, std::string_view reason);
[[noreturn]] void fail(const std::string& path, std::string_view action, Reason reason);

}  // namespace zop::platform
