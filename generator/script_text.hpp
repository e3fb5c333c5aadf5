#pragma once
#include <cstdint>
#include <string>

#include "automation/text.hpp"

namespace zop {

inline constexpr char16_t kLineEnd[] = u"\r\n";

// Output modes, chosen by Full. Values from 3 on are assembled as complete
// mode and walked as menu-only mode.
inline constexpr std::uint8_t kTemplateMode = 0;
inline constexpr std::uint8_t kMenuOnlyMode = 1;
inline constexpr std::uint8_t kCompleteMode = 2;

// A number as the script and the messages write it: "42", "-1".
inline Text number_text(std::int64_t number) { return ascii_text(std::to_string(number)); }

inline constexpr char16_t kRootKey[] = u"M0";
inline constexpr char16_t kSubItemsStyle[] = u"Sub Items Style";

}  // namespace zop
