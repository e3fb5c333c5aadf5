// zopdrupal: runs a menu from the Zoplex menu builder in a Drupal site.
#include <CLI/CLI.hpp>

#include "cli/commands.hpp"
#include "cli/exit_status.hpp"
#include "cli/messages.hpp"
#include "cli/preview_command.hpp"
#include "platform/files.hpp"

int main(int argc, char** argv) {
  CLI::App app{"zopdrupal: turns a Zoplex menu builder model into the script and runtime library that show the menu in a Drupal site.", "zopdrupal"};
  app.set_version_flag("--version", "zopdrupal " ZOP_VERSION_TEXT);
  app.require_subcommand(1);
  // An argument such as /tmp/menu.json is a path on every platform.
  app.allow_windows_style_options(false);
  // Set before the subcommands are added, which copy it. The message can
  // quote any argument, so it is made printable like every other.
  app.failure_message([](const CLI::App*, const CLI::Error& error) {
    return zop::cli::printable(error.what()) + "\nRun with --help for more information.\n";
  });
  int exit_status = zop::cli::kSuccess;
  zop::cli::add_generate_command(app, exit_status);
  zop::cli::add_runtime_command(app, exit_status);
  zop::cli::add_preview_command(app, exit_status);
  zop::cli::add_site_script_command(app, exit_status);
  zop::cli::add_engine_command(app, exit_status);
  zop::cli::add_drupal_module_command(app, exit_status);
  zop::cli::add_about_command(app, exit_status);
  zop::platform::prepare_standard_streams();
  const std::vector<std::string> arguments = zop::platform::program_arguments(argc, argv);
  std::vector<const char*> argument_pointers;
  for (const std::string& argument : arguments) argument_pointers.push_back(argument.c_str());
  try {
    app.parse(static_cast<int>(argument_pointers.size()), argument_pointers.data());
  } catch (const CLI::ParseError& error) {
    const int printed = app.exit(error);
    return printed == 0 ? zop::cli::kSuccess : zop::cli::kUnusable;
  }
  return exit_status;
}
