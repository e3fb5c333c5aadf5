// The commands that take a menu to a Drupal site: drupal-module, site-script
// and the preview of a site's menu links; and the module's machine names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "drupal/module/drupal_module.hpp"
#include "tests/generator/command_fixture.hpp"

namespace zop::testing {
namespace {

namespace fs = std::filesystem;

// True when `part` occurs anywhere in `text`; an empty `part` is always found, since searching for
// an empty string returns 0.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(MachineName, FromTheMenuName) {
  // Traced from the pairs: letters are lowercased, each run of other characters becomes one "_",
  // and none is kept at either end, so "Main Menu" gives "main_menu" and "3D--menu!" gives
  // "3d_menu". The prefix "zopdrupal_" is 10 characters, so 60 letters are cut to 40 for 50 in
  // all; 39 letters plus " b" would make 51, the cut leaves a trailing "_", and that is dropped
  // for 49.
  const std::pair<std::string, std::string> cases[] = {
      {"demo", "zopdrupal_demo"},
      {"Main Menu", "zopdrupal_main_menu"},
      {"3D--menu!", "zopdrupal_3d_menu"},             // a leading digit is fine after the prefix
      {"__top_", "zopdrupal_top"},
      {"men\xC3\xBC 2", "zopdrupal_men_2"},           // a non-Latin letter is a gap
      {std::string(60, 'a'), "zopdrupal_" + std::string(40, 'a')},  // 50 characters at most
      {std::string(39, 'a') + " b", "zopdrupal_" + std::string(39, 'a')},  // no "_" left at the end
  };
  // Streaming `menu` names the failing case in the test report.
  for (const auto& [menu, name] : cases) EXPECT_EQ(drupal::machine_name(menu), name) << menu;
}

TEST(MachineName, NoneWithoutALatinLetterOrDigit) {
  // The loop variable is a std::string, so each literal, the empty one included, is converted
  // before the call; "___" and "-\n-" hold only separators.
  for (const std::string menu : {"", "___", "\xE3\x83\xA1\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC", "-\n-"}) {
    try {
      drupal::machine_name(menu);
      // Reached only when no exception was thrown, which counts as a failure for that input.
      ADD_FAILURE() << menu;
    } catch (const drupal::ModuleNameError& error) {
      // The message quotes the menu through yaml_quoted, so the newline in "-\n-" shows as an
      // escape and the message stays on one line.
      EXPECT_TRUE(contains(error.what(), "the menu " + drupal::yaml_quoted(menu))) << error.what();
    }
  }
}

// YAML readers take every text back exactly: what YAML 1.1 refuses or
// folds goes as an escape, everything else as it is.
TEST(YamlQuoted, EscapesWhatYamlReadersRefuseOrAlter) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain caf\xC3\xA9 \xF0\x9F\x8D\x94", "\"plain caf\xC3\xA9 \xF0\x9F\x8D\x94\""},
      {"\"quoted\" back\\slash", "\"\\\"quoted\\\" back\\\\slash\""},
      {"tab\tline\nreturn\r\x1B[31m\x7F", "\"tab\\tline\\nreturn\\r\\x1B[31m\\x7F\""},
      {"next\xC2\x85line \xC2\x9B", "\"next\\u0085line \\u009B\""},
      {"a \xE2\x80\xA8 b \xE2\x80\xA9 c", "\"a \\u2028 b \\u2029 c\""},
      {"\xEF\xBB\xBF" "bom \xEF\xBF\xBE \xEF\xBF\xBF", "\"\\uFEFFbom \\uFFFE \\uFFFF\""},
      {"\xEF\xBF\xBD \xEF\xB7\x90 \xE2\x80\xAE", "\"\xEF\xBF\xBD \xEF\xB7\x90 \xE2\x80\xAE\""},  // allowed
      {"bad \xFF \xED\xA0\x80 \xC3", "\"bad \\uFFFD \\uFFFD\\uFFFD\\uFFFD \\uFFFD\""},  // not UTF-8
  };
  // Every expected value shows yaml_quoted adding the surrounding double quotes.
  for (const auto& [text, quoted] : cases) EXPECT_EQ(drupal::yaml_quoted(text), quoted) << text;
}

