/*
 * Converts between UTF-8 bytes and automation texts of UTF-16 units. Decoding copies the leading
 * ASCII bytes as they are, hands the rest to the utf8 library, and turns that library's exception
 * into std::invalid_argument. Encoding walks the text, copies ASCII runs, and encodes each other
 * code point by hand, writing an unpaired surrogate as U+FFFD. first_unpaired_surrogate reuses the
 * same code point reader to find such units.
 */
#include "hosts/json/utf8_text.hpp"

#include <algorithm>
#include <stdexcept>
#include <utf8.h>

#include "automation/message_text.hpp"

namespace zop {
namespace {

bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code point at `at` and the number of units it takes; an unpaired
// surrogate is read as U+FFFD.
std::pair<char32_t, std::size_t> code_point_at(TextView text, std::size_t at) {
  const char16_t unit = text[at];
  if (is_high_surrogate(unit) && at + 1 < text.size() && is_low_surrogate(text[at + 1])) {
    // A pair adds ten bits from each unit above 0x10000, so 0xD83D followed by 0xDE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return {0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[at + 1] - 0xDC00), 2};
  }
  if (is_high_surrogate(unit) || is_low_surrogate(unit)) return {0xFFFD, 1};
  return {unit, 1};
}

std::size_t end_of_ascii_run(TextView text, std::size_t at) {
  while (at < text.size() && text[at] < 0x80) ++at;
  return at;
}

void append_utf8(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    // Code points from 0x10000 take four bytes. code_point_at yields at most 0x10FFFF, so shifting
    // right by 18 leaves at most 4, which fits the lead byte's three free bits.
    out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

}  // namespace

Text utf8_to_text(std::string_view utf8) {
  Text text;
  text.reserve(utf8.size());
  // Model texts are mostly ASCII: their leading ASCII run is widened in one
  // copy, not decoded character by character.
  std::size_t ascii = 0;
  while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80) ++ascii;
  // Each ASCII byte is one UTF-16 unit of the same value, so the run is widened by a plain element
  // copy.
  text.resize(ascii);
  std::copy(utf8.begin(), utf8.begin() + ascii, text.begin());
  try {
    utf8::utf8to16(utf8.begin() + ascii, utf8.end(), std::back_inserter(text));
  } catch (const utf8::exception&) {
    throw std::invalid_argument("the text is not valid UTF-8");
  }
  return text;
}

std::string text_to_utf8(TextView text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t ascii_end = end_of_ascii_run(text, at);
    if (ascii_end > at) {  // a run of ASCII is narrowed in one copy
      const std::size_t written = utf8.size();
      utf8.resize(written + (ascii_end - at));
      std::copy(text.begin() + at, text.begin() + ascii_end, utf8.begin() + written);
      at = ascii_end;
      continue;
    }
    const auto [code_point, units] = code_point_at(text, at);
    append_utf8(utf8, code_point);
    at += units;
  }
  return utf8;
}

// The bytes go through utf8_to_text and back, so invalid UTF-8 raises std::invalid_argument here
// too.
std::string quoted_utf8(std::string_view utf8) { return text_to_utf8(quoted(utf8_to_text(utf8))); }

std::optional<std::size_t> first_unpaired_surrogate(TextView text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto [code_point, units] = code_point_at(text, at);
    // A U+FFFD already in the text is a real character and not a replaced surrogate, so the unit
    // itself is checked.
    if (code_point == 0xFFFD && text[at] != 0xFFFD) return at;
    at += units;
  }
  return std::nullopt;
}

}  // namespace zop
