// drupal-module's options for the site's own menu: --drupal-menu (the Drupal
// menu whose tree the module gives the page) and --site-menu-below (the
// width below which the site's own menu shows), and the module PHP made
// from its template.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "drupal/module/drupal_module.hpp"
#include "tests/generator/command_fixture.hpp"

namespace zop::testing {
namespace {

// Substring test; an empty `part` is always found.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class SiteMenuOptions : public Command {
 protected:
  void SetUp() override {
    Command::SetUp();
    write_file(file("engine.js"), "var zopEngine = 1;\n");
  }
  // Runs drupal-module on the worked example with the extra options in `more` and no standard
  // input.
  Outcome module(const std::string& more) {
    return run("drupal-module " + fixture("worked_example.json") + " --engine engine.js --output module " + more);
  }
  std::string module_file(const std::string& name) const { return read_file(file("module/" + name)); }
};

TEST_F(SiteMenuOptions, DefaultsToTheMainMenuWithoutAWidth) {
  const Outcome result = module("");
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string libraries = module_file("zopdrupal_demo.libraries.yml");
  // The eight spaces and the line end pin the attribute's indentation in the YAML, not only its
  // text.
  EXPECT_TRUE(contains(libraries, "        data-zopdrupal-drupal-menu: \"main\"\n")) << libraries;
  // Without --site-menu-below the attribute is left out entirely.
  EXPECT_FALSE(contains(libraries, "site-menu-below"));
  // The PHP returns the Drupal menu's name as a single-quoted string literal.
  EXPECT_TRUE(contains(module_file("zopdrupal_demo.module"), "  return 'main';\n"));
}

TEST_F(SiteMenuOptions, TakesTheMenuAndTheWidthIntoTheModule) {
  // A lowercase name with a digit, "-" and "_" passes, and 768 is taken as the width.
  const Outcome result = module("--drupal-menu footer-2_b --site-menu-below 768");
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string libraries = module_file("zopdrupal_demo.libraries.yml");
  EXPECT_TRUE(contains(libraries, "        data-zopdrupal-drupal-menu: \"footer-2_b\"\n")) << libraries;
  EXPECT_TRUE(contains(libraries, "        data-zopdrupal-site-menu-below: \"768\"\n")) << libraries;
  const std::string php = module_file("zopdrupal_demo.module");
  EXPECT_TRUE(contains(php, "  return 'footer-2_b';\n"));
  EXPECT_TRUE(contains(php, "function zopdrupal_demo_block_view_system_menu_block_alter("));
  EXPECT_TRUE(contains(php, "'zopdrupal_demo/menu'"));
  EXPECT_FALSE(contains(php, "zopdrupal_template")) << "the template's module name is replaced everywhere";
  EXPECT_FALSE(contains(php, "zopdrupal-template-menu"));
  const std::string readme = module_file("README.md");
  EXPECT_TRUE(contains(readme, "`footer-2_b`"));
  EXPECT_TRUE(contains(readme, "768 CSS pixels"));
  // With these options the README says the box need not be ticked; the default README mentions the
  // box as well, as WritesTheModuleFolder checks.
  EXPECT_TRUE(contains(readme, "no need to\n   tick \"Expand all menu links\"")) << "the module reads the whole tree itself";
}

// Only a Drupal menu machine name reaches the PHP; a width is a whole
// number of pixels. Nothing is written for a refused option.
TEST_F(SiteMenuOptions, RefusesWhatIsNoMenuNameOrWidth) {
  // Names refused: empty, a capital, a space, a quote, a backslash, 33 characters, a non-ASCII
  // letter; widths refused: zero, negative, a fraction, a unit, empty and 1000000.
  const std::string refused[] = {
      "--drupal-menu ''", "--drupal-menu Main", "--drupal-menu 'a b'", "--drupal-menu \"x'y\"",
      "--drupal-menu 'a\\\\b'", "--drupal-menu " + std::string(33, 'a'), "--drupal-menu 'm\xC3\xA9nu'",
      "--site-menu-below 0", "--site-menu-below -5", "--site-menu-below 1.5", "--site-menu-below 12px",
      "--site-menu-below ''", "--site-menu-below 1000000",
  };
  for (const std::string& option : refused) {
    const Outcome result = module(option);
    EXPECT_EQ(result.status, 2) << option;
    expect_printable(result.err);
    // A refused option leaves no folder, so the checks run before anything is written.
    EXPECT_FALSE(std::filesystem::exists(file("module"))) << option;
  }
  // The accepted bounds: a name of 32 characters and a width of 999999.
  EXPECT_EQ(module("--drupal-menu " + std::string(32, 'z') + " --site-menu-below 999999").status, 0);
}

TEST(DrupalMenuName, MachineNamesOnly) {
  for (const std::string name : {"main", "footer", "my-menu", "menu_2", "a"}) EXPECT_TRUE(drupal::is_drupal_menu_name(name)) << name;
  // Dot, slash, quote and newline are refused along with a capital and the empty name.
  for (const std::string name : {"", "Main", "a.b", "a/b", "a'b", "a\nb"}) EXPECT_FALSE(drupal::is_drupal_menu_name(name)) << name;
}

}  // namespace
}  // namespace zop::testing
