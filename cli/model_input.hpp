#pragma once
#include <string>
#include <utility>
#include <vector>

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

// An input file as the command line gives it: the option's name and the path.
using NamedInput = std::pair<std::string, std::string>;

// Refuses, before any of them is read, two inputs that both read standard
// input ("-", /dev/stdin, ...): the first would take all of it and leave the
// second empty. Raises json_host::ModelError naming both.
void refuse_standard_input_twice(const std::vector<NamedInput>& inputs);

}  // namespace zop::cli
