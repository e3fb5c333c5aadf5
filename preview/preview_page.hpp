#pragma once
#include <string>
#include <string_view>

namespace zop {

// What one preview page shows: the runtime library as shipped (its marker
// still in place), the menu's script, the name of the menu variable that the
// script creates, the Drupal page code and the markup of a site's menu
// block, if any.
struct PreviewContent {
  std::string_view runtime_library;
  std::string_view menu_script;
  std::string_view menu_name;
  std::string_view description;  // for example "complete mode"
  std::string_view site_script;
  std::string_view site_menu;
};

// One self-contained HTML page: the site's menu block as it is given, the
// project's menu engine, the runtime library with its marker replaced, the
// menu's script and the page code, which adds the block's links to the menu
// and produces it, as on a Drupal page.
std::string preview_page(const PreviewContent& content);

// The runtime library as a page loads it: its marker replaced by a
// declaration that nothing reads.
std::string runtime_for_page(std::string_view runtime_library);

}  // namespace zop
