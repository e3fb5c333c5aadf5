#pragma once
// How messages show texts that come from a host, a model or the command line,
// so that no text can hide, reorder or fake a part of the message around it.
#include <string>
#include <string_view>

#include "automation/text.hpp"

namespace zop {

// Characters that messages show as escapes: the control characters (C0, DEL,
// C1), the line and paragraph separators U+2028 and U+2029, the
// bidirectional controls (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066
// to U+2069), the invisible U+200B to U+200D and U+FEFF, and UTF-16
// surrogates (which stand for characters only in pairs).
bool is_escaped_in_messages(char32_t code_point);

// The escape of such a character, in ASCII: \n, \r, \t, \xNN below U+0080,
// \uNNNN from there on.
std::string escape_of(char32_t code_point);

// A byte that is not part of valid UTF-8, as \xNN.
std::string byte_escape(unsigned char byte);

// `text` in double quotes, as messages name keys, properties and styles: a
// quote or backslash inside it is preceded by a backslash and every
// character above is shown as its escape, so that the name reads back
// exactly (a real ESC shows as \x1B, the four characters \x1B as \\x1B).
Text quoted(const Text& text);

// A name shown without quotes (a file path, a step of a JSON path), as bytes:
// each backslash doubled, so that the escapes that printing the message adds
// stay apart from the name's own backslashes.
std::string backslashes_escaped(std::string_view name);

}  // namespace zop
