#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zop::json_host {

// Parses the UTF-8 JSON text of the model file `source` into one document.
// Raises ModelError naming the file and the place for text that is not JSON,
// for a number too large for a double (line and column) and for an object
// that gives the same member twice (its JSON path).
nlohmann::json parse_document(std::string_view text, const std::string& source);

}  // namespace zop::json_host
