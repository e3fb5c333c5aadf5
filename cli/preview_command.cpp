// zopdrupal preview (MODEL | --script FILE) [--mode ...] [--full-item-no N] [--site-menu FILE.html] --output FILE.html
#include "cli/preview_command.hpp"

#include <memory>
#include <string>

#include "cli/command_failures.hpp"
#include "cli/menu_source.hpp"
#include "cli/model_input.hpp"
#include "cli/output_file.hpp"
#include "preview_page.hpp"
#include "runtime_library.hpp"
#include "site_script.hpp"

namespace zop::cli {
namespace {

struct PreviewOptions {
  MenuSourceOptions source;
  std::string site_menu;
  std::string output;
};

void run_preview(const PreviewOptions& options) {
  // This check runs before either input is read, so a run that would take standard input for both
  // the menu source and --site-menu is stopped before any reading.
  refuse_standard_input_twice({menu_source_input(options.source), {"--site-menu", options.site_menu}});
  const MenuScript menu = load_menu_script(options.source);
  std::string description = menu.description;
  std::string site_menu;
  // An empty --site-menu means the page gets no site links: site_menu stays empty and the
  // description is left as the menu script gave it.
  if (!options.site_menu.empty()) {
    ModelInput markup = read_model_input(options.site_menu);
    site_menu = std::move(markup.json);
    // For example, a description "menu.json" becomes "menu.json, with the links of " followed by
    // the markup's source.
    description += ", with the links of " + markup.source;
  }
  // The page bundles the runtime library, the menu script, its menu name, the description, the
  // site script and the site markup, and --output is required, so this always names a destination
  // ("-" still means standard output).
  write_output(options.output, preview_page({runtime_library(), menu.script, menu.menu_name, description,
                                             site_script(), site_menu}));
}

}  // namespace

void add_preview_command(CLI::App& app, int& exit_status) {
  // The options live in a shared object because CLI11 binds the option variables by reference
  // here, while the callback runs later; the callback's copy of the pointer keeps them alive.
  auto options = std::make_shared<PreviewOptions>();
  CLI::App* command = app.add_subcommand(
      "preview", "Write one HTML page that shows the menu working, drawn by the project's menu engine");
  add_menu_source_options(*command, options->source);
  command->add_option("--site-menu", options->site_menu,
                      "A Drupal menu block's markup (saved from a site's page) whose links the menu shows");
  command->add_option("--output", options->output, "The HTML file to write")->required();
  // Any failure is reported by run_reporting_failures, and its result becomes the exit status.
  command->callback([options, &exit_status] { exit_status = run_reporting_failures([&] { run_preview(*options); }); });
}

}  // namespace zop::cli
