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

namespace zop::testing {
namespace {

namespace fs = std::filesystem;

struct Finished {
  int status;
  std::string out;
  std::string err;
  long max_rss_kib;
};

std::string contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

class HostileModel : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zopdrupal-hostile-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path model(const std::string& json) {
    const fs::path path = dir_ / "model.json";
    std::ofstream(path, std::ios::binary) << json;
    return path;
  }

  // Runs zopdrupal with `arguments`; its output and its peak memory.
  Finished zopdrupal(const std::vector<std::string>& arguments) {
    const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
    const pid_t child = ::fork();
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
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), contents(out), contents(err),
            usage.ru_maxrss};
  }

  fs::path dir_;
};

const std::string kStyles = R"({
  "Main Items Style": {"ItemStyleStringDyn": "mi"}, "Sub Items Style": {"ItemStyleStringDyn": "si"},
  "Sub Items Style+": {"ItemStyleStringDyn": "sip"},
  "Main Group Style": {"GroupStyleStringDyn": "g1", "HeaderItem": {"ItemStyleStringDyn": "h"}, "FooterItem": {"ItemStyleStringDyn": "f"}},
  "Sub Groups Style": {"GroupStyleStringDyn": "g2", "HeaderItem": {"ItemStyleStringDyn": "h"}, "FooterItem": {"ItemStyleStringDyn": "f"}},
  "Sub Groups Style+": {"GroupStyleStringDyn": "g3", "HeaderItem": {"ItemStyleStringDyn": "h"}, "FooterItem": {"ItemStyleStringDyn": "f"}}})";

const std::string kRoot = R"~("M0": {"GroupStyleStringDyn": "g1", "HeaderShow": false, "FooterShow": false, "DynamicJS": "new Menu()"})~";

std::string menu_model(const std::string& menus, const std::string& tree, const std::string& menu_name = "m") {
  return R"({"menuName": ")" + menu_name + R"(", "styles": )" + kStyles + R"(, "menus": {)" + menus +
         R"(}, "tree": )" + tree + "}";
}

std::string item(const std::string& key, const std::string& dynamic_js) {
  return "\"" + key + R"(": {"ItemStyleStringDyn": "mi", "DynamicJS": ")" + dynamic_js +
         R"(", "DynamicJSscript0": "", "DynamicJSscript1": "", "DynamicJSscript2": ""})";
}

// The representative item's style name taken "from the tenth character on"
// starts inside a surrogate pair: its low half is written as U+FFFD.
TEST_F(HostileModel, HalfASurrogatePairIsWrittenAsTheReplacementCharacterWithAWarning) {
  const std::string text = menu_model(kRoot + "," + item("I1", R"~(.newItem(\"style=12345678\uD83D\uDE00;text0=a\"))~"),
                                      R"({"key": "M0", "designatedChild": "I1", "children": [{"key": "I1"}]})");
  const std::string warning =
      "zopdrupal: warning: line 30 of the script holds half of a UTF-16 surrogate pair; it is written as U+FFFD\n";
  const Finished generated = zopdrupal({"generate", model(text).string()});
  EXPECT_EQ(generated.status, 0) << generated.err;
  EXPECT_NE(generated.out.find("\r\nISRP=CopyItemStyle(its\xEF\xBF\xBD,\"IRP_itemstyle\");\r\n"), std::string::npos);
  EXPECT_EQ(generated.err, warning);

  const Finished previewed = zopdrupal({"preview", model(text).string(), "--output", (dir_ / "page.html").string()});
  EXPECT_EQ(previewed.status, 0) << previewed.err;
  EXPECT_EQ(previewed.err, warning);
  EXPECT_NE(contents(dir_ / "page.html").find("its\xEF\xBF\xBD,"), std::string::npos);
}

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
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text_to_utf8(c.text), c.utf8);
    EXPECT_EQ(first_unpaired_surrogate(c.text), c.first_unpaired);
  }
}

}  // namespace
}  // namespace zop::testing
