#pragma once
#include <functional>

namespace zop::cli {

// Runs a command's work and gives its exit status: what it raises is
// reported on standard error as the exit status table says (an unusable
// input or command line 2, a failed generation 1, an output not written 3).
int run_reporting_failures(const std::function<void()>& work);

}  // namespace zop::cli
