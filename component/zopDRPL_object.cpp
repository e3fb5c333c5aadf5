/*
 * Implements the COM object that exposes one zopDRPL generator through the dual interface
 * _zopDRPL. Create loads the type information from the type library embedded in this module, and
 * IDispatch calls are answered from it through DispGetIDsOfNames and DispInvoke. The one exception
 * is Invoke, which answers GetDynMenu itself when its argument is not a byte array by reference.
 * Each interface method checks its pointers, then runs its generator or module call inside
 * run_method and returns that HRESULT. The three version getters and ShowAbout share ReadVersion.
 */
#include "component/zopDRPL_object.hpp"

#include <new>

#include "component/about_dialog.hpp"
#include "component/automation_values.hpp"
#include "component/errors.hpp"
#include "component/module.hpp"

namespace zop::com {
namespace {

constexpr DISPID kGetDynMenuId = 0x60030005;  // as zopDrupal.idl gives it

// GetDynMenu never fails, so an argument that is not a byte array passed by
// reference gets the answer false instead of the dispatch layer's type
// mismatch.
bool is_get_dyn_menu_without_byte_array(DISPID id, const DISPPARAMS* params) {
  // Only a one-argument positional call is caught here; a call with another argument count or with
  // named arguments goes on to DispInvoke, which reports its own error. For example, a VT_EMPTY
  // argument or a byte array passed by value gets false here.
  return id == kGetDynMenuId && params && params->cArgs == 1 && params->cNamedArgs == 0 &&
         V_VT(&params->rgvarg[0]) != (VT_ARRAY | VT_UI1 | VT_BYREF);
}

HRESULT load_type_info(ComPtr<ITypeInfo>& info) {
  ComPtr<ITypeLib> library;
  // REGKIND_NONE loads the library from this module's own file without registering it; this runs
  // once per Create.
  const HRESULT hr = LoadTypeLibEx(module_path().c_str(), REGKIND_NONE, &library);
  if (FAILED(hr)) return hr;
  return library->GetTypeInfoOfGuid(IID__zopDRPL, &info);
}

}  // namespace

HRESULT ZopDrplObject::Create(REFIID riid, void** out) {
  ComPtr<ITypeInfo> type_info;
  const HRESULT hr = load_type_info(type_info);
  if (FAILED(hr)) return hr;
  // The object starts with one reference, because references_ begins at 1. A successful
  // QueryInterface adds a second, and the Release below drops the first, so the caller ends up
  // holding the only reference; a refused interface destroys the object at once.
  auto* object = new (std::nothrow) ZopDrplObject(std::move(type_info));
  if (!object) return E_OUTOFMEMORY;
  const HRESULT answer = object->QueryInterface(riid, out);
  object->Release();
  return answer;
}

ZopDrplObject::ZopDrplObject(ComPtr<ITypeInfo> type_info) : type_info_(std::move(type_info)) {
  object_created();
}

ZopDrplObject::~ZopDrplObject() { object_destroyed(); }

HRESULT ZopDrplObject::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  // IUnknown and IDispatch both answer with the _zopDRPL pointer, so every query for IUnknown
  // returns the same address, as COM identity requires.
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID__zopDRPL) {
    *out = static_cast<_zopDRPL*>(this);
  } else if (riid == IID_ISupportErrorInfo) {
    *out = static_cast<ISupportErrorInfo*>(this);
  } else {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG ZopDrplObject::AddRef() { return ++references_; }

ULONG ZopDrplObject::Release() {
  // The count left is kept in a local, because after delete this no member may be read.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT ZopDrplObject::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 1;
  return S_OK;
}

HRESULT ZopDrplObject::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  return type_info_.CopyTo(info);
}

HRESULT ZopDrplObject::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  return DispGetIDsOfNames(type_info_.Get(), names, count, ids);
}

HRESULT ZopDrplObject::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                              EXCEPINFO* exception, UINT* argument_error) {
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (is_get_dyn_menu_without_byte_array(id, params)) {
    if (result) {
      VariantInit(result);
      V_VT(result) = VT_BOOL;
      V_BOOL(result) = VARIANT_FALSE;
    }
    return S_OK;
  }
  return DispInvoke(static_cast<_zopDRPL*>(this), type_info_.Get(), id, flags, params, result, exception,
                    argument_error);
}

HRESULT ZopDrplObject::InterfaceSupportsErrorInfo(REFIID riid) {
  // Only _zopDRPL reports rich error information; every other interface gets S_FALSE.
  return riid == IID__zopDRPL ? S_OK : S_FALSE;
}

HRESULT ZopDrplObject::SetMenuName(BSTR* x) {
  if (!x) return E_POINTER;
  // The setters share one shape: a null pointer gives E_POINTER before the generator is touched,
  // and otherwise the dereferenced value goes to the generator inside run_method.
  return run_method([&] { generator_.SetMenuName(text_of_bstr(*x)); });
}

