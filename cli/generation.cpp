#include "cli/generation.hpp"

#include <algorithm>
#include <iostream>

#include "cli/output_file.hpp"
#include "generator/zopDRPL.hpp"
#include "hosts/json/json_model.hpp"
#include "hosts/json/utf8_text.hpp"

namespace zop::cli {
namespace {

std::string source_name(const std::string& path) { return path == "-" ? "<standard input>" : path; }

json_host::JsonModel load_model(const std::string& path) {
  std::string bytes;
  try {
    bytes = read_input(path);
  } catch (const std::runtime_error& error) {
    throw json_host::ModelError(error.what());
  }
  return json_host::parse_model(bytes, source_name(path));
}

// A host text cut inside a surrogate pair leaves half of the pair in the
// script; it is written as U+FFFD, and said so on standard error.
std::string script_as_utf8(const Text& script) {
  if (const auto unpaired = first_unpaired_surrogate(script)) {
    const auto line = 1 + std::count(script.begin(), script.begin() + static_cast<std::ptrdiff_t>(*unpaired), u'\n');
    std::cerr << "zopdrupal: warning: line " << line
              << " of the script holds half of a UTF-16 surrogate pair; it is written as U+FFFD\n";
  }
  return text_to_utf8(script);
}

// The generation on the model of `request`: the script text, or the error,
// and the StyleID log when asked for. The model and the generator's state are
// gone when it returns, before the script is converted.
std::optional<Text> generate_text(const GenerationRequest& request, GenerationResult& result) {
  const json_host::JsonModel model = load_model(request.model_path);
  if (request.style_ids) model.document->keep_style_id_log();
  zopDRPL generator;
  generator.SetMenuName(model.menu_name);
  generator.SetMenuColl(model.menus);
  generator.SetStyleColl(model.styles);
  generator.SetFull(request.full.value_or(model.full));
  generator.SetFullItemNo(request.full_item_no.value_or(model.full_item_no));

  std::optional<Text> script;
  try {
    script = generator.GetStringOfStyles2(model.nodes.get());
  } catch (const AutomationError& error) {
    result.error = error;
  }
  if (request.style_ids) result.style_ids_json = json_host::style_ids_json(*model.document->style_ids());
  return script;
}

}  // namespace

GenerationResult run_generation(const GenerationRequest& request) {
  GenerationResult result;
  if (const std::optional<Text> script = generate_text(request, result)) result.script = script_as_utf8(*script);
  return result;
}

std::string error_line(const AutomationError& error) {
  std::string description = text_to_utf8(error.description());
  for (char& c : description) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return "error " + std::to_string(error.number()) + ": " + description;
}

}  // namespace zop::cli
