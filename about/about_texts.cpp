/*
 * Builds the About dialog's filled-in texts from plain inputs; each function depends only on its
 * arguments and keeps no shared state.
 */
#include "about/about_texts.hpp"

#include <string>

namespace zop::about {

Text version_text(const Version& version) {
  // Version {1, 0, 3} gives "1.0.3", because std::to_string writes each part in decimal without
  // padding.
  return ascii_text(std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                    std::to_string(version.revision));
}

Text build_label(const Text& build_no) { return kBuildCaption + build_no; }

Text with_copyright_signs(const Text& notice) {
  static constexpr TextView kWord = u"Copyright ";
  static constexpr TextView kWordAndSign = u"Copyright \u00A9 ";
  Text shown;
  std::size_t from = 0;
  for (std::size_t found = notice.find(kWord); found != Text::npos; found = notice.find(kWord, from)) {
    shown.append(notice, from, found - from).append(kWordAndSign);
    from = found + kWord.size();
  }
  // The rest of the notice after the last match, or all of it if none was found, ends the result.
  return shown.append(notice, from);
}

}  // namespace zop::about
