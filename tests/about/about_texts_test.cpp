// The texts that the About dialog fills in when it is loaded.
#include <gtest/gtest.h>

#include "about/about_texts.hpp"

namespace zop::about {
namespace {

// Each of the three parts is shown as a plain decimal number, joined by dots, so 0 stays "0" and
// 300 stays "300".
TEST(AboutTexts, VersionNumbersAreShownWithoutLeadingZeros) {
  EXPECT_EQ(version_text({1, 0, 3}), u"1.0.3");
  EXPECT_EQ(version_text({10, 20, 300}), u"10.20.300");
}

// An empty build number leaves the label ending at "#", with no blank added.
TEST(AboutTexts, BuildNumberFollowsTheCaptionDirectly) {
  EXPECT_EQ(build_label(u""), u"Zoplex Build #");
  EXPECT_EQ(build_label(u"1234"), u"Zoplex Build #1234");
}

TEST(AboutTexts, CopyrightSignFollowsEveryCopyrightWordAndBlank) {
  struct Case {
    const char16_t* notice;
    const char16_t* shown;
  };
  const Case cases[] = {
      {u"Copyright 2026 zopDrupal", u"Copyright \u00A9 2026 zopDrupal"},
      {u"(c) 2026 zopDrupal", u"(c) 2026 zopDrupal"},
      {u"copyright 2026, COPYRIGHT 2026", u"copyright 2026, COPYRIGHT 2026"},
      {u"zopDrupal Copyright", u"zopDrupal Copyright"},
      {u"Copyright 2025 A; Copyright 2026 B", u"Copyright \u00A9 2025 A; Copyright \u00A9 2026 B"},
      {u"Copyright Copyright ", u"Copyright \u00A9 Copyright \u00A9 "},
      {u"", u""},
  };
  // The whole returned text is compared, and an empty notice stays empty.
  for (const Case& c : cases) EXPECT_EQ(with_copyright_signs(c.notice), c.shown);
}

}  // namespace
}  // namespace zop::about
