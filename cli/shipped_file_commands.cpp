// zopdrupal runtime, site-script and engine [--output FILE]: the shipped
// bytes of the runtime library, of the Drupal page code and of the project's
// menu engine.
#include <memory>
#include <string>
#include <string_view>

#include "cli/command_failures.hpp"
#include "cli/commands.hpp"
#include "cli/output_file.hpp"
#include "menu_engine.hpp"
#include "runtime_library.hpp"
#include "site_script.hpp"

namespace zop::cli {
namespace {

// Registers one subcommand that writes whatever `bytes` returns to --output, or to standard output
// when --output is absent or "-". The three commands below differ only in name, help text and byte
// source.
void add_shipped_file_command(CLI::App& app, int& exit_status, const char* name, const char* description,
                              std::string_view (*bytes)()) {
  // The string is shared so the option binding outlives this function; the callback's captured
  // copy keeps it alive.
  auto output = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand(name, description);
  command->add_option("--output", *output, "Write it to FILE instead of standard output");
  command->callback([output, bytes, &exit_status] {
    // `bytes` is called only when the command runs, not at registration; any failure becomes the
    // exit status through run_reporting_failures.
    exit_status = run_reporting_failures([&] { write_output(*output, bytes()); });
  });
}

}  // namespace

void add_runtime_command(CLI::App& app, int& exit_status) {
  add_shipped_file_command(app, exit_status, "runtime",
                           "Write the runtime library that the page loads before the menu script", runtime_library);
}

void add_site_script_command(CLI::App& app, int& exit_status) {
  add_shipped_file_command(app, exit_status, "site-script",
                           "Write the Drupal page code, which adds the site's menu links to the menu and produces it",
                           site_script);
}

// The help text names drupal-module --engine as a taker of these bytes, so the two commands'
// wording should stay in step.
void add_engine_command(CLI::App& app, int& exit_status) {
  add_shipped_file_command(app, exit_status, "engine",
                           "Write the project's menu engine, which draws the menu as accessible site navigation; "
                           "drupal-module --engine takes it",
                           menu_engine);
}

}  // namespace zop::cli
