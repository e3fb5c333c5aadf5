#pragma once
#include <string>

namespace zop::testing {

// The six named styles of a small model file.
inline const std::string kNamedStyles = R"({
  "Main Items Style": {"ItemStyleStringDyn": "mi"}, "Sub Items Style": {"ItemStyleStringDyn": "si"},
  "Sub Items Style+": {"ItemStyleStringDyn": "sip"},
  "Main Group Style": {"GroupStyleStringDyn": "g1", "HeaderItem": {"ItemStyleStringDyn": "h"}, "FooterItem": {"ItemStyleStringDyn": "f"}},
  "Sub Groups Style": {"GroupStyleStringDyn": "g2", "HeaderItem": {"ItemStyleStringDyn": "h"}, "FooterItem": {"ItemStyleStringDyn": "f"}},
  "Sub Groups Style+": {"GroupStyleStringDyn": "g3", "HeaderItem": {"ItemStyleStringDyn": "h"}, "FooterItem": {"ItemStyleStringDyn": "f"}}})";

// A model file with the named styles, the menu objects `menus` (a JSON
// object) and the tree `tree`.
inline std::string model_text(const std::string& menus, const std::string& tree, const std::string& menu_name = "m") {
  return R"({"menuName": ")" + menu_name + R"(", "styles": )" + kNamedStyles + R"(, "menus": )" + menus +
         R"(, "tree": )" + tree + "}";
}

}  // namespace zop::testing
