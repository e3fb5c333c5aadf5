#include "cli/messages.hpp"

#include <cstdint>
#include <iostream>
#include <utf8.h>

namespace zop::cli {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

void append_hex(std::string& out, std::string_view prefix, std::uint32_t value, int digits) {
  out += prefix;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHexDigits[(value >> shift) & 0xF];
}

void append_escaped(std::string& out, std::uint32_t code_point) {
  switch (code_point) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
  }
  if (code_point < 0x80) append_hex(out, "\\x", code_point, 2);
  else append_hex(out, "\\u", code_point, 4);
}

bool is_control(std::uint32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

}  // namespace

std::string printable(std::string_view message) {
  std::string out;
  out.reserve(message.size());
  auto at = message.begin();
  while (at != message.end()) {
    const auto invalid = utf8::find_invalid(at, message.end());
    while (at != invalid) {
      const auto start = at;
      const std::uint32_t code_point = utf8::unchecked::next(at);
      if (is_control(code_point)) append_escaped(out, code_point);
      else out.append(start, at);
    }
    if (at == message.end()) break;
    append_hex(out, "\\x", static_cast<unsigned char>(*at), 2);
    ++at;
  }
  return out;
}

void report_error(std::string_view message) { std::cerr << "zopdrupal: " << printable(message) << std::endl; }

}  // namespace zop::cli
