// How a generation fails: the error numbers, where counters overflow, and
// what stays done.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

#include "tests/generator/generator_test_support.hpp"

namespace zop::testing {
namespace {

// A host's own failure, with something of its own that must reach the caller.
class HostFailure : public AutomationError {
 public:
  // Number 0x1234 plus a field of its own, `host_code`, so a test can tell whether this very type
  // came through.
  HostFailure() : AutomationError(0x1234, u"the host is busy") {}
  int host_code = 77;
};

// The error number that generate raised for `model` with the given full setting; the tests read 0
// as success.
std::int32_t generation_error(FakeModel& model, std::uint8_t full = 0) {
  return error_of([&] { generate(model, full); });
}

// The error `run` raises, number and description; none when it raises none.
std::optional<AutomationError> raised_by(const std::function<void()>& run) {
  // Only AutomationError and types derived from it are caught; anything else passes on to the
  // caller.
  try {
    run();
  } catch (const AutomationError& error) {
    // The result is an AutomationError copy holding its number and description.
    return error;
  }
  return std::nullopt;
}

// A root with one item that is also the representative item.
FakeModel small_model() {
  FakeModel model;
  // M0 is the root node, with the item I1 placed below it.
  model.root(u"gs", u"new Menu()");
  model.item(model.node(u"M0"), u"I1", u"mi", u".newItem(\"style=demo_main_item_style;text0=a\")");
  // I1 becomes the representative item whose DynamicJS several cases break.
  model.tree->designate(model.node(u"M0"), model.node(u"I1"));
  return model;
}

TEST(Failures, EachCauseRaisesItsError) {
  const struct {
    const char* cause;
    std::function<void(FakeModel&)> breaks;
    std::int32_t error;
  } cases[] = {
      {"node key missing from the menu collection", [](FakeModel& m) { m.menu_coll->remove(u"I1"); }, kInvalidProcedureCall},
      {"seeded style missing", [](FakeModel& m) { m.style_coll->remove(u"Sub Groups Style+"); }, kInvalidProcedureCall},
      {"no node M0", [](FakeModel& m) { m.tree = FakeTree::create(); m.tree->add_root(u"X0"); }, kInvalidProcedureCall},
      {"property missing", [](FakeModel& m) { m.menu(u"I1") = FakeObject("I1", m.journal); }, kObjectDoesNotSupport},
      {"HeaderShow that is no Boolean", [](FakeModel& m) { m.menu(u"M0").set(u"HeaderShow", u"yes"); }, kTypeMismatch},
      {"shown header without an object", [](FakeModel& m) { m.menu(u"M0").set(u"HeaderShow", true).set(u"HeaderItem", Variant(ObjectRef())); }, kObjectVariableNotSet},
      {"Child yields fewer nodes than Children", [](FakeModel& m) { m.tree->claim_children(m.node(u"M0"), 2); }, kObjectVariableNotSet},
      {"more than 32,767 children", [](FakeModel& m) { m.tree->claim_children(m.node(u"M0"), 32768); }, kOverflow},
      {"menu node below the root", [](FakeModel& m) { m.group(m.node(u"I1"), u"M1", u"gs", u"new Menu()"); }, kInvalidProcedureCall},
      {"representative DynamicJS without ';'", [](FakeModel& m) { m.menu(u"I1").set(u"DynamicJS", u".newItem(\"style=x\")"); }, kInvalidProcedureCall},
      {"representative head without '='", [](FakeModel& m) { m.menu(u"I1").set(u"DynamicJS", u".newItem(x;y=1)"); }, kSubscriptOutOfRange},
      {"representative ';' beyond character 32,767",
       [](FakeModel& m) { m.menu(u"I1").set(u"DynamicJS", u"=" + Text(32766, u'a') + u";"); }, kOverflow},
      {"Sub Items Style gone before the template tail",
       [](FakeModel& m) {
         // The shared count lets the first read return a style and makes the second, for the
         // template tail, raise kObjectDoesNotSupport.
         auto reads = std::make_shared<int>(0);
         m.style(u"Sub Items Style").compute(u"ItemStyleStringDyn", [reads]() -> Variant {
           if (++*reads > 1) raise(kObjectDoesNotSupport);
           return Variant(u"si");
         });
       },
       kObjectDoesNotSupport},
  };
  for (const auto& c : cases) {
    // Each case breaks a fresh model, so no case sees another's change.
    FakeModel model = small_model();
    c.breaks(model);
    EXPECT_EQ(generation_error(model), c.error) << c.cause;
  }
}

TEST(Failures, AShownHeaderThatIsNothingIsNamed) {
  FakeModel model = small_model();
  model.menu(u"M0").set(u"HeaderShow", true).set(u"HeaderItem", Variant(ObjectRef()));
  // The description adds the property and the node to the standard text.
  const auto error = raised_by([&] { generate(model, 0); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->description(), u"Object variable or With block variable not set: "
                                  u"the \"HeaderItem\" of \"M0\" is Nothing where an object is needed");
}

TEST(Failures, RepresentativeSemicolonAtCharacter32767IsStillHandled) {
  FakeModel model = small_model();
  // "=" plus 32765 letters puts the ";" at character 32767, the last position the counter still
  // holds.
  model.menu(u"I1").set(u"DynamicJS", u"=" + Text(32765, u'a') + u";");
  EXPECT_EQ(generation_error(model), 0);
}

TEST(Failures, AHostFailurePassesThroughUnchanged) {
  FakeModel model = small_model();
  // The computed property throws the host's own error type in the middle of generation.
  model.menu(u"I1").compute(u"DynamicJS", []() -> Variant { throw HostFailure(); });
  try {
    generate(model, 0);
    FAIL() << "no failure";
  } catch (const HostFailure& failure) {
    // The caught object is a HostFailure with its field intact, so the generator lets it through
    // unchanged.
    EXPECT_EQ(failure.host_code, 77);
    EXPECT_EQ(failure.description(), u"the host is busy");
  }
}

TEST(Failures, MissingCollectionsRaise91AndLeaveTheLastGenerationAsItWas) {
  FakeModel model = small_model();
  zopDRPL generator = generator_for(model, 2);
  // A successful run first, whose script the failing runs below must leave alone.
  generator.GetStringOfStyles2(model.tree.get());
  const Text script = generator.MenuScript();
  // A null tree raises kObjectVariableNotSet.
  EXPECT_EQ(error_of([&] { generator.GetStringOfStyles2(nullptr); }), kObjectVariableNotSet);
  generator.SetMenuColl(nullptr);
  // Without a menu collection the run raises the same error.
  EXPECT_EQ(error_of([&] { generator.GetStringOfStyles2(model.tree.get()); }), kObjectVariableNotSet);
  // The failed runs left the previous run's script in place.
  EXPECT_EQ(generator.MenuScript(), script);

  zopDRPL fresh;
  // A generator given only the menu collection has no style collection and raises the same error.
  fresh.SetMenuColl(model.menu_coll);
  EXPECT_EQ(error_of([&] { fresh.GetStringOfStyles2(model.tree.get()); }), kObjectVariableNotSet);
}

TEST(Failures, WhatWasDoneBeforeTheFailureStaysDone) {
  FakeModel model = small_model();
  model.item(model.node(u"M0"), u"I2", u"new", u".newItem(2)");
  // I2's object is replaced by one with a style but no DynamicJS, so the walk fails at I2.
  model.menu(u"I2") = FakeObject("I2", model.journal);
  model.menu(u"I2").set(u"ItemStyleStringDyn", u"new");  // but no DynamicJS
  zopDRPL generator = generator_for(model, 1);
  EXPECT_EQ(error_of([&] { generator.GetStringOfStyles2(model.tree.get()); }), kObjectDoesNotSupport);
  // I1's StyleID, written before the failure, stays.
  EXPECT_EQ(describe(model.menu(u"I1").value(u"StyleID")), "1:i2");
  EXPECT_EQ(describe(model.menu(u"I2").value(u"StyleID")), "10:i4");
  // Ten item style strings, I2's included, were registered before the DynamicJS read failed.
  EXPECT_EQ(generator.ItemStyleStrings().size(), 10u);
  EXPECT_EQ(generator.MenuHeadScript(), u"drupalgroup=demo=new Menu()\r\ndrupallevel=0;");
  // The script ends with I1's line; I2's line was never appended.
  EXPECT_EQ(split_lines(generator.MenuScript()).back(), u"I1=demo.newItem(\"style=demo_main_item_style;text0=a\")");
}

// A host tree that comes back to a node on its own path ends the walk with
// error 5 naming that node, before the node is visited again; a node listed
// twice side by side is no cycle.
TEST(Failures, ACycleInTheTreeEndsTheWalkNamingTheNode) {
  const struct {
    const char* shape;
    std::function<void(FakeModel&)> links;
    const char16_t* description;
  } cases[] = {
      {"a node that is its own child", [](FakeModel& m) { m.tree->link_child(m.node(u"G1"), m.node(u"G1")); },
       u"Invalid procedure call or argument: node \"G1\" comes back below itself: the tree has a cycle"},
      {"a child list that reaches the root", [](FakeModel& m) { m.tree->link_child(m.node(u"G1"), m.node(u"M0")); },
       u"Invalid procedure call or argument: node \"M0\" comes back below itself: the tree has a cycle"},
      {"a node listed twice among siblings", [](FakeModel& m) { m.tree->link_child(m.node(u"G1"), m.node(u"I2")); },
       u""},
  };
  for (const auto& c : cases) {
    FakeModel model = small_model();
    // The tree M0 → G1 → I2 is built before each case adds one more child link to G1.
    model.group(model.node(u"M0"), u"G1", u"gs", u".newGroup()");
    model.item(model.node(u"G1"), u"I2", u"si", u".newItem()");
    c.links(model);
    zopDRPL generator = generator_for(model, 2);
    const auto error = raised_by([&] { generator.GetStringOfStyles2(model.tree.get()); });
    EXPECT_EQ(error ? error->description() : Text(), c.description) << c.shape;
    // Searching from index 1 skips an occurrence at the very start, so any second root header
    // fails the check.
    if (error) EXPECT_EQ(generator.MenuScript().find(u"drupalgroup", 1), Text::npos) << c.shape;  // the root came once
  }
}

// A host that calls the generator back from inside the generation: whatever
// would change what the walk uses, or start another walk, is refused with
// error 17, and the outer generation ends as it would have without the call.
TEST(Failures, CallsBackIntoARunningGenerationAreRefused) {
  const struct {
    const char* call;
    std::function<void(zopDRPL&, FakeModel&)> make;
  } cases[] = {
      {"SetMenuName", [](zopDRPL& g, FakeModel&) { g.SetMenuName(u"other"); }},
      {"SetMenuColl", [](zopDRPL& g, FakeModel&) { g.SetMenuColl(nullptr); }},
      {"SetStyleColl", [](zopDRPL& g, FakeModel&) { g.SetStyleColl(nullptr); }},
      {"SetFull", [](zopDRPL& g, FakeModel&) { g.SetFull(1); }},
      {"SetFullItemNo", [](zopDRPL& g, FakeModel&) { g.SetFullItemNo(-1); }},
      {"GetStringOfStyles2", [](zopDRPL& g, FakeModel& m) { g.GetStringOfStyles2(m.tree.get()); }},
  };
  // The script of an undisturbed generation, which every disturbed one must still return.
  FakeModel plain = small_model();
  const Text expected = generate(plain, 0);
  for (const auto& c : cases) {
    FakeModel model = small_model();
    zopDRPL generator = generator_for(model, 0);
    std::optional<AutomationError> refusal;
    bool called_back = false;
    // The callback fires on the first read of I1's style; std::exchange makes it call back only
    // once.
    model.menu(u"I1").compute(u"ItemStyleStringDyn", [&]() -> Variant {
      if (!std::exchange(called_back, true)) refusal = raised_by([&] { c.make(generator, model); });
      return Variant(u"mi");
    });
    // Despite the refused call, the generation returns the undisturbed script.
    EXPECT_EQ(generator.GetStringOfStyles2(model.tree.get()), expected) << c.call;
    ASSERT_TRUE(refusal) << c.call;
    EXPECT_EQ(refusal->description(), u"Can't perform requested operation: " + ascii_text(c.call) +
                                          u" cannot be called while a generation is in progress on this object");

    // Once the generation has ended the same call succeeds, so the in-progress guard has been
    // released.
    EXPECT_EQ(error_of([&] { c.make(generator, model); }), 0) << c.call;  // usable afterwards
  }
}

TEST(Overflow, ExactlyThe32767thChildFailsOnlyAfterItsSubtreeIsDone) {
  FakeModel model;
  model.root(u"gs", u"new Menu()");
  // 32767 items under M0, the largest number the child counter holds.
  for (int i = 1; i <= 32767; ++i) model.item(model.node(u"M0"), u"I" + ascii_text(std::to_string(i)), u"mi", u".newItem()");
  zopDRPL generator = generator_for(model, 2);
  const auto error = raised_by([&] { generator.GetStringOfStyles2(model.tree.get()); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number(), kOverflow);
  EXPECT_EQ(error->description(), u"Overflow: node \"M0\" has 32767 children; the child counter overflows after the last");
  // The last child got its style before the error, so its subtree was finished first.
  EXPECT_EQ(describe(model.menu(u"I32767").value(u"StyleID")), "1:i2");
  // One script line for each of the 32767 children, plus one more.
  EXPECT_EQ(split_lines(generator.MenuScript()).size(), 32768u);
}

// A root whose items bring `distinct` new item styles, one each. The texts
// differ in their first character, so the linear scans stay quick.
FakeModel model_with_distinct_item_styles(int distinct) {
  FakeModel model;
  model.root(u"gs", u"new Menu()");
  for (int i = 1; i <= distinct; ++i) {
    std::string digits = std::to_string(i);
    // The style text is i's digits reversed, which keeps every style distinct.
    const Text style = ascii_text(std::string(digits.rbegin(), digits.rend()));
    model.item(model.node(u"M0"), u"I" + ascii_text(digits), style, u".newItem()");
  }
  return model;
}

// Nine entries exist besides the items' own styles, so `distinct` + 9 gives the entry count: 32757
// distinct styles make 32766 entries.
TEST(Overflow, StyleCollectionsHandleUpTo32766Entries) {
  const struct {
    int distinct;
    std::int32_t error;
    const char16_t* description;
    std::size_t entries;
    const char* where;
  } cases[] = {
      {32766 - 9, 0, u"", 32766, "largest count assembled"},
      {32767 - 9, kOverflow, u"Overflow: there are 32767 item styles; at most 32766 can be declared", 32767,
       "assembly of 32,767 declarations"},
      {32768 - 9, kOverflow, u"Overflow: the style of \"I32759\" is new after 32767 styles of its kind", 32767,
       "find-or-add scanning 32,767 entries"},
  };
  for (const auto& c : cases) {
    FakeModel model = model_with_distinct_item_styles(c.distinct);
    zopDRPL generator = generator_for(model, 2);
    Text script;
    // `script` is assigned only when the run succeeds.
    const auto error = raised_by([&] { script = generator.GetStringOfStyles2(model.tree.get()); });
    EXPECT_EQ(error ? error->number() : 0, c.error) << c.where;
    EXPECT_EQ(error ? error->description() : Text(), c.description) << c.where;
    // The third case stops at 32767 entries without adding the new style.
    EXPECT_EQ(generator.ItemStyleStrings().size(), c.entries) << c.where;
    // On success the last declaration is number 32766.
    if (c.error == 0) EXPECT_NE(script.find(u"\r\nits32766=new ItemStyle(\"name=demo_itemstyle32766;"), Text::npos);
    const Text last_item = u"I" + ascii_text(std::to_string(c.distinct));
    // In the third case I32759 is the item refused, so it has no StyleID.
    EXPECT_EQ(model.menu(last_item).has(u"StyleID"), c.distinct < 32759) << c.where;  // none when nothing was appended
  }
}

}  // namespace
}  // namespace zop::testing
