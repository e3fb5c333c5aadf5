/*
 * Routes output to standard output or to a file, treating an empty path or "-" as standard output
 * both when writing and when comparing two paths.
 */
#include "cli/output_file.hpp"

namespace zop::cli {
namespace {

bool is_standard_output(const std::string& path) { return path.empty() || path == "-"; }

}  // namespace

void write_output(const std::string& path, std::string_view bytes) {
  if (is_standard_output(path)) return platform::write_standard_output(bytes);
  platform::write_file(path, bytes);
}

bool same_output(const std::string& a, const std::string& b) {
  // Both spellings of standard output are handed to platform::same_file as the empty string, so
  // "-" and "" reach it in one form.
  return platform::same_file(is_standard_output(a) ? std::string() : a, is_standard_output(b) ? std::string() : b);
}

}  // namespace zop::cli
