/*
 * Declares ZopDrplObject, the COM object that implements IUnknown, IDispatch through _zopDRPL, and
 * ISupportErrorInfo around one zopDRPL generator. Its constructor and destructor are private, so
 * objects come only from Create and end only through Release.
 */
#pragma once
// The automation object zopDRPL: the dual interface _zopDRPL around one
// script generator of the portable core.
#include <windows.h>
#include <oaidl.h>

#include <atomic>

#include "component/dispatch_host.hpp"
#include "component/guids.hpp"
#include "component/module_resources.hpp"
#include "generator/zopDRPL.hpp"

namespace zop::com {

class ZopDrplObject final : public _zopDRPL, public ISupportErrorInfo {
 public:
  // A new object, answering `riid`; its IDispatch is served from the type
  // library embedded in this module.
  static HRESULT Create(REFIID riid, void** out);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argument_error) override;

  // ISupportErrorInfo
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;

  // _zopDRPL
  HRESULT STDMETHODCALLTYPE SetMenuName(BSTR* x) override;
  HRESULT STDMETHODCALLTYPE SetMenuColl(IDispatch** inColl) override;
  HRESULT STDMETHODCALLTYPE SetStyleColl(IDispatch** inColl) override;
  HRESULT STDMETHODCALLTYPE GetStringOfStyles2(IDispatch** ns, BSTR* result) override;
  HRESULT STDMETHODCALLTYPE GetDynMenu(SAFEARRAY** snd, VARIANT_BOOL* result) override;
  HRESULT STDMETHODCALLTYPE TestMe(VARIANT_BOOL* result) override;
  HRESULT STDMETHODCALLTYPE Minor(short* result) override;
  HRESULT STDMETHODCALLTYPE Major(short* result) override;
  HRESULT STDMETHODCALLTYPE Revision(short* result) override;
  HRESULT STDMETHODCALLTYPE ShowAbout(VARIANT* result) override;
  HRESULT STDMETHODCALLTYPE SetBuildNo(BSTR* x) override;
  HRESULT STDMETHODCALLTYPE SetFull(unsigned char* x) override;
  HRESULT STDMETHODCALLTYPE SetFullItemNo(short* x) override;

 private:
  explicit ZopDrplObject(ComPtr<ITypeInfo> type_info);
  // Private so that only Release, at a count of zero, deletes the object.
  ~ZopDrplObject();
  HRESULT ReadVersion(about::Version& version);
  // Shared body of Minor, Major and Revision; number names the field of about::Version to return.
  HRESULT VersionNumber(short* result, std::int16_t about::Version::*number);

  // Starts at 1 for the reference Create holds until QueryInterface has added the caller's. It is
  // atomic, so AddRef and Release on several threads never lose a count.
  std::atomic<ULONG> references_{1};
  // Loaded once in Create and used by every IDispatch call.
  ComPtr<ITypeInfo> type_info_;
  // The generator that every setter configures and that GetStringOfStyles2 and ShowAbout read.
  zopDRPL generator_;
};

}  // namespace zop::com
