/*
 * Implements the IDispatch fakes the tests hand to the server: a list of named properties whose
 * positions give their dispatch ids, a keyed map of items for collection look-ups, and a log of
 * every property put. A test fills a fake through the Set, Add and Fail methods before the server
 * sees it. Invoke routes each call by dispatch id and look-up mode to LookUp, Get or Put. A
 * counter shared by all fakes lets a test see whether every fake has been destroyed, and
 * raise_error fills the EXCEPINFO for both scripted failures and look-up errors.
 */
#include "fake_dispatch.hpp"

#include <algorithm>
#include <cwctype>

namespace zop::test {
namespace {

// Rises in the constructor and falls in the destructor of every fake, whatever its look-up mode;
// live_objects reports it.
long live_fakes = 0;
// Answered for the name "Item" only in the two Item look-up modes; property ids count up from 1
// instead.
constexpr DISPID kItemId = 1000;

// Compares character by character after towlower. The lengths are checked first, so std::equal
// never reads past the end of `other`.
bool same_name(const std::wstring& a, const wchar_t* b) {
  std::wstring other(b);
  return a.size() == other.size() &&
         std::equal(a.begin(), a.end(), other.begin(), [](wchar_t x, wchar_t y) { return towlower(x) == towlower(y); });
}

// Takes the length explicitly, so empty text still yields a zero-length BSTR rather than null; the
// caller owns and must free the result.
BSTR bstr(const std::wstring& text) { return SysAllocStringLen(text.data(), static_cast<UINT>(text.size())); }

}  // namespace

// Zeroes the whole structure first, so fields this function does not set, such as wCode and
// pfnDeferredFillIn, are zero. The BSTRs pass to the caller to free, and an empty help file leaves
// bstrHelpFile null. DISP_E_EXCEPTION is returned even with no EXCEPINFO, so the caller still sees
// the failure.
HRESULT raise_error(EXCEPINFO* exception, const RaisedError& error) {
  if (exception) {
    *exception = EXCEPINFO{};
    exception->scode = error.scode;
    exception->bstrSource = bstr(error.source);
    exception->bstrDescription = bstr(error.description);
    exception->bstrHelpFile = error.help_file.empty() ? nullptr : bstr(error.help_file);
    exception->dwHelpContext = error.help_context;
  }
  return DISP_E_EXCEPTION;
}

// The constructor starts the count at 1 and the ComPtr adds a second reference; the Release brings
// it back to 1, held only by the returned pointer.
ComPtr<FakeDispatch> FakeDispatch::Create(Lookup lookup) {
  auto* created = new FakeDispatch(lookup);
  ComPtr<FakeDispatch> fake(created);  // adds a reference to the one it was created with
  created->Release();
  return fake;
}

long FakeDispatch::live_objects() { return live_fakes; }

FakeDispatch::FakeDispatch(Lookup lookup) : lookup_(lookup) { ++live_fakes; }

// VariantClear frees stored BSTRs and releases objects stored by SetObject; links are left alone
// because they hold no reference.
FakeDispatch::~FakeDispatch() {
  for (Property& p : properties_) VariantClear(&p.value);
  --live_fakes;
}

// Linear, case-insensitive search; an unknown name is appended with an empty variant, which also
// gives it the next dispatch id. The append can move the vector, so a Property& from an earlier
// call must not be kept across this one.
FakeDispatch::Property& FakeDispatch::property(const std::wstring& name) {
  for (Property& p : properties_) {
    if (same_name(p.name, name.c_str())) return p;
  }
  properties_.push_back(Property{name, {}});
  VariantInit(&properties_.back().value);
  return properties_.back();
}

// Clearing the link makes a later Get return this value instead of the linked object; VariantCopy
// clears the old value before copying.
void FakeDispatch::Set(const std::wstring& name, const VARIANT& value) {
  Property& p = property(name);
  p.link = nullptr;
  VariantCopy(&p.value, const_cast<VARIANT*>(&value));
}

void FakeDispatch::SetText(const std::wstring& name, const std::wstring& value) {
  VARIANT v;
  V_VT(&v) = VT_BSTR;
  V_BSTR(&v) = bstr(value);
  Set(name, v);
  // Set stored its own copy, so the temporary BSTR is freed here.
  VariantClear(&v);
}

void FakeDispatch::SetInt(const std::wstring& name, long value) {
  VARIANT v;
  V_VT(&v) = VT_I4;
  V_I4(&v) = value;
  Set(name, v);
}

void FakeDispatch::SetBool(const std::wstring& name, bool value) {
  VARIANT v;
  V_VT(&v) = VT_BOOL;
  V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
  Set(name, v);
}

// No VariantClear afterwards: v only borrows the caller's pointer, and clearing it would release a
// reference the caller still owns.
void FakeDispatch::SetObject(const std::wstring& name, IDispatch* value) {
  VARIANT v;
  V_VT(&v) = VT_DISPATCH;
  V_DISPATCH(&v) = value;
  Set(name, v);  // VariantCopy adds the reference
}

// The raw pointer is kept without AddRef, so nodes that point at each other keep none of them
// alive; the linked object must outlive every read of this property.
void FakeDispatch::SetLink(const std::wstring& name, IDispatch* value) {
  Property& p = property(name);
  VariantClear(&p.value);
  p.link = value;
}

// An existing key is replaced. The map compares keys case-sensitively, unlike property names.
void FakeDispatch::AddItem(const std::wstring& key, IDispatch* value) { items_[key] = value; }

// In Get this exception is checked before any plain HRESULT set by FailOnGetWith.
void FakeDispatch::FailOnGet(const std::wstring& name, const RaisedError& error) {
  Property& p = property(name);
  p.fails = true;
  p.error = error;
}

void FakeDispatch::FailOnGetWith(const std::wstring& name, HRESULT result) { property(name).plain_failure = result; }

// Returns a shared empty VARIANT for an unknown name instead of creating the property, so this
// stays const; a linked property also reads as empty here.
const VARIANT& FakeDispatch::Value(const std::wstring& name) const {
  static VARIANT empty{};
  for (const Property& p : properties_) {
    if (same_name(p.name, name.c_str())) return p.value;
  }
  return empty;
}

HRESULT FakeDispatch::QueryInterface(REFIID riid, void** out) {
  if (riid == IID_IUnknown || riid == IID_IDispatch) {
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG FakeDispatch::AddRef() { return ++references_; }

ULONG FakeDispatch::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

// Reporting no type information leaves GetIDsOfNames and Invoke as the only way in.
HRESULT FakeDispatch::GetTypeInfoCount(UINT* count) {
  *count = 0;
  return S_OK;
}

HRESULT FakeDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  *info = nullptr;
  return E_NOTIMPL;
}

// Only one name per call is accepted. In the Item modes "Item" wins over a property of that name;
// otherwise the id is position + 1, so the third property ever set answers 3.
HRESULT FakeDispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (count != 1) return E_INVALIDARG;
  if ((lookup_ == Lookup::kItemOnly || lookup_ == Lookup::kItemMethod) && same_name(L"Item", names[0])) {
    *ids = kItemId;
    return S_OK;
  }
  for (std::size_t i = 0; i < properties_.size(); ++i) {
    if (same_name(properties_[i].name, names[0])) {
      *ids = static_cast<DISPID>(i + 1);
      return S_OK;
    }
  }
  *ids = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

// Routing order matters: DISPID_VALUE looks up by key only in kDefaultMember and raises an error
// in kItemMethod; in the other modes it is 0, fails the range check and gives
// DISP_E_MEMBERNOTFOUND. Put is tested before get, so a call carrying both flags is handled as a
// put.
HRESULT FakeDispatch::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO* exception, UINT*) {
  if (id == DISPID_VALUE && lookup_ == Lookup::kDefaultMember) return LookUp(params, result, exception);
  if (id == kItemId && (lookup_ == Lookup::kItemOnly || lookup_ == Lookup::kItemMethod)) {
    return LookUp(params, result, exception);
  }
  if (id == DISPID_VALUE && lookup_ == Lookup::kItemMethod) {
    return raise_error(exception, {static_cast<SCODE>(0x800A138A), L"TestHost.Script", L"Function expected", L"", 0});
  }
  if (id < 1 || static_cast<std::size_t>(id) > properties_.size()) return DISP_E_MEMBERNOTFOUND;
  Property& p = properties_[id - 1];
  if (flags & DISPATCH_PROPERTYPUT) return Put(p, params);
  if (flags & DISPATCH_PROPERTYGET) return Get(p, result, exception);
  return DISP_E_MEMBERNOTFOUND;
}

// The hook runs before the arguments are checked. The single key is coerced to a BSTR, so an
// integer key 1 finds the item stored as "1". The returned object carries a new reference for the
// caller.
HRESULT FakeDispatch::LookUp(DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception) {
  if (on_read_) on_read_();
  if (params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
  VARIANT key;
  VariantInit(&key);
  if (FAILED(VariantChangeType(&key, &params->rgvarg[0], 0, VT_BSTR))) return DISP_E_TYPEMISMATCH;
  const auto found = items_.find(V_BSTR(&key));
  VariantClear(&key);
  if (found == items_.end()) {
    return raise_error(exception, {static_cast<SCODE>(0x800A0005), L"TestHost.Collection",
                                   L"Invalid procedure call or argument", L"", 0});
  }
  V_VT(result) = VT_DISPATCH;
  V_DISPATCH(result) = found->second.Get();
  found->second->AddRef();
  return S_OK;
}

// Checks run in order: hook, scripted exception, plain failure, then a null result, which succeeds
// without copying. A link is handed out with a new reference; a value is copied.
HRESULT FakeDispatch::Get(Property& p, VARIANT* result, EXCEPINFO* exception) {
  if (on_read_) on_read_();
  if (p.fails) return raise_error(exception, p.error);
  if (FAILED(p.plain_failure)) return p.plain_failure;
  if (!result) return S_OK;
  if (p.link) {
    V_VT(result) = VT_DISPATCH;
    V_DISPATCH(result) = p.link;
    p.link->AddRef();
    return S_OK;
  }
  return VariantCopy(result, &p.value);
}

// A property put must carry exactly one argument, named DISPID_PROPERTYPUT. The log records the
// value's original type and its conversion to a long, or 0 when that fails: text "12" logs 12,
// text "abc" logs 0.
HRESULT FakeDispatch::Put(Property& p, DISPPARAMS* params) {
  if (params->cArgs != 1 || params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
    return DISP_E_BADPARAMCOUNT;
  }
  const VARIANT& value = params->rgvarg[0];
  VARIANT number;
  VariantInit(&number);
  VariantChangeType(&number, const_cast<VARIANT*>(&value), 0, VT_I4);
  writes_.push_back(Write{p.name, V_VT(&value), V_VT(&number) == VT_I4 ? V_I4(&number) : 0});
  VariantClear(&number);
  return VariantCopy(&p.value, const_cast<VARIANT*>(&value));
}

}  // namespace zop::test
