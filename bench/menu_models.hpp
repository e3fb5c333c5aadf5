#pragma once
#include <string>

namespace zop::bench {

// Site menus of about `nodes` nodes, shaped as the demo menu: a root with a
// header, top items, and under items groups of ten items, nested level by
// level. Style strings are about 180 characters, as the builder writes them.
//
// realistic: 40 item styles and 8 group styles, shared by the nodes.
// distinct: every item and every group has a style of its own, up to 30,000
// of each (the builder's 16-bit style counters end near 32,767).
std::string realistic_menu(int nodes);
std::string distinct_styles_menu(int nodes);

}  // namespace zop::bench
