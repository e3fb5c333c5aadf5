#include "component/about_dialog.hpp"

#include <shellapi.h>

#include <algorithm>
#include <new>
#include <optional>

#include "component/about_ids.h"
#include "component/automation_values.hpp"
#include "component/module.hpp"

namespace zop::com {
namespace {

// The form is designed in twips at 15 twips per pixel; it is laid out in
// pixels, whatever the screen's resolution, so that the labels stay where
// the picture leaves room for them.
constexpr int kTwipsPerPixel = 15;
constexpr SIZE kClientTwips{4290, 4755};

// 8.25 points at 96 pixels per inch.
constexpr int kFontPixels = 11;
constexpr wchar_t kFontFace[] = L"MS Sans Serif";

constexpr COLORREF kDarkBlue = RGB(0, 0, 96);
constexpr COLORREF kLinkBlue = RGB(0, 0, 192);

constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME;
constexpr DWORD kLabel = SS_LEFT | SS_NOPREFIX;
constexpr DWORD kLink = SS_LEFT | SS_NOPREFIX | SS_NOTIFY;

enum class FontKind { plain, bold, link };

struct Twips {
  int left, top, width, height;
};

struct ControlDesign {
  int id;
  const wchar_t* window_class;
  const char16_t* text;
  Twips place;
  FontKind font;
  std::optional<COLORREF> colour;  // none: the system's text colour
  DWORD style;
};

// frmAbout as designed. Image1 comes first here but is put beneath the
// others, which lie on it.
const ControlDesign kControls[] = {
    {ZOP_ID_Image1, L"STATIC", u"", {0, 0, 4290, 4755}, FontKind::plain, {}, SS_BITMAP | WS_CLIPSIBLINGS},
    {ZOP_ID_Label1, L"STATIC", about::kTitle, {1275, 1380, 1710, 195}, FontKind::bold, kDarkBlue,
     SS_CENTER | SS_NOPREFIX},
    {ZOP_ID_Label6, L"STATIC", about::kVersionCaption, {840, 2115, 705, 195}, FontKind::bold, kDarkBlue,
     SS_RIGHT | SS_NOPREFIX},
    {ZOP_ID_Label2, L"STATIC", u"", {1560, 2115, 225, 195}, FontKind::plain, {}, kLabel},
    {ZOP_ID_lblLinkBack, L"STATIC", about::kUpdateLink, {2160, 2115, 1215, 195}, FontKind::link, kLinkBlue, kLink},
    {ZOP_ID_Label5, L"STATIC", about::kBuildCaption, {840, 2340, 1530, 195}, FontKind::plain, {}, kLabel},
    {ZOP_ID_Label4, L"STATIC", about::kCopyrightNotice, {600, 2670, 2805, 195}, FontKind::plain, kDarkBlue, kLabel},
    {ZOP_ID_lblDescription, L"STATIC", about::kCompanyName, {600, 2880, 1290, 195}, FontKind::bold, kDarkBlue,
     kLabel},
    {ZOP_ID_Label8, L"STATIC", about::kSeparator, {1920, 2880, 165, 195}, FontKind::plain, {}, kLabel},
    {ZOP_ID_Label3, L"STATIC", about::kWebAddress, {2040, 2880, 1545, 195}, FontKind::link, kLinkBlue, kLink},
    {IDOK, L"BUTTON", about::kOk, {3120, 4350, 1095, 330}, FontKind::plain, {}, BS_DEFPUSHBUTTON | WS_TABSTOP},
};

const ControlDesign* design_of(int id) {
  for (const ControlDesign& control : kControls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

// An empty dialog: its caption and controls are set when it is loaded, the
// controls in pixels, which a template's dialog units cannot express.
struct alignas(4) DialogTemplate {
  DLGTEMPLATE header{kDialogStyle, kDialogExStyle, 0, 0, 0, 0, 0};
  WORD menu = 0;
  WORD window_class = 0;
  WORD caption = 0;
};

HFONT new_font(int weight, bool underline) {
  return CreateFontW(-kFontPixels, 0, 0, 0, weight, FALSE, underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, kFontFace);
}

// Centres the dialog on its owner, or on the screen without one.
void centre(HWND dialog, HWND owner) {
  RECT area{};
  if (!owner || !GetWindowRect(owner, &area)) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTOPRIMARY), &monitor);
    area = monitor.rcWork;
  }
  RECT own{};
  GetWindowRect(dialog, &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  SetWindowPos(dialog, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Gives the dialog its designed client size; the frame comes on top.
void size_client_area(HWND dialog) {
  RECT frame{0, 0, kClientTwips.cx / kTwipsPerPixel, kClientTwips.cy / kTwipsPerPixel};
  AdjustWindowRectEx(&frame, kDialogStyle, FALSE, kDialogExStyle);
  SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Text window_text(HWND window) {
  Text text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()),
                                                      static_cast<int>(text.size()))));
  return text;
}

// A label filled in at load time grows to show its whole text, up to the
// client area's right edge; it never gets narrower than designed.
void widen_to_text(HWND dialog, HWND label) {
  RECT place{};
  GetWindowRect(label, &place);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
  const Text text = window_text(label);
  HDC dc = GetDC(label);
  HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, wide(text), static_cast<int>(text.size()), &extent);
  SelectObject(dc, previous);
  ReleaseDC(label, dc);
  RECT client{};
  GetClientRect(dialog, &client);
  const LONG width = std::min(std::max(place.right - place.left, extent.cx), client.right - place.left);
  SetWindowPos(label, nullptr, 0, 0, width, place.bottom - place.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void set_text(HWND dialog, int id, const Text& text) {
  SetDlgItemTextW(dialog, id, wide(text));
  widen_to_text(dialog, GetDlgItem(dialog, id));
}

}  // namespace

HRESULT frmAbout::ShowModal(HWND owner) {
  static const DialogTemplate kTemplate;
  const INT_PTR shown = DialogBoxIndirectParamW(module_handle(), &kTemplate.header, owner, DialogProc,
                                                reinterpret_cast<LPARAM>(this));
  if (shown == -1) return HRESULT_FROM_WIN32(GetLastError());
  return failure_;
}

// No exception may leave a window procedure: running out of memory closes
// the dialog and becomes ShowModal's failure.
INT_PTR CALLBACK frmAbout::DialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* form = reinterpret_cast<frmAbout*>(message == WM_INITDIALOG ? lparam
                                                                    : GetWindowLongPtrW(dialog, DWLP_USER));
  if (!form) return FALSE;
  try {
    return message == WM_INITDIALOG ? form->OnInitDialog(dialog) : form->OnMessage(message, wparam, lparam);
  } catch (const std::bad_alloc&) {
    form->Fail(E_OUTOFMEMORY);
    return FALSE;
  }
}

