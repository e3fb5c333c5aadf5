/*
 * Generates the JSON site-menu models that the benchmarks read, using nlohmann::json. item and
 * group give each node's properties from a style variant, and named_styles adds six fixed styles.
 * menu grows a tree breadth first until it has the requested number of nodes, then serializes the
 * styles, the menus and the tree with two-space indentation. The two public functions differ only
 * in how many style variants the items and groups cycle through.
 */
#include "bench/menu_models.hpp"

#include <deque>

#include <nlohmann/json.hpp>

namespace zop::bench {
namespace {

using nlohmann::json;

// The distinct menu's number of style variants; item and group numbers wrap modulo this, so beyond
// it styles start to repeat.
constexpr int kDistinctLimit = 30000;

// About 180 characters; `variant` changes the colours near the end, so that
// styles share long prefixes as real ones do.
std::string item_style(int variant) {
  // Variant 5 gives color2=#100005 and bgcolor2=#899995; only this tail differs, so all item
  // styles share the long prefix.
  return "align0=left;align1=left;align2=left;color0=#1F2A44;bgcolor0=#FFFFFF;color1=#FFFFFF;bgcolor1=#3A6FB7;"
         "textsize0=13px;padding0=6;padding1=6;padding2=6;cursor=hand;color2=#" +
         std::to_string(100000 + variant) + ";bgcolor2=#" + std::to_string(900000 - variant);
}

std::string group_style(int variant) {
  return "type=1;bgcolor=#FFFFFF;border=solid;borderwidth=1;bordercolor=#C8D0DC;itemdistance=2;shadow=2;"
         "shadowcolor=#A0A8B8;padding=4;fade=" +
         std::to_string(variant);
}

json item(int number, int style) {
  const std::string n = std::to_string(number);
  return {{"ItemStyleStringDyn", item_style(style)},
          {"settings", "text0=Page " + n + ";text1=Page " + n + ";text2=Page " + n + ";url=/site/section/page-" + n},
          {"DrupalID", ""},
          {"DynamicJSscript0", ""},
          {"DynamicJSscript1", ""},
          {"DynamicJSscript2", ""}};
}

json group(int style, bool header) {
  json g = {{"GroupStyleStringDyn", group_style(style)}, {"HeaderShow", header}, {"FooterShow", false}, {"settings", ""}};
  // Only a group with a header gets a HeaderItem, always styled with the fixed variant 999.
  if (header) g["HeaderItem"] = {{"ItemStyleStringDyn", item_style(999)}};
  return g;
}

json named_styles() {
  json styles;
  for (const char* name : {"Main Items Style", "Sub Items Style", "Sub Items Style+"}) {
    // The named styles use the fixed variants 1000 to 1002 rather than the node numbers.
    styles[name] = {{"ItemStyleStringDyn", item_style(1000)}};
  }
  for (const char* name : {"Main Group Style", "Sub Groups Style", "Sub Groups Style+"}) {
    styles[name] = {{"GroupStyleStringDyn", group_style(1000)},
                    {"HeaderItem", {{"ItemStyleStringDyn", item_style(1001)}}},
                    {"FooterItem", {{"ItemStyleStringDyn", item_style(1002)}}}};
  }
  return styles;
}

// Twenty top items; then, item by item in breadth-first order, a group of up
// to ten items under each, until the menu has `nodes` nodes.
std::string menu(int nodes, int item_styles, int group_styles) {
  json menus;
  menus["M0"] = group(0, true);
  menus["M0"]["settings"] = "text=Example Co.";
  json tree = {{"key", "M0"}, {"designatedChild", "I1"}, {"children", json::array()}};
  // count includes the root, and each loop stops once it reaches `nodes`.
  int count = 1, items = 0, groups = 0;
  std::deque<json*> open_items;
  const auto add_item = [&](json& parent) {
    const int number = ++items;
    menus["I" + std::to_string(number)] = item(number, number % item_styles);
    parent["children"].push_back({{"key", "I" + std::to_string(number)}});
    ++count;
  };
  for (int top = 0; top < 20 && count < nodes; ++top) add_item(tree);
  for (json& child : tree["children"]) open_items.push_back(&child);
  // The test count + 1 < nodes leaves room for a group and at least one item, so no group is
  // empty. With 25 nodes, the root and 20 top items make 21; I1 then gets G1 (22), and I21 to I23
  // fill it to 25.
  while (count + 1 < nodes && !open_items.empty()) {
    json& parent = *open_items.front();
    open_items.pop_front();
    const std::string key = "G" + std::to_string(++groups);
    // Every seventh group shows a header.
    menus[key] = group(groups % group_styles, groups % 7 == 0);
    // Gives the item a children array that holds only its new group.
    parent["children"] = json::array({{{"key", key}, {"children", json::array()}}});
    json& group_node = parent["children"][0];
    ++count;
    for (int i = 0; i < 10 && count < nodes; ++i) add_item(group_node);
    // Pointers are taken only after all of the group's items are added, so no later push_back on
    // that array moves the elements they point to; the top items are handled the same way.
    for (json& child : group_node["children"]) open_items.push_back(&child);
  }
  return json{{"menuName", "site"}, {"full", 0}, {"styles", named_styles()}, {"menus", menus}, {"tree", tree}}.dump(2);
}

}  // namespace

// Items cycle through 40 style variants by their number, groups through 8.
std::string realistic_menu(int nodes) { return menu(nodes, 40, 8); }

std::string distinct_styles_menu(int nodes) { return menu(nodes, kDistinctLimit, kDistinctLimit); }

}  // namespace zop::bench
