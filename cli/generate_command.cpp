// zopdrupal generate MODEL [--mode ...] [--full-item-no N] [--output FILE] [--style-ids FILE]
#include <memory>
#include <utility>

#include "automation/message_text.hpp"
#include "cli/commands.hpp"
#include "cli/exit_status.hpp"
#include "cli/generation.hpp"
#include "cli/messages.hpp"
#include "cli/mode_option.hpp"
#include "cli/model_input.hpp"
#include "cli/output_file.hpp"
#include "hosts/json/json_model.hpp"

namespace zop::cli {
namespace {

struct GenerateOptions {
  std::string model;
  std::string mode;
  std::optional<std::int16_t> full_item_no;
  std::string output;
  std::string style_ids;
};

// The two outputs must be two files: one written over the other would lose
// the script or the StyleIDs.
bool outputs_collide(const GenerateOptions& options) {
  return !options.style_ids.empty() && same_output(options.output, options.style_ids);
}

int run_generate(const GenerateOptions& options) {
  try {
    if (outputs_collide(options)) {
      report_error("--output and --style-ids name the same file: " +
                   (options.style_ids == "-" ? std::string("standard output") : backslashes_escaped(options.style_ids)));
      return kUnusable;
    }
    ModelInput model = read_model_input(options.model);
    GenerationRequest request{std::move(model.json), model.source, std::nullopt, options.full_item_no,
                              !options.style_ids.empty()};
    if (!options.mode.empty()) request.full = mode_number(options.mode);
    const GenerationResult result = run_generation(std::move(request));
    if (!options.style_ids.empty()) write_output(options.style_ids, result.style_ids_json);
    if (result.error) {
      report_error(error_line(*result.error));
      return kGenerationFailed;
    }
    write_output(options.output, *result.script);
    return kSuccess;
  } catch (const json_host::ModelError& error) {
    report_error(error.what());
    return kUnusable;
  } catch (const OutputError& error) {
    report_error(error.what());
    return kCannotWrite;
  }
}

}  // namespace

void add_generate_command(CLI::App& app, int& exit_status) {
  auto options = std::make_shared<GenerateOptions>();
  CLI::App* command = app.add_subcommand("generate", "Generate the menu script from a host-model file");
  command->add_option("MODEL", options->model, "The host-model JSON file, or - for standard input")->required();
  add_mode_option(*command, options->mode);
  command->add_option("--full-item-no", options->full_item_no, "Overrides the model's \"fullItemNo\" (-32768 to 32767)")
      ->check(CLI::Range(INT16_MIN, INT16_MAX));
  command->add_option("--output", options->output, "Write the script to FILE instead of standard output");
  command->add_option("--style-ids", options->style_ids,
                      "Write every StyleID the generation wrote to FILE as JSON (- for standard output, "
                      "when --output names a file)");
  command->callback([options, &exit_status] { exit_status = run_generate(*options); });
}

}  // namespace zop::cli
