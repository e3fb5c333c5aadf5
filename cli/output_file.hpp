#pragma once
#include <string>
#include <string_view>

#include "platform/files.hpp"

namespace zop::cli {

using OutputError = platform::FileError;

// Writes `bytes` to standard output ("-" or empty path) or to the file at
// `path`, as platform::write_file does: a device directly, a file replaced
// whole or not at all. Raises OutputError on failure.
void write_output(const std::string& path, std::string_view bytes);

// Whether two output paths ("-" or empty for standard output) lead to the
// same file, however they are spelt: through symbolic links, hard links,
// "." and "..", or /dev/stdout for standard output.
bool same_output(const std::string& a, const std::string& b);

}  // namespace zop::cli
