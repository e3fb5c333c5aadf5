/*
 * Implements the late-bound client that the tests use to drive a zopDRPL object. Server::Create
 * resolves the ProgID and creates the in-process object. Each CallWith helper wraps one value in a
 * by-reference VARIANT and passes it to Call. Call looks up the method's DISPID by name, invokes
 * it as a method with at most one argument, and leaves the HRESULT, the result VARIANT and the
 * EXCEPINFO in a CallResult, which frees them when destroyed. Configure and Generate replay the
 * host's order: the five setters, then GetStringOfStyles2 on the model's node object.
 */
#include "server_client.hpp"

#include <stdexcept>

#include "test_harness.hpp"

namespace zop::test {
namespace {

std::wstring text_of(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

}  // namespace

// Reads the bytes straight from pvData without locking the array. A non-vector or a non-zero lower
// bound gives a marker string instead, so a comparison with real content fails visibly. For bounds
// 0..2 the length is 2 - 0 + 1 = 3.
std::string bytes_of(SAFEARRAY* array) {
  if (!array || SafeArrayGetDim(array) != 1) return "<no vector>";
  LONG low = 0, high = -1;
  SafeArrayGetLBound(array, 1, &low);
  SafeArrayGetUBound(array, 1, &high);
  if (low != 0) return "<lower bound not 0>";
  return std::string(static_cast<const char*>(array->pvData), static_cast<std::size_t>(high - low + 1));
}

// Copies the VARIANT and the EXCEPINFO string pointers as they are, then empties the source's, so
// neither destructor frees them twice.
CallResult::CallResult(CallResult&& other) noexcept : hr(other.hr), value(other.value), error(other.error) {
  VariantInit(&other.value);
  other.error = EXCEPINFO{};
}

// Frees whatever Invoke left: VariantClear releases a BSTR or interface result, and the three
// EXCEPINFO strings are freed one by one.
CallResult::~CallResult() {
  VariantClear(&value);
  SysFreeString(error.bstrSource);
  SysFreeString(error.bstrDescription);
  SysFreeString(error.bstrHelpFile);
}

// A failed call has no BSTR result, so the exception description stands in; on success with a
// non-string result the description is empty.
std::wstring CallResult::text() const {
  if (V_VT(&value) == VT_BSTR) return text_of(V_BSTR(&value));
  return description();
}

std::wstring CallResult::source() const { return text_of(error.bstrSource); }
std::wstring CallResult::description() const { return text_of(error.bstrDescription); }

Server Server::Create() {
  CLSID clsid;
  HRESULT hr = CLSIDFromProgID(L"zopDrupal.zopDRPL", &clsid);
  if (FAILED(hr)) throw std::runtime_error("CLSIDFromProgID failed: " + hex(hr));
  ComPtr<IDispatch> object;
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &object);
  if (FAILED(hr)) throw std::runtime_error("CoCreateInstance failed: " + hex(hr));
  return Server(object);
}

// A failed name lookup returns before Invoke, with value still empty and error still zeroed. No
// named arguments are passed.
CallResult Server::Call(const wchar_t* method, VARIANT* argument) {
  CallResult result;
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(method)};
  result.hr = object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(result.hr)) return result;
  DISPPARAMS params{argument, nullptr, argument ? 1u : 0u, 0};
  result.hr = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result.value,
                              &result.error, nullptr);
  return result;
}

// The BSTR is owned here and freed after the call. Because it goes by reference, the callee may
// replace it, and whatever the slot then holds is what gets freed.
CallResult Server::CallWithText(const wchar_t* method, const std::wstring& text) {
  BSTR value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  VARIANT argument;
  V_VT(&argument) = VT_BSTR | VT_BYREF;
  V_BSTRREF(&argument) = &value;
  CallResult result = Call(method, &argument);
  SysFreeString(value);
  return result;
}

// The caller owns the reference in a by-reference slot, before and after.
CallResult Server::CallWithObject(const wchar_t* method, IDispatch* object) {
  // The AddRef and Release bracket the call, so the slot holds this function's own reference while
  // the call runs; a null object is passed as a null reference.
  if (object) object->AddRef();
  VARIANT argument;
  V_VT(&argument) = VT_DISPATCH | VT_BYREF;
  V_DISPATCHREF(&argument) = &object;
  CallResult result = Call(method, &argument);
  if (object) object->Release();
  return result;
}

// The byte lives on this function's stack, so the reference is valid only during Call.
CallResult Server::CallWithByte(const wchar_t* method, BYTE value) {
  VARIANT argument;
  V_VT(&argument) = VT_UI1 | VT_BYREF;
  V_UI1REF(&argument) = &value;
  return Call(method, &argument);
}

CallResult Server::CallWithShort(const wchar_t* method, short value) {
  VARIANT argument;
  V_VT(&argument) = VT_I2 | VT_BYREF;
  V_I2REF(&argument) = &value;
  return Call(method, &argument);
}

// The caller's array pointer itself goes by reference, so the server may fill or replace it, and
// the caller owns whatever is left there afterwards.
CallResult Server::GetDynMenu(SAFEARRAY** array) {
  VARIANT argument;
  V_VT(&argument) = VT_ARRAY | VT_UI1 | VT_BYREF;
  V_ARRAYREF(&argument) = array;
  return Call(L"GetDynMenu", &argument);
}

// The braced list evaluates all five calls left to right before the loop starts, so every setter
// runs even after an earlier one failed; only then is the first failure thrown.
void Server::Configure(HostModel& model, const std::wstring& menu_name, BYTE full, short full_item_no) {
  for (HRESULT hr : {CallWithText(L"SetMenuName", menu_name).hr, CallWithObject(L"SetMenuColl", model.menu_coll.Get()).hr,
                     CallWithObject(L"SetStyleColl", model.style_coll.Get()).hr, CallWithByte(L"SetFull", full).hr,
                     CallWithShort(L"SetFullItemNo", full_item_no).hr}) {
    if (FAILED(hr)) throw std::runtime_error("a setter failed: " + hex(hr));
  }
}

CallResult Server::Generate(HostModel& model) { return CallWithObject(L"GetStringOfStyles2", model.nodes.Get()); }

}  // namespace zop::test
