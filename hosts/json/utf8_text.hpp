#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "automation/text.hpp"

namespace zop {

// UTF-8 bytes as an automation text. Invalid UTF-8 raises
// std::invalid_argument naming the problem.
Text utf8_to_text(std::string_view utf8);

// An automation text as UTF-8. A text may hold a UTF-16 surrogate without its
// pair (a host's text cut inside a pair): each such unit is written as U+FFFD,
// the replacement character, so that every text can be written.
std::string text_to_utf8(TextView text);

// UTF-8 text in double quotes as messages name keys and members (see quoted).
std::string quoted_utf8(std::string_view utf8);

// The position of the first surrogate without its pair, if any.
std::optional<std::size_t> first_unpaired_surrogate(TextView text);

}  // namespace zop