HRESULT ZopDrplObject::SetMenuColl(IDispatch** inColl) {
  if (!inColl) return E_POINTER;
  return run_method([&] { generator_.SetMenuColl(host_object_of(*inColl)); });
}

HRESULT ZopDrplObject::SetStyleColl(IDispatch** inColl) {
  if (!inColl) return E_POINTER;
  return run_method([&] { generator_.SetStyleColl(host_object_of(*inColl)); });
}

HRESULT ZopDrplObject::GetStringOfStyles2(IDispatch** ns, BSTR* result) {
  // After the pointer checks, the result is nulled before generation starts, so a failure leaves
  // the caller no stale BSTR.
  if (!ns || !result) return E_POINTER;
  *result = nullptr;
  // A host that releases this object from inside one of its own calls
  // cannot destroy it while the generation runs.
  const ComPtr<_zopDRPL> keep_alive(this);
  return run_method([&] {
    // A null *ns sends a null collection to the generator instead of a wrapper around nothing.
    DispatchNodeCollection nodes(*ns);
    *result = new_bstr(generator_.GetStringOfStyles2(*ns ? &nodes : nullptr));
  });
}

// Always succeeds: the result tells whether `snd` received the bytes.
HRESULT ZopDrplObject::GetDynMenu(SAFEARRAY** snd, VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  *result = deliver_runtime_library(snd) ? VARIANT_TRUE : VARIANT_FALSE;
  // Clears any error information left on the thread, so a caller that reads the error object after
  // a false answer finds none from this call.
  SetErrorInfo(0, nullptr);
  return S_OK;
}

HRESULT ZopDrplObject::TestMe(VARIANT_BOOL* result) {
  if (!result) return E_POINTER;
  *result = VARIANT_TRUE;
  return S_OK;
}

HRESULT ZopDrplObject::Minor(short* result) { return VersionNumber(result, &about::Version::minor); }
HRESULT ZopDrplObject::Major(short* result) { return VersionNumber(result, &about::Version::major); }
HRESULT ZopDrplObject::Revision(short* result) { return VersionNumber(result, &about::Version::revision); }

// The pointer to member picks the field: Minor passes &about::Version::minor and gets
// version.minor. The result is set to 0 first, so any failure answers 0 along with the failure's
// HRESULT.
HRESULT ZopDrplObject::VersionNumber(short* result, std::int16_t about::Version::*number) {
  if (!result) return E_POINTER;
  *result = 0;
  about::Version version{};
  const HRESULT hr = ReadVersion(version);
  if (SUCCEEDED(hr)) *result = version.*number;
  return hr;
}

HRESULT ZopDrplObject::ReadVersion(about::Version& version) {
  std::optional<about::Version> read;
  // An unreadable version comes back empty from module_version and becomes E_FAIL with a message
  // below.
  const HRESULT hr = run_method([&] { read = module_version(); });
  if (FAILED(hr)) return hr;
  if (!read) return report_error(E_FAIL, u"The version of zopDrupal.dll cannot be read");
  version = *read;
  return S_OK;
}

// Shows the About dialog modally to the caller's active window, on the
// caller's thread; returns an empty variant once it is closed.
HRESULT ZopDrplObject::ShowAbout(VARIANT* result) {
  if (!result) return E_POINTER;
  VariantInit(result);
  about::Version version{};
  // The version is read before the form is built, so a failure to read it is reported and no
  // window opens.
  const HRESULT read = ReadVersion(version);
  if (FAILED(read)) return read;
  HRESULT shown = S_OK;
  const HRESULT hr = run_method([&] {
    frmAbout form(version);
    form.BuildNo = generator_.BuildNo();
    // shown keeps the dialog's own result apart from run_method's. A failing ShowModal therefore
    // gets its own message, while other failures keep run_method's HRESULT.
    shown = form.ShowModal(GetActiveWindow());
  });
  if (FAILED(hr)) return hr;
  return FAILED(shown) ? report_error(shown, u"The About dialog cannot be shown") : S_OK;
}

HRESULT ZopDrplObject::SetBuildNo(BSTR* x) {
  if (!x) return E_POINTER;
  return run_method([&] { generator_.SetBuildNo(text_of_bstr(*x)); });
}

HRESULT ZopDrplObject::SetFull(unsigned char* x) {
  if (!x) return E_POINTER;
  return run_method([&] { generator_.SetFull(*x); });
}

HRESULT ZopDrplObject::SetFullItemNo(short* x) {
  if (!x) return E_POINTER;
  return run_method([&] { generator_.SetFullItemNo(*x); });
}

}  // namespace zop::com
