#pragma once
#include <stdexcept>

namespace zop::json_host {

// A model file that cannot be used: not JSON, or not of the model's shape.
// The message names the file and the place (line and column, or JSON path).
class ModelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zop::json_host