// Base for the drupal-module tests; file() resolves each name inside the fixture's working folder.
class DrupalCommand : public Command {
 protected:
  void SetUp() override {
    Command::SetUp();
    // A one-line engine whose exact text must come back as js/menu-engine.js.
    write_file(file("engine.js"), "var zopEngine = 1;\n");
  }

  // drupal-module on `source` (MODEL or --script FILE) into the folder "module".
  Outcome module(const std::string& source, const std::string& more = "", const std::string& input = "") {
    // `more` follows --output, so a case can add options after the fixed ones; `input` is fed to
    // standard input and matters only where a source is "-".
    return run("drupal-module " + source + " --engine engine.js --output module " + more, input);
  }
  // Reads a file of the written module by its path inside the folder "module".
  std::string module_file(const std::string& name) const { return read_file(file("module/" + name)); }
};

TEST_F(DrupalCommand, WritesTheModuleFolder) {
  const std::string model = fixture("worked_example.json");
  const Outcome result = module(model, "--mode menu --menu-block '#block-main'");
  ASSERT_EQ(result.status, 0) << result.err;
  // The success line names the machine name and the folder on standard output.
  EXPECT_EQ(result.out, "Wrote the module zopdrupal_demo into module\n");

  EXPECT_EQ(module_file("js/menu-engine.js"), "var zopEngine = 1;\n");
  // The runtime library is copied with its marker replaced.
  const std::string runtime = module_file("js/zopDynMenus.js");
  EXPECT_FALSE(contains(runtime, "/*zopDynMenus*/"));
  EXPECT_EQ(runtime.size(), read_file(ZOP_RUNTIME_LIBRARY_FILE).size() - std::string("/*zopDynMenus*/").size() +
                                std::string("zopPage=1").size());
  // menu.js is the script that the generate command prints in the same mode.
  EXPECT_EQ(module_file("js/menu.js"), run("generate " + model + " --mode menu").out);
  EXPECT_EQ(module_file("js/zopDrupalSite.js"), read_file(ZOP_SITE_SCRIPT_FILE));

  const std::string libraries = module_file("zopdrupal_demo.libraries.yml");
  // The libraries file must name the four scripts in load order, then the menu's name and the
  // block selector as attributes.
  const std::string in_order[] = {"js/menu-engine.js", "js/zopDynMenus.js", "js/menu.js", "js/zopDrupalSite.js",
                                  "data-zopdrupal-menu: \"demo\"", "data-zopdrupal-menu-block: \"#block-main\""};
  std::size_t at = 0;
  for (const std::string& part : in_order) {
    // Each search starts where the last part was found, so a part that occurs only earlier fails;
    // once a part is missing, `at` is npos and every later part reports as missing too.
    at = libraries.find(part, at);
    EXPECT_NE(at, std::string::npos) << part << " in order in\n" << libraries;
  }
  EXPECT_TRUE(contains(module_file("zopdrupal_demo.info.yml"), "core_version_requirement: ^10 || ^11\n"));
  // The hook function and the library reference both carry the machine name.
  EXPECT_TRUE(contains(module_file("zopdrupal_demo.module"), "function zopdrupal_demo_page_attachments("));
  EXPECT_TRUE(contains(module_file("zopdrupal_demo.module"), "'zopdrupal_demo/menu'"));
  EXPECT_TRUE(contains(module_file("README.md"), "drush en zopdrupal_demo"));
  EXPECT_TRUE(contains(module_file("README.md"), "Expand all menu links"));

  // Without --menu-block the page code looks for the first menu block.
  ASSERT_EQ(module(model).status, 0);
  EXPECT_FALSE(contains(module_file("zopdrupal_demo.libraries.yml"), "data-zopdrupal-menu-block"));
}

