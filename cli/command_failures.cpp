/*
 * Runs a command's work and turns each failure type it catches into a message on standard error
 * and an exit status; any other exception passes through uncaught.
 */
#include "cli/command_failures.hpp"

#include <stdexcept>

#include "automation/error.hpp"
#include "cli/exit_status.hpp"
#include "cli/generation.hpp"
#include "cli/messages.hpp"
#include "cli/output_file.hpp"
#include "hosts/json/model_error.hpp"

namespace zop::cli {

int run_reporting_failures(const std::function<void()>& work) {
  try {
    work();
    return kSuccess;
  } catch (const AutomationError& error) {
    // AutomationError is formatted by error_line rather than what(), whose text is narrowed with
    // non-ASCII shown as '?'.
    report_error(error_line(error));
    return kGenerationFailed;
  } catch (const json_host::ModelError& error) {
    report_error(error.what());
    return kUnusable;
  } catch (const std::invalid_argument& error) {
    report_error(error.what());
    return kUnusable;
  } catch (const OutputError& error) {
    report_error(error.what());
    return kCannotWrite;
  }
}

}  // namespace zop::cli
