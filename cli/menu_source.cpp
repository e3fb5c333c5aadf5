/*
 * Decides where a command's menu script comes from: generated from a host-model file through
 * run_generation, or read from a script file whose menu name is found in its menu line.
 * add_model_options and add_menu_source_options bind the command-line options that fill
 * ModelOptions and MenuSourceOptions, and generation_request reads the model into a request.
 * load_menu_script then takes one path or the other, depending on whether --script was given.
 * Unusable input raises json_host::ModelError, and a failed generation rethrows its
 * AutomationError.
 */
#include "cli/menu_source.hpp"

#include <stdexcept>
#include <utility>

#include "cli/generation.hpp"
#include "cli/mode_option.hpp"
#include "cli/model_input.hpp"
#include "hosts/json/model_error.hpp"
#include "hosts/json/utf8_text.hpp"

namespace zop::cli {
namespace {

constexpr std::string_view kDrupalGroup = "drupalgroup=";
constexpr std::string_view kMenuConstruction = "=new Menu(";

// For example, 2 gives "complete mode" and 5 gives "mode 5".
std::string mode_description(std::uint8_t full) {
  switch (full) {
    case 0: return "template mode";
    case 1: return "menu-only mode";
    case 2: return "complete mode";
    default: return "mode " + std::to_string(full);
  }
}

// The name before "=new Menu(" at the start of `line`, after "drupalgroup="
// where the script has the Drupal lines.
std::optional<std::string> menu_name_in_line(std::string_view line) {
  if (line.substr(0, kDrupalGroup.size()) == kDrupalGroup) line.remove_prefix(kDrupalGroup.size());
  const std::size_t end = line.find('=');
  // For "drupalgroup=main=new Menu(x)", the prefix goes, '=' is at 4 and "=new Menu(" follows it,
  // giving "main". For "=new Menu(", end is 0, so an empty name is refused.
  if (end == 0 || end == std::string_view::npos || line.substr(end, kMenuConstruction.size()) != kMenuConstruction) {
    return std::nullopt;
  }
  return std::string(line.substr(0, end));
}

MenuScript generated_script(const MenuSourceOptions& options) {
  GenerationResult result = run_generation(generation_request(options, false));
  if (result.error) throw *result.error;
  // The error check above leaves a script in the result.
  return {std::move(*result.script), std::move(result.menu_name), mode_description(result.full)};
}

MenuScript read_script(const MenuSourceOptions& options) {
  ModelInput input = read_model_input(options.script);
  // The menu line is searched for in the raw bytes; UTF-8 is checked below.
  const std::optional<std::string> found = menu_name_in_script(input.json);
  if (found && !options.name.empty() && *found != options.name) {
    throw json_host::ModelError("--name " + options.name + " differs from the menu " + *found + " that " +
                                input.source + " makes");
  }
  if (!found && options.name.empty()) {
    throw json_host::ModelError(input.source +
                                ": no menu line (NAME=new Menu(...)) names the menu; give its name with --name");
  }
  // The chosen name must be valid UTF-8, and a message names where it came from.
  std::string name = checked_utf8(found ? *found : options.name, found ? input.source + ": the menu's name" : "--name");
  return {checked_utf8(std::move(input.json), input.source), std::move(name), "the script " + input.source};
}

}  // namespace

std::string checked_utf8(std::string text, const std::string& what) {
  try {
    // The converted text is discarded; only the std::invalid_argument on invalid UTF-8 matters.
    utf8_to_text(text);
  } catch (const std::invalid_argument& error) {
    throw json_host::ModelError(what + ": " + error.what());
  }
  return text;
}

CLI::Option* add_model_options(CLI::App& command, ModelOptions& options) {
  CLI::Option* model = command.add_option("MODEL", options.model, "The host-model JSON file, or - for standard input");
  add_mode_option(command, options.mode);
  command.add_option("--full-item-no", options.full_item_no, "Overrides the model's \"fullItemNo\" (-32768 to 32767)")
      ->check(CLI::Range(INT16_MIN, INT16_MAX));
  return model;
}

GenerationRequest generation_request(const ModelOptions& options, bool style_ids) {
  ModelInput model = read_model_input(options.model);
  // full stays empty unless --mode is given, so the model's own "full" applies.
  GenerationRequest request{std::move(model.json), model.source, std::nullopt, options.full_item_no, style_ids};
  if (!options.mode.empty()) request.full = mode_number(options.mode);
  return request;
}

void add_menu_source_options(CLI::App& command, MenuSourceOptions& options) {
  CLI::Option* model = add_model_options(command, options);
  CLI::Option* script = command.add_option(
      "--script", options.script, "A script that the builder or `generate` wrote, in place of MODEL (- for standard input)");
  // MODEL and --script exclude each other, and the generation options exclude --script.
  model->excludes(script);
  command.add_option("--name", options.name, "The menu's name, where the script has no menu line")->needs(script);
  for (const char* generation_option : {"--mode", "--full-item-no"}) command.get_option(generation_option)->excludes(script);
}

NamedInput menu_source_input(const MenuSourceOptions& options) {
  return options.script.empty() ? NamedInput("MODEL", options.model) : NamedInput("--script", options.script);
}

MenuScript load_menu_script(const MenuSourceOptions& options) {
  if (options.model.empty() && options.script.empty()) throw json_host::ModelError("give a MODEL or --script FILE");
  return options.script.empty() ? generated_script(options) : read_script(options);
}

std::optional<std::string> menu_name_in_script(std::string_view script) {
  std::size_t start = 0;
  while (start < script.size()) {
    std::size_t end = script.find('\n', start);
    if (end == std::string_view::npos) end = script.size();
    // The first line that holds a menu line wins. Lines are split on '\n' alone, but a trailing
    // '\r' never reaches the name, which ends at '='.
    if (auto name = menu_name_in_line(script.substr(start, end - start))) return name;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace zop::cli
