#pragma once
// The About dialog frmAbout: the add-in's title, version and build number,
// the maker's name, notice and web address, and two links, drawn over a
// picture, with one button, OK.
#include <windows.h>

#include <memory>
#include <type_traits>

#include "about/about_texts.hpp"

namespace zop::com {

struct GdiObjectDeleter {
  void operator()(void* object) const { DeleteObject(static_cast<HGDIOBJ>(object)); }
};
template <typename Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

class frmAbout {
 public:
  explicit frmAbout(const about::Version& version) : version_(version) {}

  Text BuildNo;

  // Loads the dialog (Form_Load), fills in the build label (Initialize) and
  // shows it modally on the calling thread, disabling `owner` meanwhile.
  // Returns when the dialog is closed: S_OK, or the failure that stopped it.
  HRESULT ShowModal(HWND owner);

 private:
  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
  INT_PTR OnInitDialog(HWND dialog);
  INT_PTR OnMessage(UINT message, WPARAM wparam, LPARAM lparam);
  void Fail(HRESULT failure);

  bool Load();
  void Initialize();
  bool CreateResources();
  bool CreateControls();
  void Form_Load();
  void OnCommand(int id, int notification);
  void Command1_Click();
  void Label3_Click();
  void lblLinkBack_Click();
  void OpenURL(const Text& url);
  HBRUSH PaintLabel(HDC dc, HWND label) const;
  bool ShowLinkCursor(HWND over) const;

  about::Version version_;
  HWND dialog_ = nullptr;
  HRESULT failure_ = S_OK;
  GdiObject<HBITMAP> picture_;
  GdiObject<HBRUSH> picture_brush_;
  GdiObject<HFONT> plain_font_;
  GdiObject<HFONT> bold_font_;
  GdiObject<HFONT> link_font_;
  HCURSOR link_cursor_ = nullptr;
};

}  // namespace zop::com
