// zopdrupal runtime [--output FILE]: the runtime library's shipped bytes.
#include <memory>

#include "cli/command_failures.hpp"
#include "cli/commands.hpp"
#include "cli/output_file.hpp"
#include "runtime_library.hpp"

namespace zop::cli {

void add_runtime_command(CLI::App& app, int& exit_status) {
  // The string is shared so the --output binding made here stays valid until the callback runs;
  // the callback holds a copy of the pointer.
  auto output = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand("runtime", "Write the runtime library that the page loads before the menu script");
  command->add_option("--output", *output, "Write it to FILE instead of standard output");
  command->callback([output, &exit_status] {
    // Without --output the string stays empty, so write_output sends the bytes to standard output.
    exit_status = run_reporting_failures([&] { write_output(*output, runtime_library()); });
  });
}

}  // namespace zop::cli
