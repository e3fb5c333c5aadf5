#pragma once
#include <cstdint>
#include <vector>

#include "automation/error.hpp"
#include "automation/host_object.hpp"
#include "generator/host_model.hpp"
#include "generator/style_strings.hpp"

namespace zop {

// The state of one script generator, filled by the host through the setters
// and turned into the script text by GetStringOfStyles2.
//
// The host is called back during a generation, and a host may call this
// object from there. One generation runs at a time: while it runs, the
// setters of what it uses and a second generation raise error 17, so the
// generation ends with the state it started with, and the two collections it
// walks stay referenced by it until it ends.
class zopDRPL {
 public:
  void SetMenuName(const Text& x) { RefuseDuringGeneration(u"SetMenuName"); menuName = x; }
  void SetMenuColl(ObjectRef inColl) { RefuseDuringGeneration(u"SetMenuColl"); MenuColl = std::move(inColl); }
  void SetStyleColl(ObjectRef inColl) { RefuseDuringGeneration(u"SetStyleColl"); StyleColl = std::move(inColl); }
  void SetFull(std::uint8_t x) { RefuseDuringGeneration(u"SetFull"); Full = x; }
  void SetFullItemNo(std::int16_t x) { RefuseDuringGeneration(u"SetFullItemNo"); FullItemNo = x; }
  void SetBuildNo(const Text& x) { buildNo = x; }

  // One generation: the style block and the mode tail, lines ended by CR LF.
  // Any failure ends it with that error; what was done before stays done.
  Text GetStringOfStyles2(NodeCollection* ns);

  // Read access to the state, as it stands after the last generation.
  const Text& BuildNo() const { return buildNo; }
  const std::vector<Text>& ItemStyleStrings() const { return itemStyleStrings.Entries(); }
  const std::vector<Text>& GroupStyleStrings() const { return groupStyleStrings.Entries(); }
  const Text& MenuScript() const { return menuScript; }
  const Text& MenuHeadScript() const { return menuHeadScript; }

 private:
  void RefuseDuringGeneration(const char16_t* method) const;
  Text Generate(NodeCollection& ns);
  void WalkMenuNode(const NodeRef& root);
  // A node's own steps; false when its children are to be left out.
  bool VisitNode(const NodeRef& node, const Text& key);
  void SeedStyleStrings();
  bool VisitItem(TreeNode& node, const Text& key, HostObject& menu);
  void VisitMenuOrGroup(TreeNode& node, const Text& key, bool is_menu, HostObject& menu);
  void AddShownItemStyle(HostObject& menu, const Text& owner, const char16_t* shown, const char16_t* part);
  static Variant StyleNumber(StyleStrings& strings, const Text& style, const Text& owner);
  bool IsDesignatedChild(const Text& key, TreeNode& root) const;
  void AppendRepresentativeLines(const Text& key, const Text& dynamic_js);
  Text StyleNumberText(const Text& style_name) const;
  ObjectRef MenuObject(const Text& key) const;
  ObjectRef StyleObject(const Text& name) const;

  std::size_t ScriptSizeBound() const;
  void AppendStyleBlock(Text& block) const;
  void AppendModeTail(Text& script) const;

  ObjectRef MenuColl;
  ObjectRef StyleColl;
  StyleStrings itemStyleStrings;
  StyleStrings groupStyleStrings;
  Text menuName;
  Text buildNo;
  Text menuScript;
  Text menuHeadScript;
  std::uint8_t Full = 0;
  std::int16_t FullItemNo = 0;
  bool generating = false;
};

}  // namespace zop
