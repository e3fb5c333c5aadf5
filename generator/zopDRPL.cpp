/*
 * Runs one generation. GetStringOfStyles2 refuses a nested call and missing collections, then
 * marks the object as generating for the call's whole life. Generate empties both style
 * collections and the menu script, walks the tree from "M0", and builds the style block and the
 * mode tail into one string reserved up front. The checks come before the guard, so a refused call
 * neither resets state nor changes the flag. The guard's destructor clears the flag on a normal
 * return and on any exception.
 */
#include "generator/zopDRPL.hpp"

#include "automation/error.hpp"
#include "generator/script_text.hpp"

namespace zop {
namespace {

// The generation cannot start without the host's three collections; refusing
// before the reset leaves the previous generation's state intact.
void require_collections(const ObjectRef& menu_coll, const ObjectRef& style_coll, const NodeCollection* ns) {
  if (!menu_coll) raise(kObjectVariableNotSet, u"no menu collection was set (SetMenuColl)");
  if (!style_coll) raise(kObjectVariableNotSet, u"no style collection was set (SetStyleColl)");
  if (!ns) raise(kObjectVariableNotSet, u"no node collection was given");
}

// Marks a generation as running for as long as it lives, failure included.
class RunningGeneration {
 public:
  explicit RunningGeneration(bool& generating) : generating_(generating) { generating_ = true; }
  ~RunningGeneration() { generating_ = false; }
  RunningGeneration(const RunningGeneration&) = delete;
  RunningGeneration& operator=(const RunningGeneration&) = delete;

 private:
  bool& generating_;
};

}  // namespace

void zopDRPL::RefuseDuringGeneration(const char16_t* method) const {
  if (generating) {
    raise(kCannotPerformOperation,
          Text(method) + u" cannot be called while a generation is in progress on this object");
  }
}

Text zopDRPL::GetStringOfStyles2(NodeCollection* ns) {
  RefuseDuringGeneration(u"GetStringOfStyles2");
  require_collections(MenuColl, StyleColl, ns);
  const RunningGeneration running(generating);
  return Generate(*ns);
}

Text zopDRPL::Generate(NodeCollection& ns) {
  itemStyleStrings.Clear();
  groupStyleStrings.Clear();
  // menuHeadScript is left as it is here; visiting the root, always a menu, overwrites it.
  menuScript.clear();

  const NodeRef root = ns.Item(kRootKey);
  if (!root) raise(kObjectVariableNotSet, u"the node collection gave no node for \"M0\"");
  WalkMenuNode(root);

  Text script;
  script.reserve(ScriptSizeBound());
  AppendStyleBlock(script);
  AppendModeTail(script);
  return script;
}

// MenuColl and StyleColl are used without a null check: require_collections passed before the
// walk, and the setters refuse while generating is true.
ObjectRef zopDRPL::MenuObject(const Text& key) const { return to_object(MenuColl->Item(key)); }

ObjectRef zopDRPL::StyleObject(const Text& name) const { return to_object(StyleColl->Item(name)); }

}  // namespace zop
