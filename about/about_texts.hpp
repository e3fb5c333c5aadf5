#pragma once
// What the About dialog shows: its designed texts, the texts it fills in when
// it is loaded, and the web addresses of its two links. The Windows dialog
// puts them on the screen; `zopdrupal about` prints them.
#include <cstdint>

#include "automation/text.hpp"

namespace zop::about {

// Designed texts of the dialog's controls.
inline constexpr char16_t kCaption[] = u"About";
inline constexpr char16_t kTitle[] = u"Drupal Menu Add-in";
inline constexpr char16_t kVersionCaption[] = u"Version:";
inline constexpr char16_t kUpdateLink[] = u"check for update";
inline constexpr char16_t kBuildCaption[] = u"Zoplex Build #";
inline constexpr char16_t kCopyrightNotice[] = u"Copyright 2026 zopDrupal";
inline constexpr char16_t kCompanyName[] = u"zopDrupal";
inline constexpr char16_t kSeparator[] = u"-";
inline constexpr char16_t kWebAddress[] = u"zopdrupal.example";
inline constexpr char16_t kOk[] = u"OK";

// Where the two links lead: the maker's home page and the add-in's page. The
// home page's path is the site's root, written "/" as browsers write it.
inline constexpr char16_t kHomePageAddress[] = u"https://zopdrupal.example/?source=app";
inline constexpr char16_t kAddinPageAddress[] = u"https://zopdrupal.example/addins/drupal-menu.html?source=app";

// The first, second and fourth numbers of the library's file version.
struct Version {
  std::int16_t major;
  std::int16_t minor;
  std::int16_t revision;
};

// "1.0.3" for version 1.00.0003: each number in decimal, no leading zeros.
Text version_text(const Version& version);

// "Zoplex Build #" followed directly by the build number, which may be empty.
Text build_label(const Text& build_no);

// Every "Copyright " becomes "Copyright © "; the search is case-sensitive
// and goes on after each replacement.
Text with_copyright_signs(const Text& notice);

}  // namespace zop::about
