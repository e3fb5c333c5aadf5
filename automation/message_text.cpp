/*
 * Escapes text for messages. quoted wraps a name in double quotes and replaces control, invisible
 * and reordering characters with ASCII escapes. escape_of and byte_escape produce those escapes,
 * and backslashes_escaped doubles the backslashes of names shown without quotes.
 */
#include "automation/message_text.hpp"

namespace zop {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

std::string hex_escape(const char* prefix, char32_t value, int digits) {
  std::string out = prefix;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHexDigits[(value >> shift) & 0xF];
  return out;
}

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void append_ascii(Text& out, const std::string& ascii) { out.append(ascii.begin(), ascii.end()); }

}  // namespace

bool is_escaped_in_messages(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || (c >= 0xD800 && c <= 0xDFFF) ||
         c == 0xFEFF;
}

std::string escape_of(char32_t code_point) {
  switch (code_point) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
  }
  return code_point < 0x80 ? byte_escape(static_cast<unsigned char>(code_point)) : hex_escape("\\u", code_point, 4);
}

std::string byte_escape(unsigned char byte) { return hex_escape("\\x", byte, 2); }

Text quoted(const Text& text) {
  Text out = u"\"";
  out.reserve(text.size() + 2);
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    // A high surrogate followed by a low one is a valid pair and is copied unchanged; a lone
    // surrogate falls through to the escape branch, since is_escaped_in_messages covers the
    // surrogate range.
    if (is_high_surrogate(unit) && at + 1 < text.size() && is_low_surrogate(text[at + 1])) {
      out += unit;
      out += text[++at];
    } else if (unit == u'"' || unit == u'\\') {
      out += u'\\';
      out += unit;
    } else if (is_escaped_in_messages(unit)) {
      append_ascii(out, escape_of(unit));
    } else {
      out += unit;
    }
  }
  return out + u"\"";
}

std::string backslashes_escaped(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    // "C:\a" becomes "C:\\a", so escapes added later can be told apart from the name's own
    // backslashes.
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace zop
