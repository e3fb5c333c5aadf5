#include "cli/model_input.hpp"

#include "automation/message_text.hpp"
#include "hosts/json/model_error.hpp"
#include "platform/files.hpp"

namespace zop::cli {

ModelInput read_model_input(const std::string& path) {
  try {
    if (path == "-") return {platform::read_standard_input(), "<standard input>"};
    return {platform::read_file(path), backslashes_escaped(path)};
  } catch (const platform::FileError& error) {
    throw json_host::ModelError(error.what());
  }
}

}  // namespace zop::cli