TEST_F(DrupalCommand, AnExistingFolderKeepsItsOtherFiles) {
  // Files the module never writes, beside stale copies of files it does write.
  fs::create_directories(file("module/js"));
  write_file(file("module/js/menu.js"), "old script");
  write_file(file("module/zopdrupal_demo.module"), "<?php // old");
  write_file(file("module/logo.svg"), "<svg/>");
  write_file(file("module/js/extra.js"), "kept");
  // Mode 0640 on a file the module rewrites; the check below shows the rewrite keeps it.
  fs::permissions(file("module/js/menu.js"), fs::perms(0640));

  ASSERT_EQ(module(fixture("worked_example.json")).status, 0);
  // The stale menu.js is replaced by the generated script.
  EXPECT_EQ(module_file("js/menu.js"), run("generate " + fixture("worked_example.json")).out);
  EXPECT_EQ(fs::status(file("module/js/menu.js")).permissions(), fs::perms(0640));
  EXPECT_TRUE(contains(module_file("zopdrupal_demo.module"), "_page_attachments"));
  EXPECT_EQ(module_file("logo.svg"), "<svg/>");
  EXPECT_EQ(module_file("js/extra.js"), "kept");
  // Six entries: js, the .module, .info.yml and .libraries.yml files, README.md and logo.svg; a
  // temporary file left by the write would make seven.
  EXPECT_EQ(std::distance(fs::directory_iterator(file("module")), fs::directory_iterator()), 6);  // no temporary left

  // The folder of another menu's module is not written over.
  write_file(file("module/zopdrupal_main.info.yml"), "name: Main");
  const Outcome other = module(fixture("worked_example.json") + " --mode menu");
  // Status 3 goes with failures to write the output folder, as in FailuresWriteNoModule.
  EXPECT_EQ(other.status, 3);
  EXPECT_EQ(other.err, "zopdrupal: module: cannot write: it holds the module zopdrupal_main; write the module "
                       "zopdrupal_demo into a folder of its own\n");
  // menu.js still holds what the first run wrote, so the refused run changed nothing.
  EXPECT_EQ(module_file("js/menu.js"), run("generate " + fixture("worked_example.json")).out);
}

// A script that the builder wrote names its menu in its menu line, with or
// without the Drupal lines; --name names it where it has none.
TEST_F(DrupalCommand, AScriptNamesItsMenu) {
  const std::string model = fixture("worked_example.json");
  // Also given as standard input in every case; only "--script -" reads it.
  const std::string menu_only = run("generate " + model + " --mode menu").out;
  write_file(file("menu-only.js"), menu_only);
  write_file(file("complete.js"), run("generate " + model + " --mode complete").out);
  // A script with CRLF line ends and no NAME=new Menu(...) line, so the menu's name can only come
  // from --name.
  write_file(file("no-menu-line.js"), "its1=new ItemStyle(\"name=x\");\r\nI1=site.newItem(\"text0=A\")");
  const struct {
    std::string arguments;
    int status;
    std::string menu;  // the menu's name, or a part of the message
  } cases[] = {
      {"--script menu-only.js", 0, "demo"},
      {"--script complete.js", 0, "demo"},
      {"--script - ", 0, "demo"},
      {"--script complete.js --name demo", 0, "demo"},
      {"--script no-menu-line.js --name site", 0, "site"},
      {"--script no-menu-line.js", 2, "no-menu-line.js: no menu line (NAME=new Menu(...)) names the menu; give its name with --name"},
      {"--script complete.js --name other", 2, "--name other differs from the menu demo that complete.js makes"},
      {"--script complete.js --mode menu", 2, "--mode excludes --script"},
  };
  for (const auto& c : cases) {
    // Each case starts without the folder, so a refused case can be checked to have created none.
    fs::remove_all(file("module"));
    const Outcome result = module(c.arguments, "", menu_only);
    EXPECT_EQ(result.status, c.status) << c.arguments << ": " << result.err;
    if (c.status != 0) {
      // For a refusal, `menu` holds part of the expected message rather than a name.
      EXPECT_TRUE(contains(result.err, c.menu)) << c.arguments << ": " << result.err;
      EXPECT_FALSE(fs::exists(file("module"))) << c.arguments;
      continue;
    }
    // For these plain names the machine name is the prefix followed by the name unchanged.
    const std::string name = "zopdrupal_" + c.menu;
    EXPECT_TRUE(contains(module_file(name + ".libraries.yml"), "data-zopdrupal-menu: \"" + c.menu + "\"")) << c.arguments;
  }
}

