// The zopdrupal command, run as a user runs it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/messages.hpp"
#include "hosts/json/utf8_text.hpp"
#include "tests/generator/command_fixture.hpp"
#include "tests/generator/generator_test_support.hpp"

namespace zop::testing {
namespace {

namespace fs = std::filesystem;

// Replaces every occurrence, resuming the search after the inserted text so a replacement that
// contains `from` is not replaced again.
std::string replaced_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Each mode must print the shared style block followed by that mode's own tail, byte for byte as
// UTF-8.
TEST_F(Command, WorkedExampleIsByteExactInEveryMode) {
  const std::pair<const char*, Text> cases[] = {
      {"template", kWorkedTemplateTail}, {"menu", kWorkedMenuOnlyTail}, {"complete", kWorkedCompleteTail}};
  for (const auto& [mode, tail] : cases) {
    const Outcome result = run("generate " + fixture("worked_example.json") + " --mode " + mode);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, text_to_utf8(kWorkedStyleBlock + tail)) << mode;
  }
}

TEST_F(Command, WalkExampleInTemplateMode) {
  // With no --mode the command runs in template mode; only the part from GSRP= on is compared,
  // with its CRLF line ends.
  const Outcome result = run("generate " + fixture("worked_walk.json"));
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string tail = result.out.substr(result.out.find("GSRP="));
  EXPECT_EQ(tail,
            "GSRP=CopyGroupStyle(grs2,\"GRP_groupstyle\");\r\n"
            "drupalgroup=menu=new Menu(\"style=menu_main_group_style\")\r\n"
            "drupallevel=0;\r\n"
            "I1=menu.newItem(\"style=menu_main_item_style;text0=Home\")\r\n"
            "IRP=menu.newItem(\"style=menu_main_item_style;visible=0\")\r\n"
            "ISRP=CopyItemStyle(its1,\"IRP_itemstyle\");\r\n"
            "I2=menu.newItem(\"style=menu_main_item_style;text0=Products\")\r\n"
            "G1=I2.newGroup(\"style=menu_sub_group_style\")\r\n"
            "I3=G1.newItem(\"style=menu_itemstyle10;text0=New\")\r\n"
            "IRPS=new ItemStyle(\"name=IRPS_itemstyle;color0=#333333\");");
}

TEST_F(Command, OutputFileStandardInputAndOverrides) {
  const std::string model = read_file(fixture("worked_example.json"));
  // "-" reads the model from the piped input; --mode 3 and --full-item-no -1 override the model,
  // and with --output nothing goes to standard output.
  const Outcome to_file = run("generate - --mode 3 --full-item-no -1 --output " + path("out.js"), model);
  EXPECT_EQ(to_file.status, 0) << to_file.err;
  EXPECT_EQ(to_file.out, "");
  const std::string script = read_file(file("out.js"));
  // In mode 3 both the menu's creation and the first item use the variable demo.
  EXPECT_NE(script.find("\r\ndrupalgroup=demo=new Menu("), std::string::npos);
  EXPECT_NE(script.find("drupallevel=0;\r\nI1=demo.newItem("), std::string::npos);
  // Only the others-read bit is checked: the written output file must be readable by others.
  EXPECT_EQ(fs::status(file("out.js")).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST_F(Command, AFailedGenerationWritesNothingButTheStyleIds) {
  std::string model = read_file(fixture("worked_example.json"));
  // Renames the quoted key DynamicJS (11 characters with its quotes) to NoDynamicJS, so generating
  // item I1 fails.
  model.replace(model.find("\"DynamicJS\": \".newItem"), 11, "\"NoDynamicJS\"");
  write_file(file("broken.json"), model);
  write_file(file("out.js"), "previous");

  const Outcome result = run("generate " + path("broken.json") + " --output " + path("out.js") + " --style-ids " + path("ids.json"));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  // Exit status 1 is a generation error; the message carries the automation error number, its
  // standard text and the detail.
  EXPECT_EQ(result.err, "zopdrupal: error 438: Object doesn't support this property or method: \"I1\" has no property \"DynamicJS\"\n");
  // The earlier output file is left untouched, while the style ids assigned before the failure are
  // still written.
  EXPECT_EQ(read_file(file("out.js")), "previous");
  EXPECT_EQ(read_file(file("ids.json")), "{\n  \"M0\": 1,\n  \"I1\": 10\n}\n");

  const Outcome fresh = run("generate " + path("broken.json") + " --output " + path("new.js"));
  EXPECT_EQ(fresh.status, 1);
  EXPECT_FALSE(fs::exists(file("new.js")));
  // Six entries: stdin, stdout, stderr, broken.json, out.js and ids.json; a temporary left behind
  // would make seven.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 6);  // no temporary left
}

TEST_F(Command, UnusableInputsExitWithStatusTwo) {
  write_file(file("bad.json"), "{\"menuName\": \"x\",\n \"tree\": }");
  // Each case must exit with 2 and mention its text: bad JSON, a missing file, an unknown mode, a
  // --full-item-no of 40000 above the 16-bit range, no model, and no subcommand.
  const struct {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"generate " + path("bad.json"), "bad.json:2:10: not valid JSON: "},
      {"generate " + path("absent.json"), "absent.json: cannot be read: No such file or directory"},
      {"generate " + fixture("worked_example.json") + " --mode fancy", "--mode"},
      {"generate " + fixture("worked_example.json") + " --full-item-no 40000", "--full-item-no"},
      {"generate", "MODEL"},
      {"", "subcommand"},
  };
  for (const auto& c : cases) {
    const Outcome result = run(c.arguments);
    EXPECT_EQ(result.status, 2) << c.arguments;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.arguments << ": " << result.err;
    // No script may reach standard output, checked by the absence of its1= from the style block.
    EXPECT_EQ(result.out.find("its1="), std::string::npos);
  }
}

TEST_F(Command, HelpVersionAndTheRuntimeLibrary) {
  const Outcome help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("generate"), std::string::npos);
  EXPECT_NE(help.out.find("runtime"), std::string::npos);
  const Outcome generate_help = run("generate --help");
  EXPECT_NE(generate_help.out.find("--style-ids"), std::string::npos);
  EXPECT_EQ(run("--version").out, "zopdrupal 1.00.0003\n");

  // runtime copies the shipped runtime library file byte for byte, to standard output or to
  // --output; the non-empty check keeps an unread file from passing.
  const std::string shipped = read_file(ZOP_RUNTIME_LIBRARY_FILE);
  ASSERT_FALSE(shipped.empty());
  EXPECT_EQ(run("runtime").out, shipped);
  EXPECT_EQ(run("runtime --output " + path("rt.js")).status, 0);
  EXPECT_EQ(read_file(file("rt.js")), shipped);
}

TEST_F(Command, TheMenuEngineIsShippedAndIsThePreviewsEngine) {
  const std::string shipped = read_file(ZOP_MENU_ENGINE_FILE);
  ASSERT_FALSE(shipped.empty());
  EXPECT_EQ(run("engine").out, shipped);
  EXPECT_EQ(run("engine --output " + path("engine.js")).status, 0);
  EXPECT_EQ(read_file(file("engine.js")), shipped);
  EXPECT_NE(run("--help").out.find("engine"), std::string::npos);

  ASSERT_EQ(run("preview " + fixture("worked_example.json") + " --output " + path("page.html")).status, 0);
  // The preview page embeds that same engine verbatim, inside a script element with a newline on
  // each side.
  EXPECT_NE(read_file(file("page.html")).find("<script>\n" + shipped + "\n</script>"), std::string::npos);
}

TEST_F(Command, AboutPrintsTheDialogsTexts) {
  const Outcome about = run("about --build-no 1234");
  EXPECT_EQ(about.status, 0);
  EXPECT_EQ(about.out,
            "Drupal Menu Add-in\n"
            "Version: 1.0.3  check for update <https://zopdrupal.example/addins/drupal-menu.html?source=app>\n"
            "Zoplex Build #1234\n"
            "Copyright \u00A9 2026 zopDrupal\n"
            "zopDrupal - zopdrupal.example <https://zopdrupal.example/?source=app>\n");
  // Without --build-no the build line ends right after the #.
  EXPECT_NE(run("about").out.find("\nZoplex Build #\n"), std::string::npos);
  // printf '\377' passes the single byte 0xFF, which is not UTF-8, so the option is refused with
  // status 2 and named in the error.
  const Outcome not_utf8 = run("about --build-no \"$(printf '\\377')\"");
  EXPECT_EQ(not_utf8.status, 2);
  EXPECT_NE(not_utf8.err.find("--build-no"), std::string::npos);
}

TEST(Messages, ControlCharactersAndInvalidBytesAreEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain \"text\" \\ stays", "plain \"text\" \\ stays"},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC", "caf\xC3\xA9 \xF0\x9F\x98\x80 \xE2\x82\xAC"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {std::string("\x1B[2J\x07\x7F", 6) + std::string(1, '\0'), "\\x1B[2J\\x07\\x7F\\x00"},
      {"\xC2\x85\xC2\x9B\xC2\xA0", "\\u0085\\u009B\xC2\xA0"},  // C1 controls; no-break space stays
      {"\xFF\xFEok", "\\xFF\\xFEok"},
      {"cut \xE2\x82", "cut \\xE2\\x82"},
      {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
      {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
      // separators, bidirectional controls, invisible characters
      {"a\xE2\x80\xA8" "b\xE2\x80\xA9", "a\\u2028b\\u2029"},
      {"\xE2\x80\xAE" "evil\xE2\x81\xA6\xD8\x9C", "\\u202Eevil\\u2066\\u061C"},
      {"\xE2\x80\x8B\xE2\x80\x8F\xEF\xBB\xBF", "\\u200B\\u200F\\uFEFF"},
  };
  for (const auto& [message, printed] : cases) EXPECT_EQ(cli::printable(message), printed) << message;
}

TEST_F(Command, FifosAndDevicesAreWrittenThroughNotReplaced) {
  const std::string model = fixture("worked_example.json");
  // The script printed to standard output is the reference for each special file below.
  const std::string script = run("generate " + model).out;

  // The reading end is open before the command runs, so that its writing
  // never waits; the script fits in the FIFO's buffer.
  ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0600), 0);
  // O_NONBLOCK lets the open return at once, without waiting for a writer to appear.
  const int reader = ::open(file("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(run("generate " + model + " --output fifo").status, 0);
  // One byte more than the script, so any extra output shows as a mismatch; a failed read counts
  // as nothing received.
  std::string received(script.size() + 1, '\0');
  const ssize_t got = ::read(reader, received.data(), received.size());
  ::close(reader);
  EXPECT_EQ(received.substr(0, got > 0 ? static_cast<std::size_t>(got) : 0), script);
  // The FIFO must still be a FIFO, not replaced by a regular file.
  EXPECT_TRUE(fs::is_fifo(file("fifo")));

  // A null device of the test's own where the system allows making one, so
  // that a fault could never replace the system's /dev/null.
  const bool own_device = ::mknod(file("null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
  // Falls back to the system's /dev/null where mknod is refused.
  const std::string device = own_device ? file("null").string() : "/dev/null";
  EXPECT_EQ(run("generate " + model + " --output '" + device + "'").status, 0);
  EXPECT_TRUE(fs::is_character_file(device));
  // The device must remain a character device, and reading it gives nothing.
  EXPECT_EQ(read_file(device), "");
}

TEST_F(Command, ASymlinkIsFollowedAndAReplacedFileKeepsItsMode) {
  const std::string model = fixture("worked_example.json");
  const std::string script = run("generate " + model).out;
  write_file(file("real.js"), "previous");
  // Mode 0640, and when run as root a different owner, must both survive the file being replaced.
  fs::permissions(file("real.js"), fs::perms(0640));
  // Root replacing a file of another user (a site's files) leaves it theirs.
  const bool root = ::geteuid() == 0;
  if (root) ASSERT_EQ(::chown(file("real.js").c_str(), 65534, 65534), 0);
  fs::create_directory(file("links"));
  // chain leads to links/relative, which resolves against the links folder to real.js; dangling
  // names absent.js, which does not exist.
  fs::create_symlink("../real.js", file("links/relative"));
  fs::create_symlink("links/relative", file("chain"));
  fs::create_symlink("absent.js", file("dangling"));

  // Writing through the chain replaces real.js's content while both links remain links.
  EXPECT_EQ(run("generate " + model + " --output chain").status, 0);
  EXPECT_EQ(read_file(file("real.js")), script);
  EXPECT_EQ(fs::status(file("real.js")).permissions(), fs::perms(0640));
  struct stat replaced {};
  ASSERT_EQ(::stat(file("real.js").c_str(), &replaced), 0);
  if (root) EXPECT_EQ(replaced.st_uid, 65534u);
  EXPECT_TRUE(fs::is_symlink(file("chain")) && fs::is_symlink(file("links/relative")));

  // Through a dangling link the target is created and the link itself kept.
  EXPECT_EQ(run("generate " + model + " --output dangling").status, 0);
  EXPECT_TRUE(fs::is_symlink(file("dangling")));
  EXPECT_EQ(read_file(file("absent.js")), script);
}

TEST_F(Command, LongFileNamesAndFolders) {
  const std::string model = fixture("worked_example.json");
  const std::string longest = std::string(252, 'x') + ".js";  // 255 bytes, the most a name may have
  EXPECT_EQ(run("generate " + model + " --output " + longest).status, 0);
  // The long-named file must hold the same script the command prints to standard output.
  EXPECT_EQ(read_file(file(longest)), run("generate " + model).out);

  fs::create_directory(file("folder"));
  const Outcome into_folder = run("generate " + model + " --output folder");
  // Status 3 is a write failure: the path is a folder, which must stay empty.
  EXPECT_EQ(into_folder.status, 3);
  EXPECT_EQ(into_folder.err, "zopdrupal: folder: cannot write: Is a directory\n");
  EXPECT_TRUE(fs::is_empty(file("folder")));
  // Five entries: stdin, stdout, stderr, the long-named script and folder; no temporary may
  // remain.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 5);  // no temporary left
}

TEST_F(Command, OutputAndStyleIdsMustBeTwoFiles) {
  const std::string model = fixture("worked_example.json");
  fs::create_directory(file("sub"));
  write_file(file("existing.js"), "previous");
  fs::create_hard_link(file("existing.js"), file("hard.js"));
  fs::create_symlink("existing.js", file("soft.js"));
  // Each pair names one file two ways: the same spelling, a path through sub/.., the quoted
  // absolute path, a hard link, a symlink, standard output twice, and - against /dev/stdout.
  const std::pair<std::string, std::string> same_file[] = {
      {"out.js", "out.js"},           {"out.js", "./sub/../out.js"},       {"out.js", path("out.js")},
      {"existing.js", "hard.js"},     {"existing.js", "soft.js"},          {"-", "-"},
      {"-", "/dev/stdout"},
  };
  for (const auto& [output, style_ids] : same_file) {
    const Outcome result = run("generate " + model + " --output " + output + " --style-ids " + style_ids);
    EXPECT_EQ(result.status, 2) << output << " " << style_ids;
    EXPECT_NE(result.err.find("--output and --style-ids name the same file"), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    // The refusal comes before any writing: out.js is never created and existing.js keeps its
    // content.
    EXPECT_FALSE(fs::exists(file("out.js")));
    EXPECT_EQ(read_file(file("existing.js")), "previous");
  }

  // Style ids alone on standard output are allowed; they then fill standard output while the
  // script goes to out.js.
  const Outcome ids_to_standard_output = run("generate " + model + " --output out.js --style-ids -");
  EXPECT_EQ(ids_to_standard_output.status, 0) << ids_to_standard_output.err;
  EXPECT_EQ(ids_to_standard_output.out.rfind("{\n  \"M0\": 1,", 0), 0u) << ids_to_standard_output.out;
  EXPECT_EQ(read_file(file("out.js")), run("generate " + model).out);
}

TEST_F(Command, ThePreviewReadsItsModelOnceSoAPipeWorks) {
  const std::string model = read_file(fixture("worked_example.json"));
  ASSERT_EQ(run("preview " + fixture("worked_example.json") + " --output from-file.html").status, 0);
  // Both ways of naming standard input must give the same page and script as reading the file by
  // name.
  for (const std::string name : {"-", "/dev/stdin"}) {
    const Outcome piped = run("preview " + name + " --output piped.html", model);
    EXPECT_EQ(piped.status, 0) << name << ": " << piped.err;
    EXPECT_EQ(read_file(file("piped.html")), read_file(file("from-file.html"))) << name;
    EXPECT_EQ(run("generate " + name, model).out, run("generate " + fixture("worked_example.json")).out) << name;
  }
}

TEST_F(Command, MessagesNameThePathAndEscapeControlCharacters) {
  fs::create_directory(file("folder.json"));
  std::string key_with_controls = read_file(fixture("worked_example.json"));
  key_with_controls.replace(key_with_controls.find("\"DynamicJS\": \".newItem"), 11, "\"NoDynamicJS\"");
  // Every quoted I1 becomes a key with ESC[2J, CR and LF in it, and DynamicJS is broken, so
  // generation fails naming that key.
  write_file(file("key.json"), replaced_all(key_with_controls, "\"I1\"", "\"I1\\u001b[2J\\r\\n\""));
  // An unknown member whose name holds a C1 control and BEL; the model is refused with status 2.
  write_file(file("member.json"), "{\"menuName\": \"m\", \"x\\u009b\\u0007\": 1}");
  write_file(file("bidi-member.json"), "{\"menuName\": \"m\", \"x\\u202e\\\\x1B\": 1}");
  // Adds a key containing quotes for which menus has no entry.
  write_file(file("quote.json"), replaced_all(read_file(fixture("worked_example.json")), "[{\"key\": \"I1\"}]",
                                              "[{\"key\": \"I1\"}, {\"key\": \"I9\\\" in \\\"styles\"}]"));
  // The lone byte 0xE9 is not valid UTF-8.
  write_file(file("not-utf8.json"), "{\"menuName\": \"caf\xE9\"}");
  // Each case checks the status and a fragment of standard error: the path or name appears with
  // its controls, quotes, backslashes and separators escaped, and every message must pass
  // expect_printable.
  const struct {
    std::string arguments;
    int status;
    std::string message;
  } cases[] = {
      {"generate folder.json", 2, "zopdrupal: folder.json: cannot be read: Is a directory\n"},
      {"preview folder.json --output page.html", 2, "zopdrupal: folder.json: cannot be read: Is a directory\n"},
      {"generate key.json", 1, "I1\\x1B[2J\\r\\n"},
      {"generate member.json", 2, "x\\u009B\\x07"},
      {"generate not-utf8.json", 2, "\\xE9"},
      {"generate model.json \"$(printf 'a\\033b')\"", 2, "a\\x1Bb"},
      // quotes, backslashes, separators and bidirectional controls in names
      {"generate quote.json", 1, "no entry \"I9\\\" in \\\"styles\" in \"menus\""},
      {"generate bidi-member.json", 2, "unknown member \"x\\u202E\\\\x1B\""},
      {"generate 'a\\x1Bb'", 2, "zopdrupal: a\\\\x1Bb: cannot be read"},
      {"generate \"$(printf 'a\\342\\200\\250b')\"", 2, "zopdrupal: a\\u2028b: cannot be read"},
  };
  for (const auto& c : cases) {
    const Outcome result = run(c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments << ": " << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.arguments << ": " << result.err;
    expect_printable(result.err);
  }
}

// Each input that the fuzz target once found crashing (fixtures/fuzz/) gets
// an answer in every mode and in the preview: a result, a generation error
// or a refused model, with a printable message.
TEST_F(Command, FuzzFindingsNeverCrashTheCommand) {
  const fs::path findings = fs::path(ZOP_SOURCE_DIR) / "tests/generator/fixtures/fuzz";
  // An empty folder would let the loop pass without running anything.
  ASSERT_FALSE(fs::is_empty(findings));
  for (const auto& finding : fs::directory_iterator(findings)) {
    const std::string model = "'" + finding.path().string() + "'";
    for (const std::string run_as : {"generate " + model + " --mode template", "generate " + model + " --mode menu",
                                     "generate " + model + " --mode complete", "generate " + model + " --mode 3",
                                     "preview " + model + " --output page.html"}) {
      const Outcome result = run(run_as);
      // Any status above 2 fails, including a write failure (3) and the shell's 128 plus the
      // signal number for a crashed process.
      EXPECT_LE(result.status, 2) << run_as << ": " << result.err;
      expect_printable(result.err);
    }
  }
}

}  // namespace
}  // namespace zop::testing
