/*
 * Builds fake host menu models and the scripts the demo menu is expected to yield. styled_model
 * creates the menu, style and node collections and the host's six named styles; AddNode then grows
 * the tree, linking each node to its parent, to its parent's first child or to the previous
 * sibling, and registers the node and its menu object in the collections by key. The HostModel
 * maps hold the references that keep nodes alive, since tree links hold none. demo_script joins a
 * shared style block with one of three tails chosen by output mode.
 */
#include "host_model.hpp"

namespace zop::test {
namespace {

// Every part, the last one included, ends with CRLF.
std::wstring lines(std::initializer_list<const wchar_t*> parts) {
  std::wstring text;
  for (const wchar_t* part : parts) text += std::wstring(part) + L"\r\n";
  return text;
}

// Its colours are those of the styles in styled_model and of I1's style string: #000000, #333333,
// #666666, #FFFFFF and #FF0000.
const std::wstring kDemoStyleBlock = lines({
    LR"(its1=new ItemStyle("name=demo_main_item_style;color0=#000000");)",
    LR"(its2=new ItemStyle("name=demo_sub_item_style;color0=#333333");)",
    LR"(its3=new ItemStyle("name=demo_sub_item_plus_style;color0=#333333");)",
    LR"(its4=new ItemStyle("name=demo_main_group_header_style;color0=#666666");)",
    LR"(its5=new ItemStyle("name=demo_main_group_footer_style;color0=#666666");)",
    LR"(its6=new ItemStyle("name=demo_sub_group_header_style;color0=#666666");)",
    LR"(its7=new ItemStyle("name=demo_sub_group_footer_style;color0=#666666");)",
    LR"(its8=new ItemStyle("name=demo_sub_group_plus_header_style;color0=#666666");)",
    LR"(its9=new ItemStyle("name=demo_sub_group_plus_footer_style;color0=#666666");)",
    LR"(its10=new ItemStyle("name=demo_itemstyle10;color0=#FF0000");)",
    LR"(grs1=new GroupStyle("name=demo_main_group_style;bgcolor=#FFFFFF");)",
    LR"(grs2=new GroupStyle("name=demo_sub_group_style;bgcolor=#FFFFFF");)",
    LR"(grs3=new GroupStyle("name=demo_sub_group_plus_style;bgcolor=#FFFFFF");)",
    LR"(grsc1=CopyGroupStyle(grs1,"main_group_style");)",
    LR"(grsc2=CopyGroupStyle(grs2,"sub_group_style");)",
    LR"(grsc3=CopyGroupStyle(grs3,"sub_group_plus_style");)",
    LR"(itsc1=CopyItemStyle(its1,"main_item_style");)",
    LR"(itsc2=CopyItemStyle(its2,"sub_item_style");)",
    LR"(itsc3=CopyItemStyle(its3,"sub_item_plus_style");)",
    LR"(itsc4=CopyItemStyle(its4,"main_group_header_style");)",
    LR"(itsc5=CopyItemStyle(its5,"main_group_footer_style");)",
    LR"(itsc6=CopyItemStyle(its6,"sub_group_header_style");)",
    LR"(itsc7=CopyItemStyle(its7,"sub_group_footer_style");)",
    LR"(itsc8=CopyItemStyle(its8,"sub_group_plus_header_style");)",
    LR"(itsc9=CopyItemStyle(its9,"sub_group_plus_footer_style");)",
});

// The last line is appended without CRLF, so this tail, like the other two, ends without a line
// break.
const std::wstring kDemoTemplateTail =
    lines({LR"(GSRP=CopyGroupStyle(grs2,"GRP_groupstyle");)", LR"(drupalgroup=demo=new Menu("style=demo_main_group_style"))",
           LR"(drupallevel=0;)", LR"(I1=demo.newItem("style=demo_itemstyle10;text0=Home"))",
           LR"(IRP=demo.newItem("style=demo_itemstyle10;visible=0"))", LR"(ISRP=CopyItemStyle(its10,"IRP_itemstyle");)"}) +
    LR"(IRPS=new ItemStyle("name=IRPS_itemstyle;color0=#333333");)";
const std::wstring kDemoMenuOnlyTail =
    std::wstring(LR"(drupalgroup=demo=new Menu("style=demo_main_group_style"))") + L"\r\n" + L"drupallevel=0;";
const std::wstring kDemoCompleteTail =
    std::wstring(LR"(demo=new Menu("style=demo_main_group_style"))") + L"\r\n" +
    LR"(I1=demo.newItem("style=demo_itemstyle10;text0=Home"))";

// Used as a HeaderItem or FooterItem object.
ComPtr<FakeDispatch> item_part(const std::wstring& style_string) {
  auto part = FakeDispatch::Create();
  part->SetText(L"ItemStyleStringDyn", style_string);
  part->SetInt(L"StyleID", 0);
  return part;
}

ComPtr<FakeDispatch> group_style(const std::wstring& group_string, const std::wstring& part_string) {
  auto style = FakeDispatch::Create();
  style->SetText(L"GroupStyleStringDyn", group_string);
  // The temporary ComPtr dies after this line; SetObject's VariantCopy holds the reference that
  // keeps the part alive.
  style->SetObject(L"HeaderItem", item_part(part_string).Get());
  style->SetObject(L"FooterItem", item_part(part_string).Get());
  return style;
}

ComPtr<FakeDispatch> item_style(const std::wstring& item_string) {
  auto style = FakeDispatch::Create();
  style->SetText(L"ItemStyleStringDyn", item_string);
  return style;
}

// An item's menu object gets its item style string and empty script and DrupalID texts; a group's
// gets the group style string, header and footer hidden, and header and footer parts of a fixed
// colour.
ComPtr<FakeDispatch> menu_object(bool is_item, const std::wstring& style_string, const std::wstring& dynamic_js) {
  auto menu = FakeDispatch::Create();
  menu->SetInt(L"StyleID", 0);
  menu->SetText(L"DynamicJS", dynamic_js);
  if (is_item) {
    menu->SetText(L"ItemStyleStringDyn", style_string);
    for (const wchar_t* script : {L"DynamicJSscript0", L"DynamicJSscript1", L"DynamicJSscript2", L"DrupalID"}) {
      menu->SetText(script, L"");
    }
  } else {
    menu->SetText(L"GroupStyleStringDyn", style_string);
    menu->SetBool(L"HeaderShow", false);
    menu->SetBool(L"FooterShow", false);
    menu->SetObject(L"HeaderItem", item_part(L"color0=#ABCDEF").Get());
    menu->SetObject(L"FooterItem", item_part(L"color0=#ABCDEF").Get());
  }
  return menu;
}

}  // namespace

// Reads the VT_DISPATCH stored by menu_object's SetObject; the cast holds because only
// FakeDispatch objects are stored there. An unknown key throws from at.
FakeDispatch& HostModel::part(const std::wstring& key, const wchar_t* which) {
  return *static_cast<FakeDispatch*>(V_DISPATCH(&menu(key).Value(which)));
}

// The parent must already exist, since node() throws otherwise. The first child goes into the
// parent's Child, each later one into the previous youngest child's Next: adding I1 then I2 under
// M0 gives M0.Child = I1, I1.Next = I2 and Children = 2.
void HostModel::AddNode(const std::wstring& key, const std::wstring& parent, const std::wstring& style_string,
                        const std::wstring& dynamic_js) {
  auto node = FakeDispatch::Create();
  node->SetText(L"Key", key);
  node->SetInt(L"Children", 0);
  node->SetLink(L"Child", nullptr);
  node->SetLink(L"Next", nullptr);
  node->SetLink(L"DesignatedChild", nullptr);
  if (parent.empty()) {
    node->SetLink(L"Parent", nullptr);
  } else {
    FakeDispatch& up = this->node(parent);
    node->SetLink(L"Parent", &up);
    const long siblings = V_I4(&up.Value(L"Children"));
    if (siblings == 0) {
      up.SetLink(L"Child", node.Get());
    } else {
      last_child.at(parent)->SetLink(L"Next", node.Get());
    }
    last_child[parent] = node.Get();
    up.SetInt(L"Children", siblings + 1);
  }
  nodes->AddItem(key, node.Get());
  tree[key] = node;
  // A prefix test: "I1" builds an item, "M0" a group.
  auto menu = menu_object(key.rfind(L"I", 0) == 0, style_string, dynamic_js);
  menu_coll->AddItem(key, menu.Get());
  menus[key] = menu;
}

// The look-up mode applies only to the three collections; style, node and menu objects are created
// with kNone.
HostModel styled_model(Lookup lookup) {
  HostModel model;
  model.menu_coll = FakeDispatch::Create(lookup);
  model.style_coll = FakeDispatch::Create(lookup);
  model.nodes = FakeDispatch::Create(lookup);
  model.styles[L"Main Group Style"] = group_style(L"bgcolor=#FFFFFF", L"color0=#666666");
  model.styles[L"Sub Groups Style"] = group_style(L"bgcolor=#FFFFFF", L"color0=#666666");
  model.styles[L"Sub Groups Style+"] = group_style(L"bgcolor=#FFFFFF", L"color0=#666666");
  model.styles[L"Main Items Style"] = item_style(L"color0=#000000");
  model.styles[L"Sub Items Style"] = item_style(L"color0=#333333");
  model.styles[L"Sub Items Style+"] = item_style(L"color0=#333333");
  // Styles enter the style collection in the map's sorted order of names.
  for (auto& [name, style] : model.styles) model.style_coll->AddItem(name, style.Get());
  return model;
}

HostModel demo_model(Lookup lookup) {
  HostModel model = styled_model(lookup);
  model.AddNode(L"M0", L"", L"bgcolor=#FFFFFF", L"new Menu(\"style=demo_main_group_style\")");
  model.AddNode(L"I1", L"M0", L"color0=#FF0000", L".newItem(\"style=demo_itemstyle10;text0=Home\")");
  // Set after AddNode, which initialises DesignatedChild to null.
  model.node(L"M0").SetLink(L"DesignatedChild", &model.node(L"I1"));
  return model;
}

std::wstring demo_script(BYTE full) {
  // Mode 0 picks the template tail and 1 the menu-only tail; any other value, not just 2, picks
  // the complete tail.
  const std::wstring& tail = full == 0 ? kDemoTemplateTail : full == 1 ? kDemoMenuOnlyTail : kDemoCompleteTail;
  return kDemoStyleBlock + tail;
}

}  // namespace zop::test
