// The registered class driven early-bound, as a compiled host calls it:
// through the _zopDRPL vtable, every argument by reference.
#include <windows.h>
#include <oaidl.h>

#include <stdexcept>
#include <string>

#include "server_client.hpp"
#include "test_files.hpp"
#include "test_harness.hpp"
#include "zopDrupal_h.h"

namespace zop::test {
namespace {

// Looks up the class by ProgID and asks CoCreateInstance for the _zopDRPL interface itself rather
// than IDispatch, so each call below goes through the vtable; a failure in either step throws with
// the HRESULT in hex.
ComPtr<_zopDRPL> create_early_bound() {
  CLSID clsid{};
  HRESULT hr = CLSIDFromProgID(L"zopDrupal.zopDRPL", &clsid);
  ComPtr<_zopDRPL> server;
  if (SUCCEEDED(hr)) hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, __uuidof(_zopDRPL), &server);
  if (FAILED(hr)) throw std::runtime_error("creating the class failed: " + hex(hr));
  return server;
}

// Copies the BSTR by its stored length, so embedded nulls survive and a null BSTR reads as empty,
// then frees it and nulls the caller's variable so it cannot be freed twice.
std::wstring take_text(BSTR& text) {
  std::wstring taken = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
  SysFreeString(text);
  text = nullptr;
  return taken;
}

// The host's calling order: the five setters, each argument a variable of
// the caller's that must be left as it was.
void configure(Checks& checks, _zopDRPL& server, HostModel& model, BYTE full) {
  BSTR name = SysAllocString(L"demo");
  // Kept to check afterwards that SetMenuName left the caller's BSTR pointer in place rather than
  // freeing or replacing it.
  const BSTR name_before = name;
  IDispatch* menus = model.menu_coll.Get();
  IDispatch* styles = model.style_coll.Get();
  short item_no = 0;
  CHECK_EQ(server.SetMenuName(&name), S_OK);
  CHECK_EQ(server.SetMenuColl(&menus), S_OK);
  CHECK_EQ(server.SetStyleColl(&styles), S_OK);
  CHECK_EQ(server.SetFull(&full), S_OK);
  CHECK_EQ(server.SetFullItemNo(&item_no), S_OK);
  CHECK(name == name_before && take_text(name) == L"demo");
  CHECK(menus == model.menu_coll.Get() && styles == model.style_coll.Get() && item_no == 0);
}

struct Generated {
  HRESULT hr;
  std::wstring text;
};

Generated generate(_zopDRPL& server, HostModel& model) {
  IDispatch* nodes = model.nodes.Get();
  // Starts null so that after a failed call take_text yields an empty string.
  BSTR script = nullptr;
  const HRESULT hr = server.GetStringOfStyles2(&nodes, &script);
  return {hr, take_text(script)};
}

void worked_examples_through_the_vtable(Checks& checks) {
  // A fresh model and server for each value of full, so nothing set in one run carries into the
  // next; each result must equal demo_script(full) exactly.
  for (BYTE full : {0, 1, 2}) {
    HostModel model = demo_model();
    ComPtr<_zopDRPL> server = create_early_bound();
    configure(checks, *server.Get(), model, full);
    const Generated generated = generate(*server.Get(), model);
    CHECK_EQ(generated.hr, S_OK);
    CHECK_EQ(generated.text, demo_script(full));
  }
}

struct ErrorInfo {
  std::wstring source;
  std::wstring description;
};

// The thread's error information, taken (and so cleared).
ErrorInfo take_error_info() {
  ComPtr<IErrorInfo> info;
  if (GetErrorInfo(0, &info) != S_OK || !info) return {L"<none>", L"<none>"};
  BSTR source = nullptr;
  BSTR description = nullptr;
  info->GetSource(&source);
  info->GetDescription(&description);
  return {take_text(source), take_text(description)};
}

// A failure is the method's HRESULT, and its text is the thread's error
// information: the generator's own errors and the host's, unchanged.
void errors_through_the_vtable(Checks& checks) {
  {
    HostModel model = demo_model();
    // A DynamicJS text the generator cannot use: the call must fail with automation error 5,
    // return no text, and report the class's ProgID as source with the standard description as a
    // prefix (rfind at 0 tests starts-with).
    model.menu(L"I1").SetText(L"DynamicJS", L".newItem(x)");
    ComPtr<_zopDRPL> server = create_early_bound();
    configure(checks, *server.Get(), model, 0);
    const Generated generated = generate(*server.Get(), model);
    CHECK_EQ(generated.hr, automation_error(5));
    CHECK_EQ(generated.text, L"");
    const ErrorInfo error = take_error_info();
    CHECK_EQ(error.source, L"zopDrupal.zopDRPL");
    CHECK(error.description.rfind(L"Invalid procedure call or argument", 0) == 0);
  }
  {
    // The host's own failure while reading DynamicJS, with its own source and description: the
    // same HRESULT and texts must come out of the server unchanged.
    HostModel model = demo_model(Lookup::kItemMethod);
    model.menu(L"I1").FailOnGet(L"DynamicJS", {static_cast<SCODE>(0x80040123), L"TestHost.Menu", L"the host broke",
                                                L"host.chm", 42});
    ComPtr<_zopDRPL> server = create_early_bound();
    configure(checks, *server.Get(), model, 0);
    CHECK_EQ(generate(*server.Get(), model).hr, static_cast<HRESULT>(0x80040123));
    const ErrorInfo error = take_error_info();
    CHECK_EQ(error.source, L"TestHost.Menu");
    CHECK_EQ(error.description, L"the host broke");
  }
}

void get_dyn_menu_into_an_empty_array(Checks& checks) {
  ComPtr<_zopDRPL> server = create_early_bound();
  // Null array in, so the method must allocate it; its bytes must equal the shipped runtime
  // library file, and the test then owns and destroys the array.
  SAFEARRAY* array = nullptr;
  VARIANT_BOOL delivered = VARIANT_FALSE;
  CHECK_EQ(server->GetDynMenu(&array, &delivered), S_OK);
  CHECK_EQ(delivered, VARIANT_TRUE);
  const std::string expected = read_file(arguments().runtime_library);
  // A non-empty expectation, so an empty read cannot pass by matching an empty array.
  CHECK(!expected.empty() && bytes_of(array) == expected);
  SafeArrayDestroy(array);
}

void version_numbers_through_the_vtable(Checks& checks) {
  ComPtr<_zopDRPL> server = create_early_bound();
  // Out-parameters start at values no successful call returns, so a method that returns S_OK
  // without writing fails the final check, which expects version 1.0.3.
  short major = -1, minor = -1, revision = -1;
  VARIANT_BOOL present = VARIANT_FALSE;
  CHECK_EQ(server->Major(&major), S_OK);
  CHECK_EQ(server->Minor(&minor), S_OK);
  CHECK_EQ(server->Revision(&revision), S_OK);
  CHECK_EQ(server->TestMe(&present), S_OK);
  CHECK(major == 1 && minor == 0 && revision == 3 && present == VARIANT_TRUE);
}

}  // namespace

std::vector<TestCase> vtable_tests() {
  return {
      {"worked examples through the vtable, arguments by reference", worked_examples_through_the_vtable},
      {"an error through the vtable: HRESULT and IErrorInfo", errors_through_the_vtable},
      {"GetDynMenu through the vtable into an empty array", get_dyn_menu_into_an_empty_array},
      {"version numbers and TestMe through the vtable", version_numbers_through_the_vtable},
  };
}

}  // namespace zop::test
