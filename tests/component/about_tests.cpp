// The About dialog, used as a user uses it: ShowAbout runs on this
// apartment's thread while a watcher thread finds the dialog, reads it, works
// it with the keyboard and the mouse, and sees it close.
//
// Environment: ZOP_OPENED_URLS names the file where the browser stand-in
// records each address it is asked to open; ZOP_ABOUT_SCREENSHOT, when set,
// names the BMP file that receives a picture of the dialog.
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "component/about_ids.h"
#include "server_client.hpp"
#include "test_files.hpp"

namespace zop::test {
namespace {

constexpr DWORD kPatienceMs = 15000;

std::wstring environment(const wchar_t* name) {
  wchar_t value[MAX_PATH] = L"";
  const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

bool wait_until(const std::function<bool()>& done) {
  for (DWORD waited = 0; waited < kPatienceMs; waited += 20) {
    if (done()) return true;
    Sleep(20);
  }
  return done();
}

struct DialogSearch {
  HWND found = nullptr;
};

BOOL CALLBACK match_about_dialog(HWND window, LPARAM search) {
  wchar_t window_class[16] = L"";
  wchar_t caption[16] = L"";
  GetClassNameW(window, window_class, 16);
  GetWindowTextW(window, caption, 16);
  if (IsWindowVisible(window) && std::wstring(window_class) == L"#32770" && std::wstring(caption) == L"About") {
    reinterpret_cast<DialogSearch*>(search)->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND about_dialog_of(DWORD thread) {
  DialogSearch search;
  wait_until([&] {
    EnumThreadWindows(thread, match_about_dialog, reinterpret_cast<LPARAM>(&search));
    return search.found != nullptr;
  });
  return search.found;
}

std::wstring item_text(HWND dialog, int id) {
  wchar_t text[256] = L"";
  GetDlgItemTextW(dialog, id, text, 256);
  return text;
}

// A control's rectangle in the dialog's client coordinates.
RECT item_place(HWND dialog, int id) {
  RECT place{};
  GetWindowRect(GetDlgItem(dialog, id), &place);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

POINT item_centre_on_screen(HWND dialog, int id) {
  RECT place{};
  GetWindowRect(GetDlgItem(dialog, id), &place);
  return {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

LOGFONTW item_font(HWND dialog, int id) {
  LOGFONTW font{};
  auto handle = reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, id, WM_GETFONT, 0, 0));
  if (handle) GetObjectW(handle, sizeof font, &font);
  return font;
}

// The width that the control's text takes in the control's font.
LONG text_width(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  const std::wstring text = item_text(dialog, id);
  HDC dc = GetDC(item);
  HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(item, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, previous);
  ReleaseDC(item, dc);
  return extent.cx;
}

void press_key(WORD key) {
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_KEYBOARD;
  input[0].ki.wVk = input[1].ki.wVk = key;
  input[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, input, sizeof(INPUT));
}

void send_mouse(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof(INPUT));
}

// Puts the pointer on `point` and waits until the system has it there, so
// that a press that follows lands there too.
bool move_mouse_to(POINT point) {
  SetCursorPos(point.x, point.y);
  send_mouse(MOUSEEVENTF_MOVE);  // a relative move of 0 lets the window see the pointer arrive
  return wait_until([&] {
    POINT now{};
    return GetCursorPos(&now) && now.x == point.x && now.y == point.y;
  });
}

HCURSOR current_cursor() {
  CURSORINFO info{};
  info.cbSize = sizeof info;
  return GetCursorInfo(&info) ? info.hCursor : nullptr;
}

std::string opened_urls() { return read_file(environment(L"ZOP_OPENED_URLS")); }

// A rectangle of the screen as it is, 24 bits a pixel, bottom-up rows as in
// a BMP file.
class ScreenCopy {
 public:
  explicit ScreenCopy(const RECT& place)
      : width_(place.right - place.left), height_(place.bottom - place.top), row_bytes_((width_ * 3 + 3) & ~3) {
    pixels_.resize(static_cast<std::size_t>(row_bytes_) * height_);
    BITMAPINFO info{};
    info.bmiHeader = Header();
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width_, height_);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width_, height_, screen, place.left, place.top, SRCCOPY);
    SelectObject(memory, previous);
    GetDIBits(memory, bitmap, 0, height_, pixels_.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
  }

  // The colour at (x, y) from the top-left corner.
  COLORREF At(int x, int y) const {
    const BYTE* pixel = &pixels_[static_cast<std::size_t>(height_ - 1 - y) * row_bytes_ + x * 3];
    return RGB(pixel[2], pixel[1], pixel[0]);
  }

  bool Contains(const RECT& area, COLORREF colour) const {
    for (LONG y = area.top; y < area.bottom; ++y) {
      for (LONG x = area.left; x < area.right; ++x) {
        if (At(x, y) == colour) return true;
      }
    }
    return false;
  }

  bool SaveAsBmp(const std::wstring& path) const {
    const BITMAPINFOHEADER header = Header();
    const DWORD offset = sizeof(BITMAPFILEHEADER) + sizeof header;
    const BITMAPFILEHEADER file_header{0x4D42, static_cast<DWORD>(offset + pixels_.size()), 0, 0, offset};
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file) return false;
    const bool written = std::fwrite(&file_header, sizeof file_header, 1, file) == 1 &&
                         std::fwrite(&header, sizeof header, 1, file) == 1 &&
                         std::fwrite(pixels_.data(), pixels_.size(), 1, file) == 1;
    return std::fclose(file) == 0 && written;
  }

 private:
  BITMAPINFOHEADER Header() const {
    return {sizeof(BITMAPINFOHEADER), width_, height_, 1, 24, BI_RGB, static_cast<DWORD>(pixels_.size()), 0, 0, 0, 0};
  }

  LONG width_;
  LONG height_;
  LONG row_bytes_;
  std::vector<BYTE> pixels_;
};

RECT client_on_screen(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return client;
}

// The colour of the dialog's picture at (x, y), from the DLL's own bitmap.
COLORREF picture_colour(int x, int y) {
  HBITMAP picture = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(L"zopDrupal.dll"),
                                                    MAKEINTRESOURCEW(ZOP_IDB_ABOUT_PICTURE), IMAGE_BITMAP, 0, 0, 0));
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(memory, picture);
  const COLORREF colour = GetPixel(memory, x, y);
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(picture);
  return colour;
}

// Calls ShowAbout on this thread while `use` works the dialog from a watcher
// thread; checks that the dialog closed and that ShowAbout then returned
// success and an empty variant. A dialog left open is closed, so that the
// run goes on, and counts as a failure.
struct Watch {
  DWORD caller;
  std::function<void(HWND)> use;
  Checks* checks;
};

DWORD WINAPI watch_dialog(void* parameter) {
  Watch& watch = *static_cast<Watch*>(parameter);
  Checks& checks = *watch.checks;
  HWND dialog = about_dialog_of(watch.caller);
  CHECK(dialog != nullptr);
  if (!dialog) return 0;
  watch.use(dialog);
  const bool closed = wait_until([&] { return !IsWindow(dialog); });
  CHECK(closed);
  if (!closed) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  return 0;
}

void show_about(Server& server, Checks& checks, std::function<void(HWND)> use) {
  Watch watch{GetCurrentThreadId(), std::move(use), &checks};
  HANDLE watcher = CreateThread(nullptr, 0, watch_dialog, &watch, 0, nullptr);
  CHECK(watcher != nullptr);
  if (!watcher) return;
  CallResult about = server.Call(L"ShowAbout");
  WaitForSingleObject(watcher, INFINITE);
  CloseHandle(watcher);
  CHECK_EQ(about.hr, S_OK);
  CHECK_EQ(V_VT(&about.value), VT_EMPTY);
}

struct Expected {
  int id;
  const wchar_t* text;
  RECT place;  // left, top, right, bottom in client pixels
};

// Every control at its place with its text; the labels filled in at load
// time may have grown to show their whole text.
void check_controls(HWND dialog, Checks& checks) {
  const Expected controls[] = {
      {ZOP_ID_Image1, L"", {0, 0, 286, 317}},
      {ZOP_ID_Label1, L"Drupal Menu Add-in", {85, 92, 199, 105}},
      {ZOP_ID_Label6, L"Version:", {56, 141, 103, 154}},
      {ZOP_ID_Label2, L"1.0.3", {104, 141, 119, 154}},
      {ZOP_ID_lblLinkBack, L"check for update", {144, 141, 225, 154}},
      {ZOP_ID_Label5, L"Zoplex Build #1234", {56, 156, 158, 169}},
      {ZOP_ID_Label4, L"Copyright \u00A9 2026 zopDrupal", {40, 178, 227, 191}},
      {ZOP_ID_lblDescription, L"zopDrupal", {40, 192, 126, 205}},
      {ZOP_ID_Label8, L"-", {128, 192, 139, 205}},
      {ZOP_ID_Label3, L"zopdrupal.example", {136, 192, 239, 205}},
      {IDOK, L"OK", {208, 290, 281, 312}},
  };
  for (const Expected& control : controls) {
    const RECT place = item_place(dialog, control.id);
    const std::string name = "control " + std::to_string(control.id) + ": ";
    checks.expect(item_text(dialog, control.id) == control.text,
                  name + "text \"" + narrow(item_text(dialog, control.id)) + "\"", __LINE__);
    const bool filled_at_load = control.id == ZOP_ID_Label2 || control.id == ZOP_ID_Label5;
    const bool right_fits = filled_at_load ? place.right >= control.place.right : place.right == control.place.right;
    checks.expect(place.left == control.place.left && place.top == control.place.top && right_fits &&
                      place.bottom == control.place.bottom,
                  name + "placed at " + std::to_string(place.left) + "," + std::to_string(place.top) + "," +
                      std::to_string(place.right) + "," + std::to_string(place.bottom),
                  __LINE__);
    if (control.id != ZOP_ID_Image1 && control.id != IDOK) {
      checks.expect(text_width(dialog, control.id) <= place.right - place.left, name + "text wider than the label",
                    __LINE__);
    }
  }
}

void check_fonts(HWND dialog, Checks& checks) {
  for (int id : {ZOP_ID_Label1, ZOP_ID_Label6, ZOP_ID_lblDescription}) {
    const LOGFONTW font = item_font(dialog, id);
    checks.expect(font.lfWeight == FW_BOLD && !font.lfUnderline && std::wstring(font.lfFaceName) == L"MS Sans Serif",
                  "bold label " + std::to_string(id), __LINE__);
  }
  for (int id : {ZOP_ID_lblLinkBack, ZOP_ID_Label3}) {
    const LOGFONTW font = item_font(dialog, id);
    checks.expect(font.lfWeight == FW_NORMAL && font.lfUnderline, "link " + std::to_string(id), __LINE__);
  }
}

// Labels write in their colours straight onto the picture.
void check_colours(HWND dialog, Checks& checks) {
  const ScreenCopy client(client_on_screen(dialog));
  const struct {
    int id;
    COLORREF colour;
  } coloured[] = {
      {ZOP_ID_Label1, RGB(0, 0, 96)},         {ZOP_ID_Label6, RGB(0, 0, 96)},
      {ZOP_ID_Label4, RGB(0, 0, 96)},         {ZOP_ID_lblDescription, RGB(0, 0, 96)},
      {ZOP_ID_lblLinkBack, RGB(0, 0, 192)},   {ZOP_ID_Label3, RGB(0, 0, 192)},
      {ZOP_ID_Label5, GetSysColor(COLOR_BTNTEXT)},
  };
  for (const auto& label : coloured) {
    checks.expect(client.Contains(item_place(dialog, label.id), label.colour),
                  "colour of control " + std::to_string(label.id), __LINE__);
  }
  // The ends of these labels hold no text: there the picture shows through.
  for (int id : {ZOP_ID_Label4, ZOP_ID_lblDescription}) {
    const RECT place = item_place(dialog, id);
    const int x = place.right - 2;
    const int y = place.top + 2;
    checks.expect(client.At(x, y) == picture_colour(x, y), "picture beneath control " + std::to_string(id), __LINE__);
  }
}

void dialog_shows_its_texts_and_closes_with_enter(Checks& checks) {
  Server server = Server::Create();
  CHECK_EQ(server.CallWithText(L"SetBuildNo", L"1234").hr, S_OK);
  show_about(server, checks, [&](HWND dialog) {
    RECT client{};
    GetClientRect(dialog, &client);
    CHECK_EQ(client.right, 286l);
    CHECK_EQ(client.bottom, 317l);
    check_controls(dialog, checks);
    check_fonts(dialog, checks);
    SetForegroundWindow(dialog);
    CHECK(wait_until([&] { return GetForegroundWindow() == dialog; }));
    // Wine without a window manager draws the active dialog's frame as
    // inactive; the picture shows it as the user sees it.
    SendMessageW(dialog, WM_NCACTIVATE, TRUE, 0);
    check_colours(dialog, checks);
    const std::wstring screenshot = environment(L"ZOP_ABOUT_SCREENSHOT");
    if (!screenshot.empty()) {
      RECT frame{};
      GetWindowRect(dialog, &frame);
      CHECK(ScreenCopy(frame).SaveAsBmp(screenshot));
    }
    press_key(VK_RETURN);
  });
}

void escape_closes_and_an_empty_build_number_shows_the_bare_label(Checks& checks) {
  Server server = Server::Create();
  CHECK_EQ(server.CallWithText(L"SetBuildNo", L"").hr, S_OK);
  show_about(server, checks, [&](HWND dialog) {
    CHECK_EQ(item_text(dialog, ZOP_ID_Label5), L"Zoplex Build #");
    SetForegroundWindow(dialog);
    press_key(VK_ESCAPE);
  });
}

// The host's active window owns the dialog and takes no input while it shows.
void the_hosts_window_owns_the_dialog_and_waits_for_it(Checks& checks) {
  HWND host = CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
  CHECK(host != nullptr);
  SetActiveWindow(host);
  CHECK(GetActiveWindow() == host);
  Server server = Server::Create();
  show_about(server, checks, [&](HWND dialog) {
    CHECK(GetWindow(dialog, GW_OWNER) == host);
    CHECK(!IsWindowEnabled(host));
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  });
  CHECK(IsWindowEnabled(host));
  DestroyWindow(host);
}

// Over a link the pointer is the carried hand; a click opens the link's
// address in the browser and leaves the dialog open; a click on OK closes it.
void links_open_their_pages_and_leave_the_dialog_open(Checks& checks) {
  Server server = Server::Create();
  const HCURSOR hand = LoadCursorW(GetModuleHandleW(L"zopDrupal.dll"), MAKEINTRESOURCEW(ZOP_IDC_LINK_HAND));
  CHECK(hand != nullptr);
  const std::string before = opened_urls();
  show_about(server, checks, [&](HWND dialog) {
    struct Link {
      int id;
      const char* address;
    };
    const Link links[] = {
        {ZOP_ID_lblLinkBack, "https://zopdrupal.example/addins/drupal-menu.html?source=app\n"},
        {ZOP_ID_Label3, "https://zopdrupal.example/?source=app\n"},
    };
    std::string expected = before;
    for (const Link& link : links) {
      CHECK(move_mouse_to(item_centre_on_screen(dialog, link.id)));
      checks.expect(wait_until([&] { return current_cursor() == hand; }), "the hand over link " + std::to_string(link.id),
                    __LINE__);
      send_mouse(MOUSEEVENTF_LEFTDOWN);
      send_mouse(MOUSEEVENTF_LEFTUP);
      expected += link.address;
      checks.expect(wait_until([&] { return opened_urls() == expected; }),
                    "opened: " + opened_urls() + "expected: " + expected, __LINE__);
      CHECK(IsWindowVisible(dialog));
    }
    CHECK(move_mouse_to(item_centre_on_screen(dialog, ZOP_ID_Label1)));
    CHECK(wait_until([&] { return current_cursor() != hand; }));
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  });
}

}  // namespace

std::vector<TestCase> about_tests() {
  return {
      {"the About dialog shows its texts in place and Enter closes it", dialog_shows_its_texts_and_closes_with_enter},
      {"Esc closes the About dialog; an empty build number shows the bare label",
       escape_closes_and_an_empty_build_number_shows_the_bare_label},
      {"the About dialog's links open their pages and leave it open", links_open_their_pages_and_leave_the_dialog_open},
      {"the host's active window owns the About dialog and is disabled while it shows",
       the_hosts_window_owns_the_dialog_and_waits_for_it},
  };
}

}  // namespace zop::test
