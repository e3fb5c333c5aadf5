// zopdrupal preview MODEL [--mode ...] [--full-item-no N] --output FILE.html
#include "cli/preview_command.hpp"

#include <cstdint>
#include <memory>
#include <utility>
#include <optional>
#include <string>

#include "cli/exit_status.hpp"
#include "cli/generation.hpp"
#include "cli/messages.hpp"
#include "cli/mode_option.hpp"
#include "cli/model_input.hpp"
#include "cli/output_file.hpp"
#include "hosts/json/json_model.hpp"
#include "preview_page.hpp"
#include "runtime_library.hpp"

namespace zop::cli {
namespace {

struct PreviewOptions {
  std::string model;
  std::string mode;
  std::optional<std::int16_t> full_item_no;
  std::string output;
};

std::string mode_description(std::uint8_t full) {
  switch (full) {
    case 0: return "template mode";
    case 1: return "menu-only mode";
    case 2: return "complete mode";
    default: return "mode " + std::to_string(full);
  }
}

int run_preview(const PreviewOptions& options) {
  try {
    ModelInput model = read_model_input(options.model);
    GenerationRequest request{std::move(model.json), model.source, std::nullopt, options.full_item_no};
    if (!options.mode.empty()) request.full = mode_number(options.mode);
    const GenerationResult result = run_generation(std::move(request));
    if (result.error) {
      report_error(error_line(*result.error));
      return kGenerationFailed;
    }
    // The page names the menu's variable, which is the model's menu name.
    const std::string mode = mode_description(result.full);
    write_output(options.output, preview_page({runtime_library(), *result.script, result.menu_name, mode}));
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

void add_preview_command(CLI::App& app, int& exit_status) {
  auto options = std::make_shared<PreviewOptions>();
  CLI::App* command = app.add_subcommand(
      "preview", "Write one HTML page that shows the menu working, drawn by a small preview engine");
  command->add_option("MODEL", options->model, "The host-model JSON file, or - for standard input")->required();
  add_mode_option(*command, options->mode);
  command->add_option("--full-item-no", options->full_item_no, "Overrides the model's \"fullItemNo\" (-32768 to 32767)")
      ->check(CLI::Range(INT16_MIN, INT16_MAX));
  command->add_option("--output", options->output, "The HTML file to write")->required();
  command->callback([options, &exit_status] { exit_status = run_preview(*options); });
}

}  // namespace zop::cli
