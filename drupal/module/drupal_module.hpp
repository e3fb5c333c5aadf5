#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zop::drupal {

// No module name can be made from a menu's name.
class ModuleNameError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The module's machine name for the menu `menu_name` (UTF-8): "zopdrupal_"
// and the name in lower case, each run of characters other than Latin
// letters, digits and "_" made one "_", at most 50 characters in all. The
// prefix keeps it clear of every core and contributed module and makes it
// start with a letter. A name without a Latin letter or digit raises
// ModuleNameError naming the menu.
std::string machine_name(std::string_view menu_name);

// What the module carries; every text is UTF-8.
struct ModuleContent {
  std::string menu_name;                  // the menu's variable in the script
  std::string_view engine;                // the menu engine, as given
  std::string_view runtime_library;       // with its marker replaced
  std::string_view menu_script;           // the generated script
  std::string_view site_script;           // the page code
  std::optional<std::string> menu_block;  // CSS selector of the site's menu block
  std::string drupal_menu = "main";       // the Drupal menu whose links it takes
  std::optional<int> site_menu_below;     // viewport width (CSS px) below which the site's menu shows
};

// One file of the module: its path inside the module folder ("/" between
// folders) and its bytes.
struct ModuleFile {
  std::string path;
  std::string bytes;
};

// The module's files, in the order they are best written: the scripts, the
// library that lists them, the hook that attaches it, the README, and last
// the .info.yml that makes the folder a module. Raises ModuleNameError as
// machine_name does.
std::vector<ModuleFile> module_files(const ModuleContent& content);

// Whether `name` can be a Drupal menu's machine name: 1 to 32 of a-z, 0-9,
// "_" and "-". Only such a name reaches the module's PHP.
bool is_drupal_menu_name(std::string_view name);

// `text` (UTF-8) as a YAML double-quoted scalar that every YAML reader
// takes back exactly: backslash and quote escaped, and the characters that
// YAML 1.1 readers refuse or alter (control characters, U+2028, U+2029, the
// byte order mark, U+FFFE, U+FFFF) written as escapes, so that no text can
// end the scalar or break the document. A byte that is not valid UTF-8
// becomes U+FFFD.
std::string yaml_quoted(std::string_view text);

}  // namespace zop::drupal
