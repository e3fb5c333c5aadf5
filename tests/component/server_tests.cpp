// The registered server driven late-bound, with fakes as the host objects.
#include <windows.h>
#include <psapi.h>

#include <limits>
#include <string>
#include <vector>

#include "module_ids.hpp"
#include "server_client.hpp"
#include "test_files.hpp"
#include "test_harness.hpp"

namespace zop::test {
namespace {

// The demo menu generated in each output mode, through collections that
// answer by default member, through ones that only have "Item" and through
// script objects with an Item method.
void worked_examples_are_byte_exact(Checks& checks) {
  // Each of the nine look-up and mode combinations gets a fresh model and a fresh object, so no
  // generator state carries over; the expected script is demo_script for the same mode.
  for (Lookup lookup : {Lookup::kDefaultMember, Lookup::kItemOnly, Lookup::kItemMethod}) {
    for (BYTE full : {0, 1, 2}) {
      HostModel model = demo_model(lookup);
      Server server = Server::Create();
      server.Configure(model, L"demo", full);
      CallResult result = server.Generate(model);
      CHECK_EQ(result.hr, S_OK);
      CHECK_EQ(V_VT(&result.value), VT_BSTR);
      CHECK_EQ(result.text(), demo_script(full));
    }
  }
}

// Keeps only the fake's recorded StyleID writes, in the order they were made, each with its
// variant type and value.
std::vector<FakeDispatch::Write> style_id_writes(FakeDispatch& object) {
  std::vector<FakeDispatch::Write> writes;
  for (const auto& write : object.writes()) {
    if (write.name == L"StyleID") writes.push_back(write);
  }
  return writes;
}

// StyleID is a 16-bit integer where an existing entry matched and a 32-bit
// integer where a new one was appended; groups and headers included.
void style_ids_carry_their_variant_type(Checks& checks) {
  HostModel model = styled_model();
  // Adds a new menu M0 to the styled model, with its own group style string.
  model.AddNode(L"M0", L"", L"bgcolor=#FFFFFF", LR"(new Menu("style=m_main_group_style"))");
  // Host values of other variant types: a byte 1 shows the header, null hides the footer.
  VARIANT byte_one;
  V_VT(&byte_one) = VT_UI1;
  V_UI1(&byte_one) = 1;
  VARIANT null;
  V_VT(&null) = VT_NULL;
  model.menu(L"M0").Set(L"HeaderShow", byte_one);
  model.menu(L"M0").Set(L"FooterShow", null);
  // Gives the shown header a style string, so it gets a StyleID write; the footer, hidden by the
  // null, gets none.
  model.part(L"M0", L"HeaderItem").SetText(L"ItemStyleStringDyn", L"color0=#666666");
  // I1 and I2 share one style string. The first appends a new entry and is written as VT_I4 10;
  // the second then matches that entry and is written as VT_I2 10.
  model.AddNode(L"I1", L"M0", L"color0=#FF0000", LR"(.newItem("style=m_itemstyle10;text0=A"))");
  model.AddNode(L"I2", L"M0", L"color0=#FF0000", LR"(.newItem("style=m_itemstyle10;text0=B"))");
  // G1 hangs below I2 and I3 below G1, so the script must name those nodes, not the menu, as
  // parents.
  model.AddNode(L"G1", L"I2", L"bgcolor=#000000", LR"(.newGroup("style=m_groupstyle4"))");
  model.AddNode(L"I3", L"G1", L"color0=#000000", LR"(.newItem("style=m_main_item_style;text0=C"))");
  Server server = Server::Create();
  server.Configure(model, L"m", 2);
  CallResult result = server.Generate(model);
  CHECK_EQ(result.hr, S_OK);

  struct Expected {
    FakeDispatch* object;
    VARTYPE type;
    long value;
  };
  // For each object: the expected variant type and value of its single StyleID write. Matched
  // entries are VT_I2 (header 4, M0 1, I2 10, I3 1); appended ones are VT_I4 (I1 10, G1 4).
  for (const Expected& e : {Expected{&model.part(L"M0", L"HeaderItem"), VT_I2, 4}, Expected{&model.menu(L"M0"), VT_I2, 1},
                            Expected{&model.menu(L"I1"), VT_I4, 10}, Expected{&model.menu(L"I2"), VT_I2, 10},
                            Expected{&model.menu(L"G1"), VT_I4, 4}, Expected{&model.menu(L"I3"), VT_I2, 1}}) {
    const auto writes = style_id_writes(*e.object);
    CHECK_EQ(writes.size(), 1u);
    // Skips the type and value checks when the count is off, so writes[0] is never read past the
    // end.
    if (writes.size() != 1) continue;
    CHECK_EQ(writes[0].type, e.type);
    CHECK_EQ(writes[0].value, e.value);
  }
  // The footer that the VT_NULL hid must get no StyleID write.
  CHECK_EQ(style_id_writes(model.part(L"M0", L"FooterItem")).size(), 0u);
  const std::wstring text = result.text();
  // Each line starts with the node's name and its parent: G1 under I2, I3 under G1, and I1
  // directly under the menu name m.
  CHECK(text.find(L"\r\nG1=I2.newGroup(") != std::wstring::npos);
  CHECK(text.find(L"\r\nI3=G1.newItem(") != std::wstring::npos);
  CHECK(text.find(L"\r\nI1=m.newItem(") != std::wstring::npos);
}

// Errors raised by the generator and by this server reach the caller as
// automation errors, with the server as their source.
void generator_errors_reach_the_caller(Checks& checks) {
  // Each case alters a demo model. number is the automation error expected in scode, and
  // description is the expected start of the description.
  struct Case {
    const char* what;
    void (*spoil)(HostModel&);
    int number;
    const wchar_t* description;
  };
  const Case cases[] = {
      {"a host object lacks a property",
       [](HostModel& m) {
         // Replaces I1's menu object with an empty fake, listed under the same key, so reading any
         // of its properties fails with 438.
         m.menus[L"I1"] = FakeDispatch::Create();
         m.menu_coll->AddItem(L"I1", m.menus[L"I1"].Get());
       },
       438, L"Object doesn't support this property or method"},
      {"representative DynamicJS without ';'", [](HostModel& m) { m.menu(L"I1").SetText(L"DynamicJS", L".newItem(x)"); },
       5, L"Invalid procedure call or argument"},
      {"representative DynamicJS head without '='",
       [](HostModel& m) { m.menu(L"I1").SetText(L"DynamicJS", L".newItem(x;y)"); }, 9, L"Subscript out of range"},
      {"more children than a 16-bit counter holds", [](HostModel& m) { m.node(L"M0").SetInt(L"Children", 40000); }, 6,
       L"Overflow"},
      {"Children is not a number", [](HostModel& m) { m.node(L"M0").SetText(L"Children", L"many"); }, 13,
       L"Type mismatch"},
      {"a tree link that is not an object", [](HostModel& m) { m.node(L"M0").SetInt(L"Child", 1); }, 424,
       L"Object required"},
      {"Children is NaN",
       [](HostModel& m) {
         // A NaN count cannot be converted to a 16-bit counter, so the expected result is an
         // Overflow whose description names the node.
         VARIANT not_a_number;
         V_VT(&not_a_number) = VT_R8;
         V_R8(&not_a_number) = std::numeric_limits<double>::quiet_NaN();
         m.node(L"M0").Set(L"Children", not_a_number);
       },
       6, L"Overflow: node \"M0\" has a non-finite number (NaN) of children; at most 32767 can be walked"},
      {"a node that is its own child",
       [](HostModel& m) {
         // I1 becomes its own only child, so the walk meets I1 again below itself and must stop
         // with error 5 rather than loop.
         m.node(L"I1").SetLink(L"Child", &m.node(L"I1"));
         m.node(L"I1").SetInt(L"Children", 1);
       },
       5, L"Invalid procedure call or argument: node \"I1\" comes back below itself: the tree has a cycle"},
      {"a child list that reaches the root",
       [](HostModel& m) {
         m.node(L"I1").SetLink(L"Child", &m.node(L"M0"));
         m.node(L"I1").SetInt(L"Children", 1);
       },
       5, L"Invalid procedure call or argument: node \"M0\" comes back below itself: the tree has a cycle"},
  };
  // Each case gets a fresh model and object. The description is matched by prefix (rfind at 0), so
  // text after the standard message is allowed.
  for (const Case& c : cases) {
    HostModel model = demo_model();
    c.spoil(model);
    Server server = Server::Create();
    server.Configure(model, L"demo", 0);
    CallResult result = server.Generate(model);
    checks.expect(result.hr == DISP_E_EXCEPTION && result.error.scode == automation_error(c.number) &&
                      result.description().rfind(c.description, 0) == 0 && result.source() == L"zopDrupal.zopDRPL",
                  std::string(c.what) + ": got " + hex(result.hr) + " " + hex(result.error.scode) + " \"" +
                      narrow(result.source()) + "\" \"" + narrow(result.description()) + "\"",
                  __LINE__);
    // The object works on after the failure.
    HostModel sound = demo_model();
    // Reconfigures the same object with an unspoiled model; the failure must leave nothing behind
    // that breaks the next generation.
    server.Configure(sound, L"demo", 0);
    CHECK_EQ(server.Generate(sound).text(), demo_script(0));
  }
}

// A host that calls the object back from inside a generation, from its
// collections' look-ups (the style collection's while seeding and before the
// template tail too) and from a menu object's getter. What would change the
// state the walk uses, or start a second walk, fails with error 17; the rest
// answers. The generation ends as it would have, and the object works on.
void calls_back_during_a_generation(Checks& checks) {
  // object selects which fake in the model calls back while it is being read.
  struct Place {
    const char* where;
    FakeDispatch& (*object)(HostModel&);
  };
  const Place places[] = {
      {"MenuColl.Item", [](HostModel& m) -> FakeDispatch& { return *m.menu_coll.Get(); }},
      {"StyleColl.Item", [](HostModel& m) -> FakeDispatch& { return *m.style_coll.Get(); }},
      {"a getter of I1", [](HostModel& m) -> FakeDispatch& { return m.menu(L"I1"); }},
  };
  // refused says whether the nested call must fail with error 17, or answer S_OK.
  struct Callback {
    const char* call;
    CallResult (*make)(Server&, HostModel&);
    bool refused;
  };
  // Every setter and a nested generation would change the walk's state or start a second walk, so
  // they are refused; TestMe and Major only answer and must succeed.
  const Callback callbacks[] = {
      {"SetMenuColl(Nothing)", [](Server& s, HostModel&) { return s.CallWithObject(L"SetMenuColl", nullptr); }, true},
      {"SetStyleColl(Nothing)", [](Server& s, HostModel&) { return s.CallWithObject(L"SetStyleColl", nullptr); }, true},
      {"SetMenuName", [](Server& s, HostModel&) { return s.CallWithText(L"SetMenuName", L"other"); }, true},
      {"SetFull", [](Server& s, HostModel&) { return s.CallWithByte(L"SetFull", 1); }, true},
      {"SetFullItemNo", [](Server& s, HostModel&) { return s.CallWithShort(L"SetFullItemNo", -1); }, true},
      {"GetStringOfStyles2", [](Server& s, HostModel& m) { return s.Generate(m); }, true},
      {"TestMe", [](Server& s, HostModel&) { return s.Call(L"TestMe"); }, false},
      {"Major", [](Server& s, HostModel&) { return s.Call(L"Major"); }, false},
  };
  for (const Place& place : places) {
    for (const Callback& callback : callbacks) {
      const std::string what = std::string(callback.call) + " from " + place.where;
      HostModel model = demo_model();
      Server server = Server::Create();
      server.Configure(model, L"demo", 0);
      int answers = 0, wrong_answers = 0;
      // The callback runs on each read of the chosen object, so one generation may call back many
      // times; each answer is judged on its own.
      place.object(model).CallBackOnRead([&] {
        const CallResult inner = callback.make(server, model);
        ++answers;
        const bool refused = inner.hr == DISP_E_EXCEPTION && inner.error.scode == automation_error(17) &&
                             inner.description().find(L"a generation is in progress") != std::wstring::npos;
        // An answer is wrong when refusal does not match what is expected, or when an allowed call
        // still fails.
        if (refused != callback.refused || (!refused && inner.hr != S_OK)) ++wrong_answers;
      });
      const CallResult outer = server.Generate(model);
      // The refused setters must not have changed anything, so the outer result is still exactly
      // demo_script(0).
      checks.expect(outer.hr == S_OK && outer.text() == demo_script(0), what + ": the generation changed", __LINE__);
      checks.expect(answers > 0 && wrong_answers == 0,
                    what + ": " + std::to_string(wrong_answers) + " of " + std::to_string(answers) + " answers wrong",
                    __LINE__);
      // Removes the callback so the last generation runs undisturbed and shows the object still
      // works.
      place.object(model).CallBackOnRead(nullptr);
      checks.expect(server.Generate(model).text() == demo_script(0), what + ": the object no longer works", __LINE__);
    }
  }
}

// A generation without the host's collections fails as "Object variable not
// set" instead of crashing.
void generation_without_collections_fails(Checks& checks) {
  // One model serves both blocks; each block has its own object.
  HostModel model = demo_model();
  {
    Server server = Server::Create();
    // No Configure at all, so the collections were never set.
    CallResult result = server.Generate(model);
    CHECK_EQ(result.error.scode, automation_error(91));
  }
  {
    Server server = Server::Create();
    server.Configure(model, L"demo", 0);
    // The collections are set, but the node argument is Nothing.
    CallResult result = server.CallWithObject(L"GetStringOfStyles2", nullptr);
    CHECK_EQ(result.error.scode, automation_error(91));
  }
}

// The host's own failures pass through unchanged: an exception with all its
// fields, a missing key in the host's collection, a plain failing HRESULT.
void host_failures_pass_through(Checks& checks) {
  {
    HostModel model = demo_model();
    // All five EXCEPINFO fields are filled, so each one can be checked after passing through the
    // server.
    model.menu(L"I1").FailOnGet(L"DynamicJS", {static_cast<SCODE>(0x80040123), L"TestHost.Menu", L"the host broke",
                                                L"host.chm", 42});
    Server server = Server::Create();
    server.Configure(model, L"demo", 0);
    CallResult result = server.Generate(model);
    CHECK_EQ(result.hr, DISP_E_EXCEPTION);
    CHECK_EQ(result.error.scode, static_cast<SCODE>(0x80040123));
    CHECK_EQ(result.source(), L"TestHost.Menu");
    CHECK_EQ(result.description(), L"the host broke");
    CHECK_EQ(std::wstring(result.error.bstrHelpFile ? result.error.bstrHelpFile : L""), L"host.chm");
    CHECK_EQ(result.error.dwHelpContext, 42ul);
  }
  for (Lookup lookup : {Lookup::kDefaultMember, Lookup::kItemOnly, Lookup::kItemMethod}) {
    HostModel model = demo_model();
    // For each look-up style, an empty collection replaces the menu collection before Configure.
    // The collection's own error 5 must arrive with its source, TestHost.Collection, unchanged.
    model.menu_coll = FakeDispatch::Create(lookup);  // has no "M0"
    Server server = Server::Create();
    server.Configure(model, L"demo", 0);
    CallResult result = server.Generate(model);
    CHECK_EQ(result.error.scode, automation_error(5));
    CHECK_EQ(result.source(), L"TestHost.Collection");
  }
  {
    HostModel model = demo_model();
    // A plain failing HRESULT, not an exception, must arrive unchanged as the scode.
    model.menu(L"I1").FailOnGetWith(L"ItemStyleStringDyn", E_ACCESSDENIED);
    Server server = Server::Create();
    server.Configure(model, L"demo", 0);
    CallResult result = server.Generate(model);
    CHECK_EQ(result.error.scode, E_ACCESSDENIED);
  }
}

// A collection with neither a default member nor "Item" does not support
// the look-up.
void collection_without_lookup_is_error_438(Checks& checks) {
  HostModel model = demo_model();
  // A collection with no way to look anything up.
  model.menu_coll = FakeDispatch::Create(Lookup::kNone);
  Server server = Server::Create();
  server.Configure(model, L"demo", 0);
  CallResult result = server.Generate(model);
  CHECK_EQ(result.error.scode, automation_error(438));
}

// Builds a zero-based byte vector holding the given bytes; the caller destroys it.
SAFEARRAY* byte_array(const std::string& bytes) {
  SAFEARRAYBOUND bound{static_cast<ULONG>(bytes.size()), 0};
  SAFEARRAY* array = SafeArrayCreate(VT_UI1, 1, &bound);
  std::copy(bytes.begin(), bytes.end(), static_cast<char*>(array->pvData));
  return array;
}

// The runtime library arrives byte for byte in an empty or a filled dynamic
// array; a fixed-size or locked array is left alone, and the call succeeds.
void get_dyn_menu_delivers_the_runtime_library(Checks& checks) {
  // The expected bytes are the runtime library file itself, which must be non-empty and start with
  // '/'.
  const std::string expected = read_file(arguments().runtime_library);
  CHECK(!expected.empty());
  CHECK_EQ(expected.front(), '/');
  Server server = Server::Create();

  // Starts from a null pointer: the first call must create the array, and the second must refill
  // the one it left.
  SAFEARRAY* array = nullptr;
  for (int call = 1; call <= 2; ++call) {  // an empty array, then the filled one again
    CallResult result = server.GetDynMenu(&array);
    CHECK_EQ(result.hr, S_OK);
    // VARIANT_TRUE reports that the library was delivered.
    CHECK(V_VT(&result.value) == VT_BOOL && V_BOOL(&result.value) == VARIANT_TRUE);
    CHECK(bytes_of(array) == expected);
  }
  SafeArrayDestroy(array);

  struct Case {
    const char* what;
    USHORT feature;
    bool locked;
  };
  // Neither a fixed-size nor a locked array may be replaced or resized. The call still returns
  // S_OK, with VARIANT_FALSE, and the pointer and its three bytes stay as they were.
  for (const Case& c : {Case{"fixed size", FADF_FIXEDSIZE, false}, Case{"locked", 0, true}}) {
    SAFEARRAY* held = byte_array("abc");
    held->fFeatures |= c.feature;
    if (c.locked) SafeArrayLock(held);
    SAFEARRAY* before = held;
    CallResult result = server.GetDynMenu(&held);
    checks.expect(result.hr == S_OK && V_VT(&result.value) == VT_BOOL && V_BOOL(&result.value) == VARIANT_FALSE &&
                      held == before && bytes_of(held) == "abc",
                  std::string(c.what) + ": " + hex(result.hr), __LINE__);
    // Undoes the lock and the flag first, so the array is ordinary again before SafeArrayDestroy,
    // which fails on a locked array.
    if (c.locked) SafeArrayUnlock(held);
    held->fFeatures &= ~c.feature;
    SafeArrayDestroy(held);
  }

  // not a byte array: an array of 32-bit integers, and a plain number
  SAFEARRAYBOUND bound{3, 0};
  // A by-reference array of the wrong element type goes through Call directly, since the
  // GetDynMenu helper passes only byte arrays.
  SAFEARRAY* longs = SafeArrayCreate(VT_I4, 1, &bound);
  SAFEARRAY* longs_before = longs;
  VARIANT array_argument;
  V_VT(&array_argument) = VT_ARRAY | VT_I4 | VT_BYREF;
  V_ARRAYREF(&array_argument) = &longs;
  VARIANT number_argument;
  V_VT(&number_argument) = VT_I4;
  V_I4(&number_argument) = 5;
  // Both wrong arguments must give S_OK with VARIANT_FALSE, not an error.
  for (VARIANT* argument : {&array_argument, &number_argument}) {
    CallResult result = server.Call(L"GetDynMenu", argument);
    CHECK_EQ(result.hr, S_OK);
    CHECK(V_VT(&result.value) == VT_BOOL && V_BOOL(&result.value) == VARIANT_FALSE);
  }
  // The server must not have replaced the 32-bit integer array.
  CHECK(longs == longs_before);
  SafeArrayDestroy(longs);
}

// Version numbers, the presence probe and the setters that cannot fail.
void small_methods_answer(Checks& checks) {
  Server server = Server::Create();
  CallResult probe = server.Call(L"TestMe");
  // The presence probe returns VARIANT_TRUE.
  CHECK(probe.hr == S_OK && V_VT(&probe.value) == VT_BOOL && V_BOOL(&probe.value) == VARIANT_TRUE);
  struct Case {
    const wchar_t* method;
    short expected;
  };
  // The version is 1.0.3, each part returned as VT_I2.
  for (const Case& c : {Case{L"Major", 1}, Case{L"Minor", 0}, Case{L"Revision", 3}}) {
    CallResult result = server.Call(c.method);
    checks.expect(result.hr == S_OK && V_VT(&result.value) == VT_I2 && V_I2(&result.value) == c.expected,
                  narrow(c.method) + " " + hex(result.hr), __LINE__);
  }
  // SetBuildNo accepts empty text as well as digits. SetFull 255 and SetFullItemNo -1 lie outside
  // the values the other tests pass, yet still succeed.
  CHECK_EQ(server.CallWithText(L"SetBuildNo", L"").hr, S_OK);
  CHECK_EQ(server.CallWithText(L"SetBuildNo", L"1234").hr, S_OK);
  CHECK_EQ(server.CallWithByte(L"SetFull", 255).hr, S_OK);
  CHECK_EQ(server.CallWithShort(L"SetFullItemNo", -1).hr, S_OK);

  // The object must report rich error information for its own interface, whose ID comes from the
  // type library.
  ComPtr<ISupportErrorInfo> support;
  CHECK_EQ(server.dispatch()->QueryInterface(IID_ISupportErrorInfo, &support), S_OK);
  if (support) CHECK_EQ(support->InterfaceSupportsErrorInfo(module_ids(arguments().dll).interface_id), S_OK);
}

// Each object holds its own generator state.
void objects_are_independent(Checks& checks) {
  HostModel first_model = demo_model();
  HostModel second_model = demo_model();
  Server first = Server::Create();
  Server second = Server::Create();
  // Both objects are configured before either generates, so shared state would make one output
  // follow the other's settings.
  first.Configure(first_model, L"demo", 2);
  second.Configure(second_model, L"other", 1);
  CallResult from_first = first.Generate(first_model);
  CallResult from_second = second.Generate(second_model);
  CHECK_EQ(from_first.text(), demo_script(2));
  CHECK(from_second.text().find(L"drupalgroup=other=new Menu(") != std::wstring::npos);
  // Generating from the first object again gives the same text, after the second object has run.
  CHECK_EQ(first.Generate(first_model).text(), from_first.text());
}

// Calls the DLL's DllCanUnloadNow export directly, and gives E_FAIL when the export is not found.
HRESULT dll_can_unload_now() {
  HMODULE module = GetModuleHandleW(L"zopDrupal.dll");
  auto entry = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
      reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
  return entry ? entry() : E_FAIL;
}

// The module stays loaded while an object lives or a lock is held; the
// object releases the host's collections with itself.
void releasing_every_object_allows_unloading(Checks& checks) {
  // Counts the live fakes first, so the test compares against whatever earlier tests left alive.
  const long fakes_before = FakeDispatch::live_objects();
  {
    HostModel model = demo_model();
    Server server = Server::Create();
    server.Configure(model, L"demo", 0);
    CHECK_EQ(server.Generate(model).hr, S_OK);
    // While the object is alive, unloading must be refused.
    CHECK_EQ(dll_can_unload_now(), S_FALSE);
  }
  // Leaving the scope releases the server and the model; the count of fakes returning to its start
  // shows the object let go of the host's collections.
  CHECK_EQ(FakeDispatch::live_objects(), fakes_before);
  CHECK_EQ(dll_can_unload_now(), S_OK);

  // A class factory lock alone must also keep the module loaded until it is released.
  ComPtr<IClassFactory> factory;
  CHECK_EQ(CoGetClassObject(module_ids(arguments().dll).class_id, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                            &factory),
           S_OK);
  if (!factory) return;
  factory->LockServer(TRUE);
  CHECK_EQ(dll_can_unload_now(), S_FALSE);
  factory->LockServer(FALSE);
  CHECK_EQ(dll_can_unload_now(), S_OK);
}

struct Usage {
  // next_handle is the value of a fresh handle, and committed_bytes is the process's pagefile
  // usage.
  std::uintptr_t next_handle = 0;
  SIZE_T committed_bytes = 0;
};

// Handle tables hand out the lowest free slot, so the value of a fresh
// handle rises when handles leak. (Wine counts no handles per process.)
Usage process_usage() {
  Usage usage;
  // A throwaway event whose handle value shows where the next free slot is.
  HANDLE probe = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  usage.next_handle = reinterpret_cast<std::uintptr_t>(probe);
  CloseHandle(probe);
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  usage.committed_bytes = counters.PagefileUsage;
  return usage;
}

// One full cycle: create, configure, generate, fetch the runtime library and free the array. The
// object and the model die at return.
void generate_once(BYTE full) {
  HostModel model = demo_model();
  Server server = Server::Create();
  server.Configure(model, L"demo", full);
  server.Generate(model);
  SAFEARRAY* array = nullptr;
  server.GetDynMenu(&array);
  SafeArrayDestroy(array);
}

// A thousand create/generate/release cycles leave handles and memory where
// they were, within a generous margin for the heap's own bookkeeping.
void thousand_cycles_do_not_grow(Checks& checks) {
  // Fifty warm-up cycles, so one-time allocations are made before the first measurement.
  for (int i = 0; i < 50; ++i) generate_once(static_cast<BYTE>(i % 3));
  const Usage before = process_usage();
  for (int i = 0; i < 1000; ++i) generate_once(static_cast<BYTE>(i % 3));
  const Usage after = process_usage();
  std::printf("    next handle %#lx -> %#lx, committed bytes %lu -> %lu\n",
              static_cast<unsigned long>(before.next_handle), static_cast<unsigned long>(after.next_handle),
              static_cast<unsigned long>(before.committed_bytes), static_cast<unsigned long>(after.committed_bytes));
  // Tolerates a rise of 16 handle slots in the next handle value.
  CHECK(after.next_handle <= before.next_handle + 16 * 4);  // handle values step by 4
  // Allows committed memory to grow by at most 2 MiB.
  CHECK(after.committed_bytes <= before.committed_bytes + 2 * 1024 * 1024);
  // Expects no fake alive at all, so this relies on every earlier test having released its fakes.
  CHECK_EQ(FakeDispatch::live_objects(), 0l);
}

}  // namespace

// The tests that drive the object created by ProgID, each given as a name and its function.
std::vector<TestCase> server_tests() {
  return {
      {"worked examples are byte-exact through IDispatch", worked_examples_are_byte_exact},
      {"StyleID is written as VT_I2 when matched and VT_I4 when appended", style_ids_carry_their_variant_type},
      {"generator errors reach the caller with HRESULT and description", generator_errors_reach_the_caller},
      {"generation without collections fails with error 91", generation_without_collections_fails},
      {"calls back into a running generation are refused or answered", calls_back_during_a_generation},
      {"host failures pass through unchanged", host_failures_pass_through},
      {"a collection without default member or Item gives error 438", collection_without_lookup_is_error_438},
      {"GetDynMenu delivers the runtime library", get_dyn_menu_delivers_the_runtime_library},
      {"TestMe, version numbers and setters answer", small_methods_answer},
      {"two objects are independent", objects_are_independent},
      {"releasing every object allows unloading", releasing_every_object_allows_unloading},
      {"a thousand create/generate/release cycles do not grow", thousand_cycles_do_not_grow},
  };
}

}  // namespace zop::test
