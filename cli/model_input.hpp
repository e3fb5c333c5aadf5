#pragma once
#include <string>

namespace zop::cli {

// A model file's bytes and the name that messages give it (its path, with
// backslashes escaped).
struct ModelInput {
  std::string json;
  std::string source;
};

// Reads MODEL once, whole: a path, or "-" for standard input (so a pipe
// works too). One that cannot be read, a folder among them, raises
// json_host::ModelError naming it.
ModelInput read_model_input(const std::string& path);

}  // namespace zop::cli
