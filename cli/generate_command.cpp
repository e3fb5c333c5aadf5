// zopdrupal generate MODEL [--mode ...] [--full-item-no N] [--output FILE] [--style-ids FILE]
#include <memory>
#include <utility>

#include "automation/message_text.hpp"
#include "cli/command_failures.hpp"
#include "cli/commands.hpp"
#include "cli/generation.hpp"
#include "cli/menu_source.hpp"
#include "cli/output_file.hpp"
#include "hosts/json/model_error.hpp"

namespace zop::cli {
namespace {

// An empty style_ids means --style-ids was not given, and then no StyleID log is kept.
struct GenerateOptions : ModelOptions {
  std::string output;
  std::string style_ids;
};

// The two outputs must be two files: one written over the other would lose
// the script or the StyleIDs.
bool outputs_collide(const GenerateOptions& options) {
  // A collision is possible only when --style-ids is given.
  return !options.style_ids.empty() && same_output(options.output, options.style_ids);
}

void run_generate(const GenerateOptions& options) {
  if (outputs_collide(options)) {
    // "-" is named in words; any other path has its backslashes escaped, like the other messages.
    throw json_host::ModelError("--output and --style-ids name the same file: " +
                                (options.style_ids == "-" ? std::string("standard output") : backslashes_escaped(options.style_ids)));
  }
  const GenerationResult result = run_generation(generation_request(options, !options.style_ids.empty()));
  // Written before the error is thrown, so the StyleIDs that a failed generation wrote still reach
  // the file.
  if (!options.style_ids.empty()) write_output(options.style_ids, result.style_ids_json);
  if (result.error) throw *result.error;
  // Reached only without an error, when the result always holds a script.
  write_output(options.output, *result.script);
}

}  // namespace

void add_generate_command(CLI::App& app, int& exit_status) {
  // Shared with the callback, which runs after this function returns; CLI11 writes the parsed
  // values into these fields.
  auto options = std::make_shared<GenerateOptions>();
  CLI::App* command = app.add_subcommand("generate", "Generate the menu script from a host-model file");
  add_model_options(*command, *options)->required();
  command->add_option("--output", options->output, "Write the script to FILE instead of standard output");
  command->add_option("--style-ids", options->style_ids,
                      "Write every StyleID the generation wrote to FILE as JSON (- for standard output, "
                      "when --output names a file)");
  command->callback([options, &exit_status] {
    // The callback runs during main's parse, so main returns the status set here.
    exit_status = run_reporting_failures([&] { run_generate(*options); });
  });
}

}  // namespace zop::cli
