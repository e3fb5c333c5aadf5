// Assembly of the generated script: the style block and the mode tails.
#include <string>

#include "automation/int16.hpp"
#include "generator/property_reads.hpp"
#include "generator/script_text.hpp"
#include "generator/style_names.hpp"
#include "generator/zopDRPL.hpp"

namespace zop {
namespace {

// The statements of one kind of style: "its10=new ItemStyle(...)" and
// "itsc1=CopyItemStyle(its1,...)", or the same with grs and GroupStyle.
struct StyleKind {
  const char16_t* variable;
  const char16_t* copy_variable;
  const char16_t* constructor;
  const char16_t* copier;
};
constexpr StyleKind kItemStyles{u"its", u"itsc", u"ItemStyle", u"CopyItemStyle"};
constexpr StyleKind kGroupStyles{u"grs", u"grsc", u"GroupStyle", u"CopyGroupStyle"};

// "its10=new ItemStyle("name=demo_itemstyle10;<style string>");"
Text declaration(const StyleKind& kind, std::int32_t number, const Text& name, const Text& style_string) {
  return kind.variable + number_text(number) + u"=new " + kind.constructor + u"(\"name=" + name + u";" + style_string +
         u"\");";
}

// "grsc1=CopyGroupStyle(grs1,"main_group_style");": the fixed style entered a
// second time under its name without the menu prefix.
Text copy_line(const StyleKind& kind, int number, TextView suffix) {
  const Text n = number_text(number);
  return kind.copy_variable + n + u"=" + kind.copier + u"(" + kind.variable + n + u",\"" + Text(suffix.substr(1)) +
         u"\");" + kLineEnd;
}

// Declarations 1..count of one style collection. The 16-bit loop counter
// overflows past 32,767 entries, as the host's own counters do.
template <typename NameOf>
void append_declarations(Text& out, const StyleKind& kind, const std::vector<Text>& strings, Int16 count,
                         NameOf name_of) {
  for (Int16 i(1); i <= count; ++i) {
    const std::int32_t number = i.value();
    out += declaration(kind, number, name_of(number), strings[number - 1]);
    out += kLineEnd;
  }
}

// The number of declarations; their 16-bit loop counter passes 32,767 after
// a last declaration of that number.
Int16 declared_count(const std::vector<Text>& strings, const char16_t* kind) {
  if (strings.size() >= INT16_MAX) {
    raise(kOverflow, u"there are " + number_text(static_cast<std::int32_t>(strings.size())) + u" " + kind +
                         u" styles; at most 32766 can be declared");
  }
  return Int16(static_cast<std::int16_t>(strings.size()));
}

}  // namespace

// Room for the whole script, taken once, so that the script is never copied
// as it grows: a declaration holds its style string, the menu's name and
// fewer than 64 other characters; the tail holds the menu script. Room that
// is not written takes no memory pages.
std::size_t zopDRPL::ScriptSizeBound() const {
  constexpr std::size_t kDeclarationText = 64, kFixedText = 2048;
  std::size_t size = menuScript.size() + kFixedText;
  for (const auto* strings : {&ItemStyleStrings(), &GroupStyleStrings()}) {
    for (const Text& style : *strings) size += style.size() + menuName.size() + kDeclarationText;
  }
  return size;
}

void zopDRPL::AppendStyleBlock(Text& block) const {
  const Int16 group_count = declared_count(GroupStyleStrings(), u"group");
  const Int16 item_count = declared_count(ItemStyleStrings(), u"item");
  append_declarations(block, kItemStyles, ItemStyleStrings(), item_count,
                      [this](std::int32_t n) { return declared_item_style_name(menuName, n); });
  append_declarations(block, kGroupStyles, GroupStyleStrings(), group_count,
                      [this](std::int32_t n) { return declared_group_style_name(menuName, n); });
  for (int g = 1; g <= kFixedGroupStyles; ++g) block += copy_line(kGroupStyles, g, fixed_group_style_suffix(g));
  for (int i = 1; i <= kFixedItemStyles; ++i) block += copy_line(kItemStyles, i, fixed_item_style_suffix(i));
}

// Appended in place: the menu script is by far the largest part, and is not
// copied once more on its way.
void zopDRPL::AppendModeTail(Text& script) const {
  switch (Full) {
    case kTemplateMode: {
      const Text sub_items_style =
          read_text(*StyleObject(kSubItemsStyle), u"ItemStyleStringDyn", u"the style " + quoted(kSubItemsStyle));
      script.reserve(script.size() + menuScript.size() + sub_items_style.size() + 128);
      script += Text(u"GSRP=CopyGroupStyle(grs2,\"GRP_groupstyle\");") + kLineEnd;
      script += menuScript;
      script += kLineEnd + Text(u"IRPS=new ItemStyle(\"name=IRPS_itemstyle;") + sub_items_style + u"\");";
      return;
    }
    case kMenuOnlyMode:
      script += menuHeadScript;
      return;
    default:
      script += menuScript;
  }
}

}  // namespace zop
