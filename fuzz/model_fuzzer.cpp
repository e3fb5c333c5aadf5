// libFuzzer target: one input is a host-model file. It goes the way of
// `zopdrupal generate` and `zopdrupal preview`: the JSON host, the generator
// in every output mode, the script and StyleIDs as UTF-8, the messages and
// the preview page. A crash, a sanitizer report or an exception other than a
// refused model is a finding; so is a message that is not printable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <utf8.h>

#include "cli/generation.hpp"
#include "cli/messages.hpp"
#include "hosts/json/json_model.hpp"
#include "preview_page.hpp"
#include "runtime_library.hpp"
#include "site_script.hpp"

namespace {

// Template, menu only, complete, and a mode above 2 (assembled as complete,
// walked as menu only), which stands for all of 3 to 255.
constexpr std::uint8_t kModes[] = {0, 1, 2, 3};

// A message as printed: valid UTF-8, no control character, one line.
void require_printable(std::string_view message) {
  const std::string printed = zop::cli::printable(message);
  if (!utf8::is_valid(printed.begin(), printed.end())) std::abort();
  for (const char c : printed) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view model(reinterpret_cast<const char*>(data), size);
  for (const std::uint8_t full : kModes) {
    try {
      const zop::cli::GenerationResult result =
          zop::cli::run_generation({std::string(model), "fuzz.json", full, std::nullopt, true});
      if (!utf8::is_valid(result.style_ids_json.begin(), result.style_ids_json.end())) std::abort();
      if (result.error) {
        require_printable(zop::cli::error_line(*result.error));
        continue;
      }
      if (!utf8::is_valid(result.script->begin(), result.script->end())) std::abort();
      zop::preview_page({zop::runtime_library(), *result.script, result.menu_name, "fuzzed mode", zop::site_script()});
    } catch (const zop::json_host::ModelError& error) {
      require_printable(error.what());
      return 0;  // refused before any generation, the same in every mode
    }
  }
  return 0;
}
