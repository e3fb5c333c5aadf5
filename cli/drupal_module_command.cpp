// zopdrupal drupal-module (MODEL | --script FILE) --engine ENGINE.js --output DIR
//                         [--mode ...] [--full-item-no N] [--name NAME] [--menu-block SELECTOR]
//                         [--drupal-menu NAME] [--site-menu-below PX]
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "automation/message_text.hpp"
#include "cli/command_failures.hpp"
#include "cli/commands.hpp"
#include "cli/menu_source.hpp"
#include "cli/messages.hpp"
#include "cli/model_input.hpp"
#include "cli/module_folder.hpp"
#include "cli/output_file.hpp"
#include "drupal/module/drupal_module.hpp"
#include "hosts/json/model_error.hpp"
#include "preview_page.hpp"
#include "runtime_library.hpp"
#include "site_script.hpp"

namespace zop::cli {
namespace {

// CLI11 fills these fields during parsing; drupal_menu starts as "main", so leaving out the option
// keeps that name.
struct ModuleOptions {
  MenuSourceOptions source;
  std::string engine;
  std::string output;
  std::optional<std::string> menu_block;
  std::string drupal_menu = "main";
  std::optional<int> site_menu_below;
};

std::optional<std::string> checked_menu_block(const std::optional<std::string>& selector) {
  if (!selector) return std::nullopt;
  // An empty selector is rejected as a ModelError, which run_reporting_failures turns into
  // kUnusable; a non-empty one goes through checked_utf8 under the option's name.
  if (selector->empty()) throw json_host::ModelError("--menu-block: a CSS selector is needed");
  return checked_utf8(*selector, "--menu-block");
}

constexpr std::string_view kInfoSuffix = ".info.yml";

// The module that the folder entry `entry` makes, if it is an .info.yml.
std::optional<std::string> module_of(std::string_view entry) {
  // For "shop.info.yml" stem is 4 and the result is "shop". The size test runs before substr, so
  // an entry no longer than the suffix, the suffix alone included, names no module.
  const std::size_t stem = entry.size() - kInfoSuffix.size();
  if (entry.size() <= kInfoSuffix.size() || entry.substr(stem) != kInfoSuffix) return std::nullopt;
  return std::string(entry.substr(0, stem));
}

// A folder holds one module: writing another one's files over it would leave
// two modules sharing its scripts.
void refuse_another_module(const std::string& folder, const std::string& name) {
  // Any other module's .info.yml in the folder stops the write with an OutputError, which gives
  // kCannotWrite; an .info.yml of the same name belongs to the module being rewritten and is
  // allowed.
  for (const std::string& entry : platform::folder_entries(folder)) {
    const std::optional<std::string> other = module_of(entry);
    if (other && *other != name) {
      throw OutputError(backslashes_escaped(folder) + ": cannot write: it holds the module " + *other + "; write the module " + name +
                        " into a folder of its own");
    }
  }
}

// The folder named by --output; an empty name names none.
std::string checked_output(const std::string& folder) {
  // Throws ModelError rather than OutputError, so an empty name counts as an unusable command line
  // (exit 2), not as an output not written.
  if (folder.empty()) throw json_host::ModelError("--output: the module's folder is needed; an empty name names none");
  return folder;
}

void run_drupal_module(const ModuleOptions& options) {
  // The option checks run first, so a bad selector or folder name fails before any input is read
  // or the folder is touched.
  const std::optional<std::string> menu_block = checked_menu_block(options.menu_block);
  const std::string folder = checked_output(options.output);
  refuse_standard_input_twice({menu_source_input(options.source), {"--engine", options.engine}});
  recover_module_folder(folder);
  const MenuScript menu = load_menu_script(options.source);
  const ModelInput engine = read_model_input(options.engine);
  const std::string runtime = runtime_for_page(runtime_library());
  // module_files receives everything the module holds: the menu's name, the engine's text, the
  // runtime, the menu's script, the site script, the block selector, the Drupal menu's name and
  // the width threshold.
  const std::vector<drupal::ModuleFile> files =
      drupal::module_files({menu.menu_name, engine.json, runtime, menu.script, site_script(), menu_block,
                            options.drupal_menu, options.site_menu_below});
  // The machine name of the menu's name is what the folder check compares other .info.yml entries
  // with.
  const std::string name = drupal::machine_name(menu.menu_name);
  // This check comes after the inputs are loaded and the files built, so input errors are reported
  // first, and it runs before anything is written.
  refuse_another_module(folder, name);
  write_module_folder(folder, files);
  // The folder is shown with its backslashes doubled and passed through printable, as other
  // messages show paths.
  std::cout << "Wrote the module " << name << " into " << printable(backslashes_escaped(folder)) << "\n";
}

}  // namespace

void add_drupal_module_command(CLI::App& app, int& exit_status) {
  // The options live in a shared_ptr that the callback copies, since CLI11 writes parsed values
  // into its fields after this function returns.
  auto options = std::make_shared<ModuleOptions>();
  CLI::App* command = app.add_subcommand("drupal-module", "Write a Drupal 10/11 module folder that puts the menu on a site");
  add_menu_source_options(*command, options->source);
  command->add_option("--engine", options->engine,
                      "The menu engine's script: the project's own (zopdrupal engine) or the builder's")
      ->required();
  command->add_option("--output", options->output, "The module's folder: made if absent, the module's files replaced in it all at once")
      ->required();
  command->add_option("--menu-block", options->menu_block,
                      "A CSS selector of the site's menu block, for a theme that does not print block attributes "
                      "(default: the block that the module marks)");
  command->add_option("--drupal-menu", options->drupal_menu,
                      "The machine name of the Drupal menu whose links the menu shows (default: main)")
      ->check(CLI::Validator(
          [](const std::string& name) {
            // An empty string tells CLI11 that the value passes; any other string is the error it
            // shows.
            return drupal::is_drupal_menu_name(name) ? std::string()
                                                     : "a Drupal menu's machine name is 1 to 32 of a-z, 0-9, _ and -";
          },
          "MENU", "drupal menu name"));
  command->add_option("--site-menu-below", options->site_menu_below,
                      "Below this viewport width (CSS pixels) the page shows the site's own menu in place of the "
                      "designed one")
      ->check(CLI::Validator(
          [](const std::string& px) {
            // At most six digits keeps stoi in range. "0" and "000" are whole numbers but fail the
            // > 0 test; "1200" passes; "1234567" and "12px" fail.
            const bool whole = !px.empty() && px.size() <= 6 && px.find_first_not_of("0123456789") == std::string::npos;
            return whole && std::stoi(px) > 0 ? std::string() : "a viewport width is a whole number of CSS pixels, 1 to 999999";
          },
          "PX", "viewport width"));
  command->callback([options, &exit_status] {
    // Every failure reaches exit_status as a number through run_reporting_failures, so the
    // callback itself lets none of the caught failure types escape.
    exit_status = run_reporting_failures([&] { run_drupal_module(*options); });
  });
}

}  // namespace zop::cli
