// Models that a careless or hostile hand wrote, run through the command as a
// user runs it: each gets a sound answer, never a crash.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "hosts/json/utf8_text.hpp"
#include "tests/generator/model_text.hpp"
#include "tests/generator/scratch_folder.hpp"

namespace zop::testing {
namespace {

namespace fs = std::filesystem;

// The outcome of one run: the exit status, the bytes the command wrote to standard output and
// standard error, and its peak resident memory in KiB, as `wait4` reports it on Linux.
struct Finished {
  int status;
  std::string out;
  std::string err;
  long max_rss_kib;
};

// Each test works in its own scratch folder from ScratchFolderTest. `model` and `zopdrupal` read
// and write files only inside `dir_`.
class HostileModel : public ScratchFolderTest {
 protected:
  // Every call writes the same "model.json", so a later call overwrites an earlier one. The
  // malformed-file test relies on this name to match the path in error messages.
  fs::path model(const std::string& json) {
    const fs::path path = dir_ / "model.json";
    write_file(path, json);
    return path;
  }

  // Runs zopdrupal with `arguments`; its output and its peak memory.
  Finished zopdrupal(const std::vector<std::string>& arguments) {
    // Output goes to files rather than pipes, so the parent can simply wait and read them
    // afterwards. A pipe would have to be drained while the child runs, or the child would block
    // once it filled.
    const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
    // The command runs in a child process, so a crash ends only the child. `wait4` then reports
    // that child's own peak memory, apart from the test's.
    const pid_t child = ::fork();
    // In the child, descriptors 1 and 2 are replaced by the freshly truncated files before exec.
    // If `execv` returns, `_exit(127)` leaves without running the parent's copied atexit handlers
    // or flushing its stdio buffers.
    if (child == 0) {
      ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
      ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
      std::vector<char*> argv{const_cast<char*>(ZOPDRUPAL_BINARY)};
      for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
      argv.push_back(nullptr);
      ::execv(ZOPDRUPAL_BINARY, argv.data());
      ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    // A normal exit yields its own status. A signal yields 128 plus its number, so a segmentation
    // fault (signal 11) gives 139, which no expected status equals.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), read_file(out), read_file(err),
            usage.ru_maxrss};
  }
};

// These are bare member text for the root, not a whole JSON object. `menu_model` wraps them in
// braces with any other members.
const std::string kRoot = R"~("M0": {"GroupStyleStringDyn": "g1", "HeaderShow": false, "FooterShow": false, "DynamicJS": "new Menu()"})~";

std::string menu_model(const std::string& menus, const std::string& tree, const std::string& menu_name = "m") {
  return model_text("{" + menus + "}", tree, menu_name);
}

// `dynamic_js` is pasted raw inside a JSON string, so callers write `\"` themselves, as the raw
// literals below do.
std::string item(const std::string& key, const std::string& dynamic_js) {
  return "\"" + key + R"(": {"ItemStyleStringDyn": "mi", "DynamicJS": ")" + dynamic_js +
         R"(", "DynamicJSscript0": "", "DynamicJSscript1": "", "DynamicJSscript2": ""})";
}

// The representative item's style name taken "from the tenth character on"
// starts inside a surrogate pair: its low half is written as U+FFFD.
TEST_F(HostileModel, HalfASurrogatePairIsWrittenAsTheReplacementCharacterWithAWarning) {
  // "style=" is followed by eight digits and then the pair. The high half is therefore the ninth
  // character of the style name and the low half the tenth.
  const std::string text = menu_model(kRoot + "," + item("I1", R"~(.newItem(\"style=12345678\uD83D\uDE00;text0=a\"))~"),
                                      R"({"key": "M0", "designatedChild": "I1", "children": [{"key": "I1"}]})");
  // Both commands must give exactly this one warning and no other text on standard error.
  const std::string warning =
      "zopdrupal: warning: line 30 of the script holds half of a UTF-16 surrogate pair; it is written as U+FFFD\n";
  const Finished generated = zopdrupal({"generate", model(text).string()});
  EXPECT_EQ(generated.status, 0) << generated.err;
  // The script's lines end in CRLF, so the expected line is matched with its surrounding `\r\n`.
  EXPECT_NE(generated.out.find("\r\nISRP=CopyItemStyle(its\xEF\xBF\xBD,\"IRP_itemstyle\");\r\n"), std::string::npos);
  EXPECT_EQ(generated.err, warning);

  // `model` rewrites the same file with the same text. Preview writes its page to the `--output`
  // path.
  const Finished previewed = zopdrupal({"preview", model(text).string(), "--output", (dir_ / "page.html").string()});
  EXPECT_EQ(previewed.status, 0) << previewed.err;
  EXPECT_EQ(previewed.err, warning);
  EXPECT_NE(read_file(dir_ / "page.html").find("its\xEF\xBF\xBD,"), std::string::npos);
}

// Only the first occurrence is replaced. If `from` is absent, `find` returns npos and `replace`
// throws `std::out_of_range`, failing the test.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// The root is "M0" with "I1" designated. Extra children are appended after I1 and must begin with
// a comma.
std::string tree_with(const std::string& children) {
  return R"({"key": "M0", "designatedChild": "I1", "children": [)" + children + "]}";
}

// A root group and an item I1 under it, the representative item.
std::string model_with(const std::string& root_members, const std::string& item_dynamic_js,
                       const std::string& more_menus = "", const std::string& more_children = "") {
  // `root_members` finish M0's object, whose closing brace is added here. `more_menus` and
  // `more_children` must each start with a comma.
  return menu_model(R"~("M0": {"GroupStyleStringDyn": "g1", "DynamicJS": "new Menu()", )~" + root_members + "}, " +
                        item("I1", item_dynamic_js) + more_menus,
                    tree_with(R"({"key": "I1"})" + more_children));
}

TEST_F(HostileModel, GenerationErrorsNameTheNodeAndTheProperty) {
  const std::string shown = R"("HeaderShow": false, "FooterShow": false)";
  const std::string item_js = R"~(.newItem(\"style=m_main_item_style;text0=a\"))~";
  const std::string group_g1 = R"~(, "G1": {"GroupStyleStringDyn": "g2", "DynamicJS": ".newGroup()", )~";
  // Keys I2 through I32768 plus I1 give M0 exactly 32768 children, one past 32767. The case
  // expects the overflow, not the missing menu entry of I2.
  std::string many_children;
  for (int i = 2; i <= 32768; ++i) many_children += R"(, {"key": "I)" + std::to_string(i) + R"("})";
  const struct {
    std::string model;
    std::string error;
  } cases[] = {
      {model_with(shown, item_js, group_g1 + R"("HeaderShow": "yes", "FooterShow": false})", R"(, {"key": "G1"})"),
       "error 13: Type mismatch: the \"HeaderShow\" of \"G1\" must be true, false, null or a number"},
      {model_with(R"("HeaderShow": true, "HeaderItem": 5, "FooterShow": false)", item_js),
       "error 424: Object required: the \"HeaderItem\" of \"M0\" must be an object"},
      {model_with(shown, item_js, group_g1 + R"("HeaderShow": false, "FooterShow": true, "FooterItem": {"x": 1}})",
                  R"(, {"key": "G1"})"),
       "error 438: Object doesn't support this property or method: "
       "\"G1.FooterItem\" has no property \"ItemStyleStringDyn\""},
      {replaced(model_with(shown, item_js), R"("ItemStyleStringDyn": "mi", "DynamicJS")",
                R"("ItemStyleStringDyn": {"a": 1}, "DynamicJS")"),
       "error 438: Object doesn't support this property or method: "
       "the \"ItemStyleStringDyn\" of \"I1\" is an object where a text is needed"},
      {model_with(shown, item_js, "", R"(, {"key": "I2"})"),
       "error 5: Invalid procedure call or argument: no entry \"I2\" in \"menus\""},
      {model_with(shown, ".newItem(style=x)"),
       "error 5: Invalid procedure call or argument: the representative item \"I1\" has no \";\" in its DynamicJS"},
      {model_with(shown, ".newItem(x;y)"),
       "error 9: Subscript out of range: the representative item \"I1\" has no \"=\" before the first \";\" "
       "of its DynamicJS"},
      {model_with(shown, "=" + std::string(32767, 'a') + ";"),
       "error 6: Overflow: the representative item \"I1\" has its DynamicJS's first \";\" past character 32767"},
      {model_with(shown, item_js, "", many_children),
       "error 6: Overflow: node \"M0\" has 32768 children; at most 32767 can be walked"},
      {menu_model(kRoot, R"({"key": "X0", "children": [{"key": "I1"}]})"),
       "error 5: Invalid procedure call or argument: no node \"M0\" in the tree"},
  };
  // Each case needs exit status 1, exactly one "zopdrupal: " line on standard error, and nothing
  // on standard output.
  for (const auto& c : cases) {
    const Finished result = zopdrupal({"generate", model(c.model).string()});
    EXPECT_EQ(result.status, 1) << c.error;
    EXPECT_EQ(result.err, "zopdrupal: " + c.error + "\n");
    EXPECT_EQ(result.out, "");
  }
}

// A file that cannot be read as a model must exit with status 2, unlike generation errors with 1.
// The message begins with the model's path.
TEST_F(HostileModel, MalformedFilesAreModelErrorsNamingThePlace) {
  const struct {
    std::string model;
    std::string message;
  } cases[] = {
      {model_with(R"("HeaderShow": false, "FooterShow": false, "x": [1e400])", ".newItem()"),
       ":6:263: the number 1e400 is too large"},
      {model_with(R"("HeaderShow": false, "FooterShow": false, "HeaderShow": true)", ".newItem()"),
       ": at /menus/M0: the member \"HeaderShow\" is given twice"},
      {menu_model(kRoot, R"({"key": "G0", "children": [{"key": "I1"}, {"key": "G1", "children": [{"key": "M0"}]}]})"),
       ": at /tree/children/1/children/0/key: only the root can have the key \"M0\""},
  };
  for (const auto& c : cases) {
    const Finished result = zopdrupal({"generate", model(c.model).string()});
    EXPECT_EQ(result.status, 2) << c.message;
    // `rfind` at position 0 matches only at the start, so this is a prefix test. Anything may
    // follow the expected text.
    EXPECT_EQ(result.err.rfind("zopdrupal: " + (dir_ / "model.json").string() + c.message, 0), 0u) << "[" << result.err << "]";
  }
}

// Objects that compose their DynamicJS share the one menu name: 2,000 of
// them under a name of 400,000 characters once took gigabytes.
TEST_F(HostileModel, AVeryLongMenuNameIsKeptOnce) {
  // I2 to I2000 have settings but no DynamicJS, so each has its DynamicJS composed from its
  // settings under the 400,000-character menu name.
  std::string menus = kRoot + "," + item("I1", ".newItem()");
  for (int i = 2; i <= 2000; ++i) {
    menus += R"(, "I)" + std::to_string(i) + R"(": {"ItemStyleStringDyn": "mi", "settings": "text0=x"})";
  }
  const std::string text = menu_model(menus, R"({"key": "M0", "children": [{"key": "I1"}]})", std::string(400000, 'n'));
  const Finished result = zopdrupal({"generate", model(text).string(), "--output", (dir_ / "out.js").string()});
  EXPECT_EQ(result.status, 0) << result.err;
  // `ru_maxrss` is in KiB, so 512 * 1024 is a limit of 512 MiB.
  EXPECT_LT(result.max_rss_kib, 512 * 1024);  // every object with its own copy: more than 1.6 GB
}

// The cases cover a lone high half at the end, a lone low half at the start, and a low half before
// a high one. That reversed order gives two replacements, not a pair. U+FFFD itself is not
// unpaired.
TEST(Utf8Output, EachUnpairedSurrogateBecomesOneReplacementCharacter) {
  const struct {
    Text text;
    std::string utf8;
    std::optional<std::size_t> first_unpaired;
  } cases[] = {
      {u"a\u00E9\u20AC\U0001F600", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", std::nullopt},
      {Text(u"x") + char16_t(0xD83D), "x\xEF\xBF\xBD", 1},
      {Text(1, char16_t(0xDE00)) + u"y", "\xEF\xBF\xBDy", 0},
      {Text{char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD", 0},
      {u"\uFFFD", "\xEF\xBF\xBD", std::nullopt},
      {u"ab\u00E9cd\u00E9", "ab\xC3\xA9" "cd\xC3\xA9", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_to_utf8(c.text), c.utf8);
    EXPECT_EQ(first_unpaired_surrogate(c.text), c.first_unpaired);
    // The round trip is checked only without unpaired halves. Once replaced, the lone half cannot
    // be recovered from the UTF-8.
    if (!c.first_unpaired) EXPECT_EQ(utf8_to_text(c.utf8), c.text);
  }
}

}  // namespace
}  // namespace zop::testing
