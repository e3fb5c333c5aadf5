// The walk over the host's menu tree: style numbers written back to the host
// and one or more script lines per node, depth first, a node before its
// children.
#include <array>
#include <string>
#include <unordered_set>

#include "automation/int16.hpp"
#include "generator/property_reads.hpp"
#include "generator/script_text.hpp"
#include "generator/style_names.hpp"
#include "generator/zopDRPL.hpp"

namespace zop {
namespace {

constexpr std::array<const char16_t*, 3> kGroupStyleNames = {u"Main Group Style", u"Sub Groups Style",
                                                             u"Sub Groups Style+"};
constexpr std::array<const char16_t*, 3> kItemStyleNames = {u"Main Items Style", u"Sub Items Style",
                                                            u"Sub Items Style+"};
constexpr std::array<const char16_t*, 3> kItemScripts = {u"DynamicJSscript0", u"DynamicJSscript1",
                                                         u"DynamicJSscript2"};

// 1-based position of the first `needle` in `text`, 0 when absent.
std::int64_t position_of(const Text& text, TextView needle) {
  const auto at = text.find(needle);
  return at == Text::npos ? 0 : static_cast<std::int64_t>(at) + 1;
}

NodeRef parent_of(TreeNode& node, const Text& key) {
  NodeRef parent = node.Parent();
  if (!parent) raise(kObjectVariableNotSet, u"node " + quoted(key) + u" has no parent");
  return parent;
}

// A node whose children are being walked: the loop state of one level.
struct Level {
  NodeRef node;
  Text key;
  Int16 count;
  Int16 index{1};  // the loop counter: the child taken next
  NodeRef previous;

  // The 16-bit loop counter passes 32,767 after a last child of that number.
  void advance() {
    if (index.value() == INT16_MAX) {
      raise(kOverflow, u"node " + quoted(key) + u" has 32767 children; the child counter overflows after the last");
    }
    ++index;
  }
};

Int16 child_count(TreeNode& node, const Text& key) {
  const std::int32_t count = node.Children();
  if (count < INT16_MIN || count > INT16_MAX) raise_child_count_overflow(key, number_text(count));
  return Int16(static_cast<std::int16_t>(count));
}

}  // namespace

void raise_child_count_overflow(const Text& key, const Text& count) {
  raise(kOverflow, u"node " + quoted(key) + u" has " + count + u" children; at most 32767 can be walked");
}

// Iterative, so that no depth of the host's tree can exhaust the stack; the
// host reads and writes, and the points where a counter overflows, come in the
// order of a recursive walk. A host's tree may come back to a node on the path
// that leads to it (a node its own child, a child list that reaches the root):
// such a cycle would be walked for ever, so a key met again on its own path
// ends the walk before that node is visited a second time.
void zopDRPL::WalkMenuNode(const NodeRef& root) {
  std::vector<Level> levels;
  std::unordered_set<Text> keys_on_path;  // the keys of `levels`
  const auto enter = [&](const NodeRef& node, Text key) {
    if (keys_on_path.count(key)) {
      raise(kInvalidProcedureCall, u"node " + quoted(key) + u" comes back below itself: the tree has a cycle");
    }
    if (!VisitNode(node, key)) return false;
    const Int16 count = child_count(*node, key);
    keys_on_path.insert(key);
    levels.push_back(Level{node, std::move(key), count, Int16(1), nullptr});
    return true;
  };
  enter(root, root->Key());
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.index.value() > level.count.value()) {
      keys_on_path.erase(level.key);
      levels.pop_back();
      if (!levels.empty()) levels.back().advance();
      continue;
    }
    NodeRef child = level.index.value() == 1 ? level.node->Child() : level.previous->Next();
    if (!child) {
      raise(kObjectVariableNotSet, u"node " + quoted(level.key) + u" has " +
                                       number_text(level.count.value()) +
                                       u" children but gives no node for child " +
                                       number_text(level.index.value()));
    }
    level.previous = child;
    const std::size_t parent = levels.size() - 1;  // `level` dangles once a child level is pushed
    if (!enter(child, child->Key())) levels[parent].advance();  // an item left out, with its subtree
  }
}

bool zopDRPL::VisitNode(const NodeRef& node, const Text& key) {
  if (key == kRootKey) SeedStyleStrings();
  const char16_t kind = key.empty() ? u'\0' : key.front();
  if (kind == u'M' && key != kRootKey) {
    raise(kInvalidProcedureCall,
          u"node " + quoted(key) + u" is a menu below the root; only the root \"M0\" can be a menu");
  }
  const ObjectRef menu = MenuObject(key);
  if (kind == u'I') return VisitItem(*node, key, *menu);
  VisitMenuOrGroup(*node, key, kind == u'M', *menu);
  return true;
}

void zopDRPL::SeedStyleStrings() {
  const auto style = [](const char16_t* name) { return u"the style " + quoted(name); };
  for (const char16_t* name : kGroupStyleNames) {
    groupStyleStrings.Seed(read_text(*StyleObject(name), u"GroupStyleStringDyn", style(name)));
  }
  for (const char16_t* name : kItemStyleNames) {
    itemStyleStrings.Seed(read_text(*StyleObject(name), u"ItemStyleStringDyn", style(name)));
  }
  for (const char16_t* name : kGroupStyleNames) {
    for (const char16_t* part : {u"HeaderItem", u"FooterItem"}) {
      const ObjectRef item = read_object(*StyleObject(name), part, style(name));
      itemStyleStrings.Seed(read_text(*item, u"ItemStyleStringDyn", u"the " + quoted(part) + u" of " + style(name)));
    }
  }
}