TEST_F(DrupalCommand, FailuresWriteNoModule) {
  const std::string model = fixture("worked_example.json");
  std::string broken = read_file(model);
  // `"DynamicJS"` is 11 characters with its quotes; replacing it renames the key of the first item
  // whose script begins .newItem, so that item has no DynamicJS and generation fails with error
  // 438, status 1.
  broken.replace(broken.find("\"DynamicJS\": \".newItem"), 11, "\"NoDynamicJS\"");
  write_file(file("broken.json"), broken);
  std::string nameless = read_file(model);
  nameless.replace(nameless.find("\"demo\""), 6, "\"\\u30e1\\u30cb\\u30e5\\u30fc\"");
  write_file(file("nameless.json"), nameless);
  // An empty regular file, so using it, or a path below it, as the folder fails with status 3.
  write_file(file("a-file"), "");
  const struct {
    std::string arguments;
    int status;
    std::string message;
  } cases[] = {
      {"drupal-module broken.json --engine engine.js --output module", 1, "error 438:"},
      {"drupal-module nameless.json --engine engine.js --output module", 2,
       "the menu \"\xE3\x83\xA1\xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC\" gives no module name"},
      {"drupal-module " + model + " --engine absent.js --output module", 2, "absent.js: cannot be read"},
      {"drupal-module --engine engine.js --output module", 2, "give a MODEL or --script FILE"},
      {"drupal-module " + model + " --script x.js --engine engine.js --output module", 2, "excludes"},
      {"drupal-module " + model + " --output module", 2, "--engine"},
      {"drupal-module " + model + " --engine engine.js --output module --menu-block ''", 2, "--menu-block"},
      {"drupal-module " + model + " --engine engine.js --output module --name x", 2, "--name"},
      {"drupal-module " + model + " --engine engine.js --output a-file", 3, "a-file: cannot create: File exists"},
      {"drupal-module " + model + " --engine engine.js --output a-file/module", 3, "a-file/module: cannot create: File exists"},
  };
  for (const auto& c : cases) {
    // No standard input is given; none of these cases reads it.
    const Outcome result = run(c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments << ": " << result.err;
    EXPECT_TRUE(contains(result.err, c.message)) << c.arguments << ": " << result.err;
    // No failing case prints the success line.
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(fs::exists(file("module")));
    // Every message must stay printable whatever the input names.
    expect_printable(result.err);
  }
}

// Two inputs cannot share standard input, the folder must be named, and
// the success line shows the folder's name as messages show names.
TEST_F(DrupalCommand, StandardInputOnceAndClearWords) {
  const std::string model = fixture("worked_example.json");
  const std::string script = run("generate " + model + " --mode menu").out;
  const struct {
    std::string arguments;
    std::string input;
    std::string message;
  } refused[] = {
      {"drupal-module - --engine - --output module", read_file(model), "MODEL and --engine both read standard input"},
      {"drupal-module --script - --engine - --output module", script, "--script and --engine both read standard input"},
      {"drupal-module /dev/stdin --engine - --output module", read_file(model), "MODEL and --engine both"},
      {"drupal-module --script - --engine /dev/stdin --output module", script, "--script and --engine both"},
      {"preview - --site-menu /dev/stdin --output module", read_file(model), "MODEL and --site-menu both"},
      {"drupal-module " + model + " --engine engine.js --output ''", "",
       "--output: the module's folder is needed; an empty name names none"},
  };
  for (const auto& c : refused) {
    const Outcome result = run(c.arguments, c.input);
    EXPECT_EQ(result.status, 2) << c.arguments;
    EXPECT_TRUE(contains(result.err, "zopdrupal: " + c.message)) << c.arguments << ": " << result.err;
    EXPECT_FALSE(fs::exists(file("module"))) << c.arguments;
  }
  // Standard input read once, with the other input a file, is fine.
  EXPECT_EQ(run("drupal-module - --engine engine.js --output module", read_file(model)).status, 0);

  // The shell's printf makes a folder name holding a backslash, an ESC control sequence, and a
  // newline followed by text that reads like a message line.
  const Outcome escaped = run("drupal-module " + model + " --engine engine.js --output \"$(printf 'mod\\\\ule\\033[31m\\nzopdrupal: forged')\"");
  ASSERT_EQ(escaped.status, 0) << escaped.err;
  // The success line escapes the name: the backslash doubled, ESC as \x1B and the newline as \n,
  // so the name stays on one line.
  EXPECT_EQ(escaped.out, "Wrote the module zopdrupal_demo into mod\\\\ule\\x1B[31m\\nzopdrupal: forged\n");
  // The folder itself is created under the exact name; only the message is escaped.
  EXPECT_TRUE(fs::exists(file("mod\\ule\x1B[31m\nzopdrupal: forged/zopdrupal_demo.info.yml")));
}

TEST_F(Command, SiteScriptAndThePreviewOfASitesLinks) {
  // The site script installed with the build; an empty file would make the comparisons below prove
  // nothing.
  const std::string shipped = read_file(ZOP_SITE_SCRIPT_FILE);
  ASSERT_FALSE(shipped.empty());
  // Without --output, site-script prints the script to standard output.
  EXPECT_EQ(run("site-script").out, shipped);
  ASSERT_EQ(run("site-script --output " + path("site.js")).status, 0);
  EXPECT_EQ(read_file(file("site.js")), shipped);

  const std::string model = fixture("worked_example.json");
  // A menu block holding the site's own links, which the preview embeds.
  write_file(file("block.html"), "<nav id=\"block-main-menu\"><ul><li><a href=\"/x\">X</a></li></ul></nav>");
  ASSERT_EQ(run("preview " + model + " --mode menu --site-menu block.html --output page.html").status, 0);
  const std::string page = read_file(file("page.html"));
  const std::size_t block = page.find("<nav id=\"block-main-menu\">");
  const std::size_t menu_script = page.find("drupalgroup=demo=new Menu(");
  const std::size_t page_code = page.find("<script data-zopdrupal-menu=\"demo\">");
  // npos is the largest size_t, so these comparisons hold only when all three are found, in the
  // order block, menu script, page code.
  EXPECT_TRUE(block < menu_script && menu_script < page_code && page_code != std::string::npos) << page;
  EXPECT_TRUE(contains(page, "menu-only mode, with the links of block.html"));
  // In menu mode the page has no ProduceMenu(window call.
  EXPECT_FALSE(contains(page, "ProduceMenu(window"));

  // A script that the builder wrote shows the same page.
  write_file(file("menu.js"), run("generate " + model + " --mode menu").out);
  // --script with --site-menu builds the same preview from a script instead of the model.
  ASSERT_EQ(run("preview --script menu.js --site-menu block.html --output from-script.html").status, 0);
  EXPECT_TRUE(contains(read_file(file("from-script.html")), "Preview of the menu demo, the script menu.js, with"));
  // A --site-menu file that cannot be read fails with status 2.
  EXPECT_EQ(run("preview " + model + " --site-menu absent.html --output page.html").status, 2);
}

}  // namespace
}  // namespace zop::testing
