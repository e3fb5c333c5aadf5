/*
 * Makes message text printable by copying valid UTF-8 code points, writing the listed ones and
 * each invalid byte as escapes, and writes error lines to standard error through it.
 */
#include "cli/messages.hpp"

#include <cstdint>
#include <iostream>
#include <utf8.h>

#include "automation/message_text.hpp"

namespace zop::cli {

std::string printable(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  auto at = message.begin();
  while (at != message.end()) {
    const auto invalid = utf8::find_invalid(at, message.end());
    while (at != invalid) {
      const auto start = at;
      // Unchecked decoding is sound here, since find_invalid has already validated this run.
      const std::uint32_t code_point = utf8::unchecked::next(at);
      if (is_escaped_in_messages(code_point)) out += escape_of(code_point);
      else out.append(start, at);
    }
    if (at == message.end()) break;
    // The invalid byte alone is escaped; the scan resumes right after it.
    out += byte_escape(static_cast<unsigned char>(*at));
    ++at;
  }
  return out;
}

void report_error(std::string_view message) { std::cerr << "zopdrupal: " << printable(message) << std::endl; }

}  // namespace zop::cli
