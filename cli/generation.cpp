#include "cli/generation.hpp"

#include <algorithm>
#include <iostream>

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

}  // namespace

GenerationResult run_generation(const GenerationRequest& request) {
  const json_host::JsonModel model = json_host::parse_model(request.model_json, request.source);
  zopDRPL generator;
  generator.SetMenuName(model.menu_name);
  generator.SetMenuColl(model.menus);
  generator.SetStyleColl(model.styles);
  generator.SetFull(request.full.value_or(model.full));
  generator.SetFullItemNo(request.full_item_no.value_or(model.full_item_no));

  GenerationResult result;
  try {
    result.script = script_as_utf8(generator.GetStringOfStyles2(model.nodes.get()));
  } catch (const AutomationError& error) {
    result.error = error;
  }
  result.style_ids_json = json_host::style_ids_json(*model.style_ids);
  result.menu_name = text_to_utf8(model.menu_name);
  result.full = request.full.value_or(model.full);
  return result;
}

std::string error_line(const AutomationError& error) {
  return "error " + std::to_string(error.number()) + ": " + text_to_utf8(error.description());
}

}  // namespace zop::cli