// Loads the dialog, then Initialize; the modal display follows.
INT_PTR frmAbout::OnInitDialog(HWND dialog) {
  dialog_ = dialog;
  SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
  if (!Load()) {
    const DWORD error = GetLastError();
    Fail(error ? HRESULT_FROM_WIN32(error) : E_FAIL);
    return FALSE;
  }
  Initialize();
  SetFocus(GetDlgItem(dialog, IDOK));
  return FALSE;  // the focus is set
}

void frmAbout::Fail(HRESULT failure) {
  failure_ = failure;
  EndDialog(dialog_, 0);
}

INT_PTR frmAbout::OnMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wparam), HIWORD(wparam));
      return TRUE;
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<INT_PTR>(PaintLabel(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam)));
    case WM_SETCURSOR:
      if (!ShowLinkCursor(reinterpret_cast<HWND>(wparam))) return FALSE;
      SetWindowLongPtrW(dialog_, DWLP_MSGRESULT, TRUE);
      return TRUE;
    default:
      return FALSE;
  }
}

// Creates the controls with their designed texts, then runs Form_Load.
bool frmAbout::Load() {
  SetWindowTextW(dialog_, wide(about::kCaption));
  size_client_area(dialog_);
  centre(dialog_, GetWindow(dialog_, GW_OWNER));
  if (!CreateResources() || !CreateControls()) return false;
  Form_Load();
  return true;
}

