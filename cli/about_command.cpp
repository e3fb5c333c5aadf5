// zopdrupal about [--build-no TEXT]: the texts of the add-in's About dialog,
// row by row as the dialog shows them, with the addresses of its two links.
#include <initializer_list>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "about/about_texts.hpp"
#include "cli/commands.hpp"
#include "cli/exit_status.hpp"
#include "cli/messages.hpp"
#include "hosts/json/utf8_text.hpp"

namespace zop::cli {
namespace {

// The version parts come from the build's ZOP_VERSION_* macros.
constexpr about::Version kVersion{ZOP_VERSION_MAJOR, ZOP_VERSION_MINOR, ZOP_VERSION_REVISION};

Text joined(std::initializer_list<TextView> parts) {
  Text text;
  for (TextView part : parts) text += part;
  return text;
}

// Five rows in the dialog's order, each ending in "\n", the last included; each link's address
// follows its text in angle brackets.
Text about_rows(const Text& build_no) {
  using namespace about;
  const Text rows[] = {
      kTitle,
      joined({kVersionCaption, u" ", version_text(kVersion), u"  ", kUpdateLink, u" <", kAddinPageAddress, u">"}),
      build_label(build_no),
      with_copyright_signs(kCopyrightNotice),
      joined({kCompanyName, u" ", kSeparator, u" ", kWebAddress, u" <", kHomePageAddress, u">"}),
  };
  Text text;
  for (const Text& row : rows) text += row + u"\n";
  return text;
}

}  // namespace

void add_about_command(CLI::App& app, int& exit_status) {
  // The string is held by a shared_ptr because CLI11 writes the option into it during parsing,
  // after this function has returned; the callback's copy of the pointer keeps it alive.
  auto build_no = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand("about", "Print what the add-in's About dialog shows");
  command->add_option("--build-no", *build_no, "The builder's build number, shown after \"Zoplex Build #\"");
  command->callback([build_no, &exit_status] {
    try {
      // The build number is converted from UTF-8 to UTF-16 and the rows back to UTF-8 for
      // printing; an empty --build-no, the default, prints the build caption alone.
      std::cout << text_to_utf8(about_rows(utf8_to_text(*build_no)));
      exit_status = kSuccess;
    } catch (const std::invalid_argument& error) {
      report_error(std::string("--build-no: ") + error.what());
      exit_status = kUnusable;
    }
  });
}

}  // namespace zop::cli
