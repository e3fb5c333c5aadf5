/*
 * Builds the files of a Drupal module that shows a designed menu: the four scripts as given, a
 * libraries.yml that lists them, a .module file filled in from a PHP template, a README and an
 * info.yml. machine_name turns the menu's name into the module's name, which names the files and
 * replaces the template's name. Every user text that goes into YAML passes through yaml_quoted,
 * and is_drupal_menu_name checks the Drupal menu's name before it reaches the PHP. module_files
 * calls the rest and returns the files in writing order.
 */
#include "drupal/module/drupal_module.hpp"

#include <cstdint>
#include <utf8.h>

#include "automation/message_text.hpp"
#include "module_php_template.hpp"

namespace zop::drupal {
namespace {

// Ten characters long, so 40 remain for the menu's words within kMaxNameLength.
constexpr std::string_view kNamePrefix = "zopdrupal_";
// Drupal refuses longer extension names.
constexpr std::size_t kMaxNameLength = 50;

constexpr std::string_view kLibraryName = "menu";
// These are paths inside the module folder. libraries_yml lists them and module_files writes files
// under the same constants, so the two always agree.
constexpr std::string_view kEngineFile = "js/menu-engine.js";
constexpr std::string_view kRuntimeFile = "js/zopDynMenus.js";
constexpr std::string_view kMenuScriptFile = "js/menu.js";
constexpr std::string_view kSiteScriptFile = "js/zopDrupalSite.js";

// The names the PHP template is written for.
constexpr std::string_view kTemplateModuleName = "zopdrupal_template";
// Replaced by the Drupal menu's name in the PHP, just as kTemplateModuleName is replaced by the
// machine name. Neither template name contains the other, so the order of the two replacements
// does not matter.
constexpr std::string_view kTemplateDrupalMenu = "zopdrupal-template-menu";
constexpr std::size_t kMaxDrupalMenuNameLength = 32;

// ASCII only: no byte of a multi-byte UTF-8 character is a letter here.
bool is_latin_letter_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Continuation bytes are skipped, so a multi-byte character acts as one separator through its lead
// byte.
bool is_utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The menu name's Latin letters and digits in lower case, every other run
// of characters between them one "_".
std::string name_words(std::string_view menu_name) {
  std::string words;
  // gap stays set across a run of separators, so the run yields a single "_", and only when a word
  // follows; no "_" leads or ends the result. For example, "Main Menu (2)!" gives "main_menu_2".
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
  // The menu's name is quoted into both the name and the description, so whatever characters it
  // holds stay inside the YAML strings.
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
  // Eight spaces put each attribute under the attributes key of the site script's entry below.
  std::string attributes = "        data-zopdrupal-menu: " + yaml_quoted(content.menu_name) + "\n";
  if (content.menu_block) attributes += "        data-zopdrupal-menu-block: " + yaml_quoted(*content.menu_block) + "\n";
  attributes += "        data-zopdrupal-drupal-menu: " + yaml_quoted(content.drupal_menu) + "\n";
  if (content.site_menu_below) {
    // The width goes in as a quoted string, like every other attribute value.
    attributes += "        data-zopdrupal-site-menu-below: " + yaml_quoted(std::to_string(*content.site_menu_below)) + "\n";
  }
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

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains from is not
  // replaced again and the loop ends.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The template with its names replaced. Only the machine name, made of
// [a-z0-9_], and the Drupal menu's name, made of [a-z0-9_-] (checked), go
// into the PHP.
std::string module_php(const std::string& name, const std::string& drupal_menu) {
  // This name goes into the PHP unescaped, so it is checked here; the exception quotes the name
  // through yaml_quoted.
  if (!is_drupal_menu_name(drupal_menu)) throw std::invalid_argument("not a Drupal menu name: " + yaml_quoted(drupal_menu));
  std::string php(module_php_template());
  replace_all(php, kTemplateModuleName, name);
  replace_all(php, kTemplateDrupalMenu, drupal_menu);
  return php;
}

std::string block_paragraph(const ModuleContent& content) {
  // Without a selector the README tells how to add one; with one it says how the page code uses
  // it.
  if (!content.menu_block) {
    return "A theme whose block template does not print the block's attributes\n"
           "leaves the block unmarked: write the module again with\n"
           "`--menu-block SELECTOR`, a CSS selector of the menu's block.\n"
           "\n";
  }
  return "The page code takes the menu block that the CSS selector " + yaml_quoted(*content.menu_block) +
         "\n"
         "finds, however late it arrives in the page, in place of the marked block.\n"
         "\n";
}

std::string width_paragraph(const ModuleContent& content) {
  // No width gives no paragraph.
  if (!content.site_menu_below) return "";
  const std::string width = std::to_string(*content.site_menu_below);
  return "Below a viewport width of " + width +
         " CSS pixels the page shows the site's own menu\n"
         "block, as the theme makes it fit small screens, and hides the designed\n"
         "menu; from " + width +
         " pixels on it shows the designed menu. It switches both\n"
         "ways as the width changes.\n"
         "\n";
}

// name is the machine name; it serves as the folder name, in the drush commands and in the file
// names the README lists.
std::string readme(const ModuleContent& content, const std::string& name) {
  const std::string menu = "`" + content.drupal_menu + "`";
  return "# " + name + "\n"
         "\n"
         "This module puts the menu " + yaml_quoted(content.menu_name) + ", designed in the Zoplex menu\n"
         "builder, on every page of the site's theme, filled with the links of the\n"
         "site's Drupal menu " + menu + " (`zopdrupal drupal-module --drupal-menu NAME`\n"
         "names another). Administration pages go without it.\n"
         "\n"
         "## Installing\n"
         "\n"
         "1. Copy this folder, `" + name + "`, into the site's `modules/custom/`\n"
         "   folder (make it if there is none), so that it becomes\n"
         "   `modules/custom/" + name + "/`.\n"
         "2. Enable the module: `drush en " + name + "`, or tick it on the\n"
         "   Extend page (`/admin/modules`, package zopDrupal) and press Install.\n"
         "3. Keep the block of the menu " + menu + " placed where the designed menu\n"
         "   belongs (Structure > Block layout). Most themes place the main\n"
         "   navigation already. Its settings do not matter: there is no need to\n"
         "   tick \"Expand all menu links\" or to show more levels.\n"
         "\n"
         "## How it works\n"
         "\n"
         "Drupal gives the page the whole tree of the menu " + menu + ", every level,\n"
         "whatever the block's settings, with the links each visitor may use: their\n"
         "texts, their addresses as Drupal makes them (aliases, language prefix),\n"
         "their title attribute and target, and the active trail. The menu's block\n"
         "is marked (`data-zopdrupal-site-menu`), so the page knows it without a\n"
         "selector, however late it arrives (BigPipe). The designed menu is drawn\n"
         "in the block's place, and the block is hidden. Without the block on a\n"
         "page, the tree comes with the page and the designed menu is drawn at the\n"
         "top of the page.\n"
         "\n"
         "The tree is cached as Drupal caches the block itself: a changed link shows\n"
         "on the next page view, and each visitor gets the links their permissions\n"
         "allow, with the page cache, the dynamic page cache and BigPipe.\n"
         "\n"
         + block_paragraph(content) + width_paragraph(content) +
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
         "## Uninstalling\n"
         "\n"
         "`drush pmu " + name + "`, or the Uninstall tab of the Extend page. The module\n"
         "stores nothing: no configuration, no state, no files.\n"
         "\n"
         "## The files\n"
         "\n"
         "- `js/menu-engine.js`: the menu engine;\n"
         "- `js/zopDynMenus.js`: the runtime library;\n"
         "- `js/menu.js`: the menu's script;\n"
         "- `js/zopDrupalSite.js`: the code that adds the site's links and shows the menu;\n"
         "- `" + name + ".libraries.yml`: the four, in this order, at the end of the page;\n"
         "- `" + name + ".module`: attaches them to every page of the site's theme, and\n"
         "  the menu's tree to its block or the page.\n";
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
  // A name made only of punctuation or of non-Latin letters, such as "?!", leaves words empty.
  if (words.empty()) {
    throw ModuleNameError("the menu " + yaml_quoted(menu_name) +
                          " gives no module name: it needs at least one Latin letter or digit");
  }
  // 50 minus 10 leaves 40 characters of words, and the cut can fall just after a "_".
  std::string name = std::string(kNamePrefix) + words.substr(0, kMaxNameLength - kNamePrefix.size());
  while (name.back() == '_') name.pop_back();
  return name;
}

std::string yaml_quoted(std::string_view text) {
  std::string out = "\"";
  auto at = text.begin();
  while (at != text.end()) {
    // Each pass copies the valid run up to the next invalid byte, then replaces that one byte.
    const auto invalid = utf8::find_invalid(at, text.end());
    while (at != invalid) {
      const auto start = at;
      // Unchecked decoding is enough here, since find_invalid has already confirmed the run up to
      // invalid.
      const std::uint32_t code_point = utf8::unchecked::next(at);
      // A quote or backslash gets a backslash before it; is_escaped_in_yaml does not match either
      // one, so the character itself follows.
      if (code_point == '"' || code_point == '\\') out += '\\';
      if (is_escaped_in_yaml(code_point)) out += escape_of(code_point);  // as YAML reads escapes
      else out.append(start, at);
    }
    if (at == text.end()) break;
    out += escape_of(0xFFFD);  // a YAML file is text: a stray byte stands for no character
    // One byte is skipped per replacement, so two stray bytes give two U+FFFD.
    ++at;
  }
  return out + "\"";
}

bool is_drupal_menu_name(std::string_view name) {
  // An empty name or one over 32 characters fails before the per-character check. Upper-case
  // letters and dots fail too, as in "Main" or "main.menu".
  if (name.empty() || name.size() > kMaxDrupalMenuNameLength) return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  }
  return true;
}

std::vector<ModuleFile> module_files(const ModuleContent& content) {
  // The name is made first, so a ModuleNameError comes before any file is built. module_php may
  // still throw std::invalid_argument for a Drupal menu name that fails is_drupal_menu_name.
  const std::string name = machine_name(content.menu_name);
  std::vector<ModuleFile> files;
  // The scripts are copied out of the views, so the returned files own their bytes and outlive
  // content.
  files.push_back(file(std::string(kEngineFile), std::string(content.engine)));
  files.push_back(file(std::string(kRuntimeFile), std::string(content.runtime_library)));
  files.push_back(file(std::string(kMenuScriptFile), std::string(content.menu_script)));
  files.push_back(file(std::string(kSiteScriptFile), std::string(content.site_script)));
  files.push_back(file(name + ".libraries.yml", libraries_yml(content)));
  files.push_back(file(name + ".module", module_php(name, content.drupal_menu)));
  files.push_back(file("README.md", readme(content, name)));
  files.push_back(file(name + ".info.yml", info_yml(content.menu_name)));
  return files;
}

}  // namespace zop::drupal