bool frmAbout::CreateResources() {
  picture_.reset(static_cast<HBITMAP>(
      LoadImageW(module_handle(), MAKEINTRESOURCEW(ZOP_IDB_ABOUT_PICTURE), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
  if (picture_) picture_brush_.reset(CreatePatternBrush(picture_.get()));
  plain_font_.reset(new_font(FW_NORMAL, false));
  bold_font_.reset(new_font(FW_BOLD, false));
  link_font_.reset(new_font(FW_NORMAL, true));
  link_cursor_ = LoadCursorW(module_handle(), MAKEINTRESOURCEW(ZOP_IDC_LINK_HAND));
  return picture_brush_ && plain_font_ && bold_font_ && link_font_ && link_cursor_;
}

bool frmAbout::CreateControls() {
  for (const ControlDesign& control : kControls) {
    const Twips& place = control.place;
    HWND window = CreateWindowExW(
        0, control.window_class, wide(control.text), WS_CHILD | WS_VISIBLE | control.style, place.left / kTwipsPerPixel,
        place.top / kTwipsPerPixel, place.width / kTwipsPerPixel, place.height / kTwipsPerPixel, dialog_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)), module_handle(), nullptr);
    if (!window) return false;
    HFONT font = control.font == FontKind::bold   ? bold_font_.get()
                 : control.font == FontKind::link ? link_font_.get()
                                                  : plain_font_.get();
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  HWND image = GetDlgItem(dialog_, ZOP_ID_Image1);
  SendMessageW(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture_.get()));
  SetWindowPos(image, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}

void frmAbout::Form_Load() {
  set_text(dialog_, ZOP_ID_Label2, about::version_text(version_));
  set_text(dialog_, ZOP_ID_Label4, about::with_copyright_signs(window_text(GetDlgItem(dialog_, ZOP_ID_Label4))));
}

void frmAbout::Initialize() { set_text(dialog_, ZOP_ID_Label5, about::build_label(BuildNo)); }

// OK, Enter, Esc and the window's close box all come as IDOK or IDCANCEL.
void frmAbout::OnCommand(int id, int notification) {
  if (id == IDOK || id == IDCANCEL) {
    Command1_Click();
  } else if (notification == STN_CLICKED) {
    if (id == ZOP_ID_Label3) Label3_Click();
    if (id == ZOP_ID_lblLinkBack) lblLinkBack_Click();
  }
}

void frmAbout::Command1_Click() { EndDialog(dialog_, IDOK); }
void frmAbout::Label3_Click() { OpenURL(about::kHomePageAddress); }
void frmAbout::lblLinkBack_Click() { OpenURL(about::kAddinPageAddress); }

// Opens the address in the user's browser, which comes up visible. The
// dialog stays open; an address that cannot be opened is let go silently.
void frmAbout::OpenURL(const Text& url) {
  ShellExecuteW(dialog_, L"open", wide(url), nullptr, nullptr, SW_SHOWNORMAL);
}

// Labels draw their text straight onto the picture: their background is the
// part of the picture beneath them.
HBRUSH frmAbout::PaintLabel(HDC dc, HWND label) const {
  const ControlDesign* design = design_of(GetDlgCtrlID(label));
  SetTextColor(dc, design && design->colour ? *design->colour : GetSysColor(COLOR_BTNTEXT));
  SetBkMode(dc, TRANSPARENT);
  POINT origin{0, 0};
  MapWindowPoints(label, dialog_, &origin, 1);
  SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
  return picture_brush_.get();
}

bool frmAbout::ShowLinkCursor(HWND over) const {
  const int id = over ? GetDlgCtrlID(over) : 0;
  if (id != ZOP_ID_Label3 && id != ZOP_ID_lblLinkBack) return false;
  SetCursor(link_cursor_);
  return true;
}

}  // namespace zop::com
