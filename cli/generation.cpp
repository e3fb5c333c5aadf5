#include "cli/generation.hpp"

#include <algorithm>
#include <iostream>
#include <utility>

#include "generator/zopDRPL.hpp"
#include "hosts/json/json_model.hpp"
#include "hosts/json/utf8_text.hpp"

namespace zop::cli {
namespace {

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

// The model of `request`; its bytes are freed once parsed, so that they do
// not live beside the generation.
json_host::JsonModel parse_and_release(GenerationRequest& request) {
  const std::string json = std::move(request.model_json);
  return json_host::parse_model(json, request.source);
}

// The generation on the model of `request`: the script text, or the error,
// and the StyleID log when asked for. The model and the generator's state are
// gone when it returns, before the script is converted.
std::optional<Text> generate_text(GenerationRequest& request, GenerationResult& result) {
  const json_host::JsonModel model = parse_and_release(request);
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
  result.menu_name = text_to_utf8(model.menu_name);
  result.full = request.full.value_or(model.full);
  return script;
}

}  // namespace

GenerationResult run_generation(GenerationRequest request) {
  GenerationResult result;
  if (const std::optional<Text> script = generate_text(request, result)) result.script = script_as_utf8(*script);
  return result;
}

std::string error_line(const AutomationError& error) {
  return "error " + std::to_string(error.number()) + ": " + text_to_utf8(error.description());
}

}  // namespace zop::cli
