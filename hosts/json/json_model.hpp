#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "automation/host_object.hpp"
#include "generator/host_model.hpp"
#include "hosts/json/json_objects.hpp"
#include "hosts/json/model_error.hpp"

namespace zop::json_host {

// The host menu model of one file: what the builder application hands to the
// generator. Its objects read the one parsed document, `document`.
struct JsonModel {
  Text menu_name;
  std::uint8_t full = 0;
  std::int16_t full_item_no = 0;
  ObjectRef styles;
  ObjectRef menus;
  std::shared_ptr<NodeCollection> nodes;
  DocumentRef document;
};

// Reads a model from the UTF-8 JSON text of `source` (a file name for messages).
JsonModel parse_model(std::string_view json_text, const std::string& source);

// The StyleID values written so far, as a JSON object by object label.
std::string style_ids_json(const StyleIdLog& log);

}  // namespace zop::json_host
