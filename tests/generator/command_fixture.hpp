#pragma once
// The zopdrupal command run as a user runs it, in a scratch folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "hosts/json/utf8_text.hpp"
#include "tests/generator/scratch_folder.hpp"

namespace zop::testing {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// What the command prints on standard error reaches a terminal: valid UTF-8,
// and no control character but the line ends.
inline void expect_printable(const std::string& message) {
  Text text;
  ASSERT_NO_THROW(text = utf8_to_text(message)) << message;
  for (const char16_t c : text) {
    EXPECT_FALSE((c < 0x20 && c != u'\n') || (c >= 0x7F && c <= 0x9F)) << "control character " << int(c) << " in " << message;
  }
}

class Command : public ScratchFolderTest {
 protected:
  // Runs zopdrupal with `arguments` (shell words), standard input from `input`
  // through a pipe.
  Outcome run(const std::string& arguments, const std::string& input = "") {
    write_file(dir_ / "stdin", input);
    const std::string command = "cd '" + dir_.string() + "' && cat '" + (dir_ / "stdin").string() + "' | '" + ZOPDRUPAL_BINARY + "' " + arguments +
                                " >'" + (dir_ / "stdout").string() + "' 2>'" + (dir_ / "stderr").string() + "'";
    const int status = std::system(command.c_str());
    return {WEXITSTATUS(status), read_file(dir_ / "stdout"), read_file(dir_ / "stderr")};
  }

  std::string path(const std::string& name) const { return "'" + (dir_ / name).string() + "'"; }
  std::filesystem::path file(const std::string& name) const { return dir_ / name; }

  static std::string fixture(const std::string& name) {
    return std::string(ZOP_SOURCE_DIR) + "/tests/generator/fixtures/" + name;
  }
};

}  // namespace zop::testing
