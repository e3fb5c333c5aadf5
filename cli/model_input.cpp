/*
 * Reads a model from a path or standard input, turning file failures into json_host::ModelError,
 * and refuses command lines in which two inputs would both read standard input.
 */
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
    // File failures become ModelError, so callers handle one error type.
    throw json_host::ModelError(error.what());
  }
}

void refuse_standard_input_twice(const std::vector<NamedInput>& inputs) {
  const NamedInput* first = nullptr;
  for (const NamedInput& input : inputs) {
    // An empty path (option not given) is skipped.
    if (input.second.empty() || !platform::reads_standard_input(input.second)) continue;
    // The error comes at the second such input, naming it and the first.
    if (first != nullptr) {
      throw json_host::ModelError(first->first + " and " + input.first +
                                  " both read standard input, which holds one input only; give one of them as a file");
    }
    first = &input;
  }
}

}  // namespace zop::cli
