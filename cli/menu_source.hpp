#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/generation.hpp"
#include "cli/model_input.hpp"

namespace zop::cli {

// A host-model file and the output mode to generate it in.
struct ModelOptions {
  std::string model;
  std::string mode;
  std::optional<std::int16_t> full_item_no;
};

// Where a command takes its menu from: a host-model file, generated in the
// mode asked for, or a script that the builder (or `generate`) wrote.
struct MenuSourceOptions : ModelOptions {
  std::string script;
  std::string name;
};

// A menu's script and what the commands say about it.
struct MenuScript {
  std::string script;       // UTF-8
  std::string menu_name;    // the menu's variable in the script
  std::string description;  // for example "complete mode"
};

// Adds MODEL, --mode and --full-item-no; returns the MODEL option.
CLI::Option* add_model_options(CLI::App& command, ModelOptions& options);

// The generation that the options ask for, its model read.
GenerationRequest generation_request(const ModelOptions& options, bool style_ids);

// Adds MODEL, --mode and --full-item-no, or --script FILE with --name.
void add_menu_source_options(CLI::App& command, MenuSourceOptions& options);

// The input that the options name: MODEL or --script, with its path.
NamedInput menu_source_input(const MenuSourceOptions& options);

// The menu's script: generated from the model, or read from the script,
// whose menu name is that of its menu line ("drupalgroup=NAME=new Menu(" or
// "NAME=new Menu(") or else --name. A --name other than the menu line's is
// refused: the page would look for a menu the script does not make.
// Raises json_host::ModelError for input that cannot be used and
// AutomationError where the generation fails.
MenuScript load_menu_script(const MenuSourceOptions& options);

// `text` when it is valid UTF-8; otherwise raises json_host::ModelError
// naming `what`.
std::string checked_utf8(std::string text, const std::string& what);

// The menu's name in a script's menu line, if it has one.
std::optional<std::string> menu_name_in_script(std::string_view script);

}  // namespace zop::cli
