// zopdrupal site-script [--output FILE]: the Drupal page code's shipped bytes.
#include <memory>

#include "cli/command_failures.hpp"
#include "cli/commands.hpp"
#include "cli/output_file.hpp"
#include "site_script.hpp"

namespace zop::cli {

void add_site_script_command(CLI::App& app, int& exit_status) {
  // The string is shared so that the variable CLI11 binds to --output stays alive for the
  // callback, which holds the pointer.
  auto output = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand(
      "site-script", "Write the Drupal page code, which adds the site's menu links to the menu and produces it");
  command->add_option("--output", *output, "Write it to FILE instead of standard output");
  command->callback([output, &exit_status] {
    // If --output is absent, the string is empty, which write_output treats as standard output;
    // any failure becomes the exit status via run_reporting_failures.
    exit_status = run_reporting_failures([&] { write_output(*output, site_script()); });
  });
}

}  // namespace zop::cli
