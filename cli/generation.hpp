#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "automation/error.hpp"

namespace zop::cli {

struct GenerationRequest {
  std::string model_json;                   // the model file's bytes, freed once parsed
  std::string source;                       // the model file's name, for messages
  std::optional<std::uint8_t> full;         // overrides the model's "full"
  std::optional<std::int16_t> full_item_no; // overrides the model's "fullItemNo"
  bool style_ids = false;                   // keep the StyleID log
};

struct GenerationResult {
  std::optional<std::string> script;     // UTF-8; none when the generation failed
  std::optional<AutomationError> error;  // why it failed
  std::string style_ids_json;            // when asked for: every StyleID written, success or not
  std::string menu_name;                 // the model's menu name, UTF-8
  std::uint8_t full = 0;                 // the output mode the generation ran in
};

// Runs one generation on a model's bytes. A model that cannot be used
// raises json_host::ModelError; a generation failure is a result. Half of a
// surrogate pair in the script is written as U+FFFD, with a warning on
// standard error.
GenerationResult run_generation(GenerationRequest request);

// "error N: DESCRIPTION", made one printable line by report_error.
std::string error_line(const AutomationError& error);

}  // namespace zop::cli
