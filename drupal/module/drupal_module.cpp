#include "drupal/module/drupal_module.hpp"

#include <cstdint>
#include <utf8.h>

#include "automation/message_text.hpp"

namespace zop::drupal {
namespace {

constexpr std::string_view kNamePrefix = "zopdrupal_";
// Drupal refuses longer extension names.
constexpr std::size_t kMaxNameLength = 50;

constexpr std::string_view kLibraryName = "menu";
constexpr std::string_view kEngineFile = "js/menu-engine.js";
constexpr std::string_view kRuntimeFile = "js/zopDynMenus.js";
constexpr std::string_view kMenuScriptFile = "js/menu.js";
constexpr std::string_view kSiteScriptFile = "js/zopDrupalSite.js";

bool is_latin_letter_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool is_utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The menu name's Latin letters and digits in lower case, every other run
// of characters between them one "_".
std::string name_words(std::string_view menu_name) {
  std::string words;
  bool gap = false;
  for (char c : menu_name) {
    if (is_utf8_continuation(c)) continue;
    if (!is_latin_letter_or_digit(c)) {
      gap = true;
      continue;
    }
    if (gap && !words.empty()) words += '_';
    gap = false;
    words += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return words;
}

std::string info_yml(const std::string& menu) {
  return "name: " + yaml_quoted("zopDrupal menu " + menu) +
         "\n"
         "type: module\n"
         "description: " +
         yaml_quoted("Shows the menu " + menu + " designed in the Zoplex menu builder, with the site's own menu links.") +
         "\n"
         "package: zopDrupal\n"
         "core_version_requirement: ^10 || ^11\n";
}

// One library in the footer (the default for scripts). The page code reads
// its own script element's attributes, and Drupal never aggregates a file
// that has attributes: it says so with preprocess: false. The files before
// it may be aggregated; the order stays. No version, so that Drupal's own
// query string, renewed when its caches are cleared, brings new files to
// the browsers.
std::string libraries_yml(const ModuleContent& content) {
  std::string attributes = "        data-zopdrupal-menu: " + yaml_quoted(content.menu_name) + "\n";
  if (content.menu_block) attributes += "        data-zopdrupal-menu-block: " + yaml_quoted(*content.menu_block) + "\n";
  return std::string(kLibraryName) +
         ":\n"
         "  js:\n"
         "    " + std::string(kEngineFile) + ": {}\n"
         "    " + std::string(kRuntimeFile) + ": {}\n"
         "    " + std::string(kMenuScriptFile) + ": {}\n"
         "    " + std::string(kSiteScriptFile) + ":\n"
         "      preprocess: false\n"
         "      attributes:\n" + attributes +
         "  dependencies:\n"
         "    - core/drupal\n";
}

// Only the machine name, made of [a-z0-9_], goes into the PHP.
std::string module_php(const std::string& name) {
  return "<?php\n"
         "\n"
         "/**\n"
         " * @file\n"
         " * Puts the menu designed in the Zoplex menu builder on the site's pages.\n"
         " */\n"
         "\n"
         "/**\n"
         " * Implements hook_page_attachments().\n"
         " *\n"
         " * The menu belongs to the site's own theme, so administration pages go\n"
         " * without it.\n"
         " */\n"
         "function " + name + "_page_attachments(array &$attachments): void {\n"
         "  $attachments['#cache']['contexts'][] = 'route';\n"
         "  if (\\Drupal::service('router.admin_context')->isAdminRoute()) {\n"
         "    return;\n"
         "  }\n"
         "  $attachments['#attached']['library'][] = '" + name + "/" + std::string(kLibraryName) + "';\n"
         "}\n";
}

std::string block_paragraph(const ModuleContent& content) {
  if (!content.menu_block) {
    return "The menu takes its links from the first menu block of the page. To\n"
           "name another one, write the module again with `--menu-block SELECTOR`.\n";
  }
  return "The menu takes its links from the menu block that the CSS selector\n" + yaml_quoted(*content.menu_block) +
         " finds, however late it arrives in the page (as BigPipe\n"
         "delivers blocks).\n";
}

std::string readme(const ModuleContent& content, const std::string& name) {
  return "# " + name + "\n"
         "\n"
         "This module puts the menu " + yaml_quoted(content.menu_name) + ", designed in the Zoplex menu\n"
         "builder, on every page of the site's theme, filled with the links of the\n"
         "site's own menu. Administration pages go without it.\n"
         "\n"
         "## Installing\n"
         "\n"
         "1. Copy this folder, `" + name + "`, into the site's `modules/custom/`\n"
         "   folder (make it if there is none), so that it becomes\n"
         "   `modules/custom/" + name + "/`.\n"
         "2. Enable the module: `drush en " + name + "`, or tick it on the\n"
         "   Extend page (`/admin/modules`, package zopDrupal) and press Install.\n"
         "3. Place the menu block, if the theme has none yet: Structure > Block\n"
         "   layout, \"Place block\" beside a region, and choose the menu (for example\n"
         "   Main navigation).\n"
         "4. In that block's settings, tick **Expand all menu links** and set\n"
         "   \"Number of levels to display\" to Unlimited. Otherwise Drupal writes\n"
         "   only the open branch of the menu into the page, and the designed menu\n"
         "   can show no more than that.\n"
         "\n"
         + block_paragraph(content) +
         "\n"
         "Without JavaScript, visitors see the site's own menu as before.\n"
         "\n"
         "The menu's images are not part of this module: put them in the folder of\n"
         "the site that the menu engine's `zopMenuPath` and `zopImagesPath`, joined,\n"
         "name.\n"
         "\n"
         "## Updating\n"
         "\n"
         "Write the module again into this folder: zopdrupal replaces its own files\n"
         "and keeps any others. Then clear the caches (`drush cr`, or\n"
         "Configuration > Performance > Clear all caches), so that browsers load the\n"
         "new files.\n"
         "\n"
         "## The files\n"
         "\n"
         "- `js/menu-engine.js`: the menu engine;\n"
         "- `js/zopDynMenus.js`: the runtime library;\n"
         "- `js/menu.js`: the menu's script;\n"
         "- `js/zopDrupalSite.js`: the code that adds the site's links and shows the menu;\n"
         "- `" + name + ".libraries.yml`: the four, in this order, at the end of the page;\n"
         "- `" + name + ".module`: attaches them to every page of the site's theme.\n";
}

ModuleFile file(std::string path, std::string bytes) { return {std::move(path), std::move(bytes)}; }

// What a YAML double-quoted scalar takes only as an escape: the control
// characters, which YAML 1.1 readers refuse (but for tab, line feed and
// carriage return, which would be folded); the next line, line and
// paragraph separators, which they read as line breaks and fold with the
// spaces around them; the byte order mark; and the non-characters U+FFFE and
// U+FFFF, which they refuse.
bool is_escaped_in_yaml(std::uint32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0xFEFF || c == 0xFFFE ||
         c == 0xFFFF;
}

}  // namespace

std::string machine_name(std::string_view menu_name) {
  const std::string words = name_words(menu_name);
  if (words.empty()) {
    throw ModuleNameError("the menu " + yaml_quoted(menu_name) +
                          " gives no module name: it needs at least one Latin letter or digit");
  }
  std::string name = std::string(kNamePrefix) + words.substr(0, kMaxNameLength - kNamePrefix.size());
  while (name.back() == '_') name.pop_back();
  return name;
}

std::string yaml_quoted(std::string_view text) {
  std::string out = "\"";
  auto at = text.begin();
  while (at != text.end()) {
    const auto invalid = utf8::find_invalid(at, text.end());
    while (at != invalid) {
      const auto start = at;
      const std::uint32_t code_point = utf8::unchecked::next(at);
      if (code_point == '"' || code_point == '\\') out += '\\';
      if (is_escaped_in_yaml(code_point)) out += escape_of(code_point);  // as YAML reads escapes
      else out.append(start, at);
    }
    if (at == text.end()) break;
    out += escape_of(0xFFFD);  // a YAML file is text: a stray byte stands for no character
    ++at;
  }
  return out + "\"";
}

std::vector<ModuleFile> module_files(const ModuleContent& content) {
  const std::string name = machine_name(content.menu_name);
  std::vector<ModuleFile> files;
  files.push_back(file(std::string(kEngineFile), std::string(content.engine)));
  files.push_back(file(std::string(kRuntimeFile), std::string(content.runtime_library)));
  files.push_back(file(std::string(kMenuScriptFile), std::string(content.menu_script)));
  files.push_back(file(std::string(kSiteScriptFile), std::string(content.site_script)));
  files.push_back(file(name + ".libraries.yml", libraries_yml(content)));
  files.push_back(file(name + ".module", module_php(name)));
  files.push_back(file("README.md", readme(content, name)));
  files.push_back(file(name + ".info.yml", info_yml(content.menu_name)));
  return files;
}

}  // namespace zop::drupal