// The style's number in its collection, found or added; a new style past the
// 16-bit search names the object it belongs to.
Variant zopDRPL::StyleNumber(StyleStrings& strings, const Text& style, const Text& owner) {
  try {
    return strings.FindOrAdd(style);
  } catch (const AutomationError& error) {
    raise(error.number(), u"the style of " + owner + u" is new after 32767 styles of its kind");
  }
}

bool zopDRPL::VisitItem(TreeNode& node, const Text& key, HostObject& menu) {
  const Text owner = quoted(key);
  if (Full == kCompleteMode && !read_text(menu, u"DrupalID", owner).empty()) return false;
  menu.Put(u"StyleID", StyleNumber(itemStyleStrings, read_text(menu, u"ItemStyleStringDyn", owner), owner));

  const NodeRef parent = parent_of(node, key);
  const Text parent_key = parent->Key();
  const Text dynamic_js = read_text(menu, u"DynamicJS", owner);
  menuScript += kLineEnd + key + u"=" + (parent_key == kRootKey ? menuName : parent_key) + dynamic_js;
  for (const char16_t* script : kItemScripts) {
    const Text text = read_text(menu, script, owner);
    if (!text.empty()) menuScript += kLineEnd + key + text;
  }
  if (Full == kTemplateMode && parent_key == kRootKey && IsDesignatedChild(key, *parent)) {
    AppendRepresentativeLines(key, dynamic_js);
  }
  return true;
}

void zopDRPL::VisitMenuOrGroup(TreeNode& node, const Text& key, bool is_menu, HostObject& menu) {
  const Text owner = quoted(key);
  AddShownItemStyle(menu, owner, u"HeaderShow", u"HeaderItem");
  AddShownItemStyle(menu, owner, u"FooterShow", u"FooterItem");
  menu.Put(u"StyleID", StyleNumber(groupStyleStrings, read_text(menu, u"GroupStyleStringDyn", owner), owner));

  if (!is_menu) {
    const Text parent_key = parent_of(node, key)->Key();
    menuScript += kLineEnd + key + u"=" + parent_key + read_text(menu, u"DynamicJS", owner);
    return;
  }
  menuScript += menuName + u"=" + read_text(menu, u"DynamicJS", owner);
  if (!(Full == kCompleteMode && FullItemNo != -1)) {
    menuScript = u"drupalgroup=" + menuScript + kLineEnd + u"drupallevel=0;";
  }
  menuHeadScript = menuScript;
}

void zopDRPL::AddShownItemStyle(HostObject& menu, const Text& owner, const char16_t* shown, const char16_t* part) {
  if (!read_flag(menu, shown, owner)) return;
  const ObjectRef item = read_object(menu, part, owner);
  const Text item_owner = u"the " + quoted(part) + u" of " + owner;
  item->Put(u"StyleID", StyleNumber(itemStyleStrings, read_text(*item, u"ItemStyleStringDyn", item_owner), item_owner));
}

bool zopDRPL::IsDesignatedChild(const Text& key, TreeNode& root) const {
  const NodeRef designated = root.DesignatedChild();
  return designated && designated->Key() == key;
}

// The hidden representative item and a copy of its style under a fixed name,
// taken from the item's DynamicJS up to its first ";": a call on the menu
// whose quoted argument begins with the item's style setting.
void zopDRPL::AppendRepresentativeLines(const Text& key, const Text& dynamic_js) {
  const Text item = u"the representative item " + quoted(key);
  const std::int64_t semicolon = position_of(dynamic_js, u";");
  if (semicolon > INT16_MAX) raise(kOverflow, item + u" has its DynamicJS's first \";\" past character 32767");
  if (semicolon == 0) raise(kInvalidProcedureCall, item + u" has no \";\" in its DynamicJS");
  const Text head = dynamic_js.substr(0, static_cast<std::size_t>(semicolon - 1));
  const auto equals = head.find(u'=');
  if (equals == Text::npos) {
    raise(kSubscriptOutOfRange, item + u" has no \"=\" before the first \";\" of its DynamicJS");
  }
  const auto name_end = head.find(u'=', equals + 1);
  const Text style_name = head.substr(equals + 1, name_end == Text::npos ? Text::npos : name_end - equals - 1);

  menuScript += kLineEnd + Text(u"IRP=") + menuName + head + u";visible=0\")";
  menuScript += kLineEnd + Text(u"ISRP=CopyItemStyle(its") + StyleNumberText(style_name) + u",\"IRP_itemstyle\");";
}

// The number of the item style declared as `style_name`: 1 to 9 for the fixed
// names, otherwise the text after the first "_itemstyle" (from the name's
// tenth character on when it has none). The name lies before the DynamicJS's
// first ";", at most character 32767, so its 16-bit position cannot overflow.
Text zopDRPL::StyleNumberText(const Text& style_name) const {
  for (int number = 1; number <= kFixedItemStyles; ++number) {
    if (style_name == menuName + Text(fixed_item_style_suffix(number))) return number_text(number);
  }
  const std::int64_t from = position_of(style_name, u"_itemstyle") + 10;
  const auto start = static_cast<std::size_t>(from - 1);
  return start < style_name.size() ? style_name.substr(start) : Text();
}

}  // namespace zop
