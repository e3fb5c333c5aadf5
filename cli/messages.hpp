#pragma once
#include <string>
#include <string_view>

namespace zop::cli {

// `message` made safe for a terminal: valid UTF-8 on one line. Control
// characters (C0, DEL and C1), separators, bidirectional controls and
// invisible characters are written as escapes (\n, \r, \t, \x1B, \u009B,
// \u202E; see is_escaped_in_messages) and each byte that is not part of valid
// UTF-8 as \xNN, so that a text from a model can neither move the cursor,
// recolour the terminal, reorder the line nor break it.
std::string printable(std::string_view message);

// Writes "zopdrupal: MESSAGE" on one line of standard error.
void report_error(std::string_view message);

}  // namespace zop::cli
