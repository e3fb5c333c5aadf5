// The files.hpp interface on Windows: wide names throughout, handles rather
// than the C runtime's descriptors.
#include "platform/files.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "platform/failure.hpp"

namespace zop::platform {
namespace {

constexpr DWORD kReadChunk = 1 << 16;
constexpr DWORD kWriteChunk = 1 << 20;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
  return text;
}

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
  return bytes;
}

// The system's own description of an error we have no words of our own
// for, on one line.
std::string system_message(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message = length != 0 ? std::wstring(text, length) : std::wstring();
  LocalFree(text);
  message.erase(message.find_last_not_of(L" .\r\n") + 1);
  if (message.empty()) return "system error " + std::to_string(error);
  return utf8(message);
}

std::string error_text(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return std::string(reason_text(Reason::kNotFound));
    case ERROR_DIRECTORY: return std::string(reason_text(Reason::kNotFolder));
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return std::string(reason_text(Reason::kExists));
    case ERROR_ACCESS_DENIED: return std::string(reason_text(Reason::kAccessDenied));
    case ERROR_CANT_RESOLVE_FILENAME: return std::string(reason_text(Reason::kLinkLoop));
    case ERROR_FILENAME_EXCED_RANGE: return std::string(reason_text(Reason::kNameTooLong));
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return std::string(reason_text(Reason::kNoSpace));
    case ERROR_WRITE_PROTECT: return std::string(reason_text(Reason::kReadOnly));
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_UNABLE_TO_REMOVE_REPLACED: return std::string(reason_text(Reason::kInUse));
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME: return std::string(reason_text(Reason::kInvalidName));
    default: return system_message(error);
  }
}

[[noreturn]] void fail_with_last_error(const std::string& path, std::string_view action,
                                       DWORD error = GetLastError()) {
  fail(path, action, error_text(error));
}

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// CreateFileW's handle, or none (with the error kept) when it failed.
Handle owned(HANDLE handle) { return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle); }

// A handle on what `path` leads to, links followed, for its attributes only:
// a file, a folder or a device.
Handle open_for_attributes(const std::wstring& path) {
  return owned(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool is_folder(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring full_path(const std::wstring& path) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  full.resize(length < size ? length : 0);
  return full.empty() ? path : full;
}

// The full path of the file that `handle` is open on, every link and
// junction on the way resolved.
std::optional<std::wstring> final_path(HANDLE handle) {
  const DWORD size = GetFinalPathNameByHandleW(handle, nullptr, 0, FILE_NAME_NORMALIZED);
  if (size == 0) return std::nullopt;
  std::wstring path(size, L'\0');
  const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), size, FILE_NAME_NORMALIZED);
  if (length == 0 || length >= size) return std::nullopt;
  path.resize(length);
  return path;
}

std::wstring parent_folder(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? L"." : path.substr(0, separator + 1);
}

// Whether the first of `path` and the folders above it that exists is not a
// folder.
bool file_on_the_way(const std::wstring& path) {
  std::wstring current = full_path(path);
  for (;;) {
    const DWORD attributes = GetFileAttributesW(current.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    // No trailing separator: a file's name with one is never found.
    const std::size_t separator = current.find_last_of(L"\\/");
    if (separator == std::wstring::npos) return false;
    current.resize(separator);
  }
}

// Windows reports a path through a file as one that is not found, and
// sometimes a missing folder as an invalid one: the error that names the
// cause instead.
DWORD path_error(const std::wstring& path, DWORD error) {
  if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_DIRECTORY) return error;
  if (file_on_the_way(path)) return ERROR_DIRECTORY;
  return error == ERROR_DIRECTORY ? ERROR_PATH_NOT_FOUND : error;
}

std::string read_all(HANDLE handle, const std::string& name) {
  std::string bytes;
  LARGE_INTEGER size{};
  // Room for a disk file's whole size and one more chunk, so that reading it
  // to its end never moves the bytes.
  if (GetFileType(handle) == FILE_TYPE_DISK && GetFileSizeEx(handle, &size)) {
    bytes.reserve(static_cast<std::size_t>(size.QuadPart) + kReadChunk);
  }
  for (;;) {
    const std::size_t used = bytes.size();
    bytes.resize(used + kReadChunk);
    DWORD got = 0;
    const BOOL read = ReadFile(handle, bytes.data() + used, kReadChunk, &got, nullptr);
    bytes.resize(used + got);
    // A pipe whose writer has gone is at its end.
    if (!read && GetLastError() == ERROR_BROKEN_PIPE) return bytes;
    if (!read) fail_with_last_error(name, "cannot be read");
    if (got == 0) return bytes;
  }
}

void write_all(HANDLE handle, std::string_view bytes, const std::string& name) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() < kWriteChunk ? static_cast<DWORD>(bytes.size()) : kWriteChunk;
    DWORD written = 0;
    if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr)) fail_with_last_error(name, "cannot write");
    bytes.remove_prefix(written);
  }
}

void write_directly(const std::string& path, const std::wstring& name, std::string_view bytes) {
  const Handle handle = owned(CreateFileW(name.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!handle) fail_with_last_error(path, "cannot write");
  write_all(handle.get(), bytes, path);
}

// Moves the temporary file over the target. An existing target is replaced
// with ReplaceFileW, which keeps its attributes, security and creation time.
bool move_over(const std::wstring& temporary, const std::wstring& target, bool target_exists) {
  if (target_exists) {
    return ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                        nullptr);
  }
  return MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// Creates a new file of a short name in `folder` (which ends in a
// separator), whatever the length of the folder's path: its handle and name.
std::pair<Handle, std::wstring> create_temporary(const std::string& path, const std::wstring& folder) {
  DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
  for (int attempt = 0; attempt < 100; ++attempt, seed = seed * 1103515245 + 12345) {
    wchar_t name[16] = {};
    swprintf(name, 16, L".zopdrupal-%08lx", static_cast<unsigned long>(seed));
    std::wstring temporary = folder + name;
    Handle handle =
        owned(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (handle) return {std::move(handle), std::move(temporary)};
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS) fail_with_last_error(path, "cannot create", path_error(folder, error));
  }
  fail(path, "cannot create", Reason::kExists);
}

// Fills the new file `handle`, made at `created`, with `bytes`, flushes it
// to the disk and closes it. On failure the file is closed and removed;
// failures name `shown`.
void fill_new_file(Handle& handle, const std::wstring& created, std::string_view bytes, const std::string& shown) {
  try {
    write_all(handle.get(), bytes, shown);
    if (!FlushFileBuffers(handle.get())) fail_with_last_error(shown, "cannot write");
    handle.reset();
  } catch (...) {
    handle.reset();
    DeleteFileW(created.c_str());
    throw;
  }
}

// Writes a temporary file beside `target` (a full path) and moves it over
// the target.
void replace_file(const std::string& path, const std::wstring& target, std::string_view bytes,
                  bool target_exists) {
  auto [handle, temporary] = create_temporary(path, parent_folder(target));
  fill_new_file(handle, temporary, bytes, path);
  if (!move_over(temporary, target, target_exists)) {
    const DWORD error = GetLastError();
    DeleteFileW(temporary.c_str());
    fail_with_last_error(path, "cannot write", error);
  }
}

// The full path of a file that does not exist yet, its folder's links and
// junctions resolved.
std::wstring resolved_path(const std::wstring& path) {
  const std::wstring full = full_path(path);
  const std::size_t separator = full.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return full;
  const Handle folder = open_for_attributes(full.substr(0, separator + 1));
  const std::optional<std::wstring> folder_path = folder ? final_path(folder.get()) : std::nullopt;
  return folder_path ? *folder_path + full.substr(separator) : full;
}

// What a path leads to: the volume serial number and file index of what can
// be opened, otherwise its full path, in upper case since names are
// compared without case.
using FileIdentity = std::pair<std::optional<std::tuple<DWORD, DWORD, DWORD>>, std::wstring>;

std::optional<std::tuple<DWORD, DWORD, DWORD>> file_index(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return std::nullopt;
  return std::tuple(info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
}

FileIdentity identity(const std::string& path) {
  if (path.empty()) {
    if (const auto index = file_index(GetStdHandle(STD_OUTPUT_HANDLE))) return {index, {}};
    return {std::nullopt, L"-"};
  }
  const std::wstring name = wide(path);
  if (const Handle handle = open_for_attributes(name)) {
    if (const auto index = file_index(handle.get())) return {index, {}};
  }
  std::wstring resolved = resolved_path(name);
  CharUpperBuffW(resolved.data(), static_cast<DWORD>(resolved.size()));
  return {std::nullopt, resolved};
}

// Whether the reparse point at `name` is a symbolic link or a junction:
// other kinds (a cloud provider's placeholder, say) stand for the file
// itself.
bool is_link(const std::wstring& name) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(name.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return found.dwReserved0 == IO_REPARSE_TAG_SYMLINK || found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT;
}

// Whether the file or folder `name` is another one than its folder's entry
// of that name: a link that is no reparse point (Wine shows a Unix symbolic
// link as what it leads to).
bool leads_elsewhere(const std::wstring& name) {
  const std::wstring full = full_path(name);
  const std::size_t separator = full.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return false;
  const Handle entry = open_for_attributes(full);
  const Handle folder = open_for_attributes(full.substr(0, separator + 1));
  const std::optional<std::wstring> entry_path = entry ? final_path(entry.get()) : std::nullopt;
  const std::optional<std::wstring> folder_path = folder ? final_path(folder.get()) : std::nullopt;
  if (!entry_path || !folder_path) return false;
  std::wstring expected = *folder_path;
  if (expected.back() != L'\\') expected += L'\\';
  expected += full.substr(separator + 1);
  std::wstring actual = *entry_path;
  CharUpperBuffW(expected.data(), static_cast<DWORD>(expected.size()));
  CharUpperBuffW(actual.data(), static_cast<DWORD>(actual.size()));
  return actual != expected;
}

// Makes the folder at `path`, a full path, and those above it: the error
// that stopped it, or ERROR_SUCCESS.
DWORD make_folders(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ERROR_SUCCESS : ERROR_ALREADY_EXISTS;
  }
  // The folder above, a trailing separator skipped; a drive's root keeps its own.
  const std::size_t separator = path.find_last_of(L"\\/", path.size() - 2);
  if (separator != std::wstring::npos && separator > 0) {
    const std::wstring parent = path.substr(0, separator == 2 && path[1] == L':' ? 3 : separator);
    if (const DWORD error = make_folders(parent); error != ERROR_SUCCESS) return error;
  }
  if (CreateDirectoryW(path.c_str(), nullptr)) return ERROR_SUCCESS;
  const DWORD error = GetLastError();
  const DWORD now = GetFileAttributesW(path.c_str());
  return now != INVALID_FILE_ATTRIBUTES && (now & FILE_ATTRIBUTE_DIRECTORY) ? ERROR_SUCCESS : error;
}

}  // namespace

std::vector<std::string> program_arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr) return {argv, argv + argc};
  std::vector<std::string> result;
  for (int i = 0; i < count; ++i) result.push_back(utf8(arguments[i]));
  LocalFree(arguments);
  return result;
}

void prepare_standard_streams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // Our texts are UTF-8; the console's own code page is given back at exit.
  static UINT console_code_page = GetConsoleOutputCP();
  if (console_code_page != 0 && console_code_page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
    std::atexit([] { SetConsoleOutputCP(console_code_page); });
  }
}

std::string read_file(const std::string& path) {
  const std::wstring name = wide(path);
  const Handle handle = owned(
      CreateFileW(name.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle) {
    const DWORD error = GetLastError();
    fail_with_last_error(path, "cannot be read", path_error(name, error));
  }
  if (is_folder(handle.get())) fail(path, "cannot be read", Reason::kIsFolder);
  return read_all(handle.get(), path);
}

std::string read_standard_input() { return read_all(GetStdHandle(STD_INPUT_HANDLE), "<standard input>"); }

void write_standard_output(std::string_view bytes) {
  std::fflush(stdout);
  write_all(GetStdHandle(STD_OUTPUT_HANDLE), bytes, "standard output");
}

void write_file(const std::string& path, std::string_view bytes) {
  const std::wstring name = wide(path);
  const Handle existing = open_for_attributes(name);
  if (!existing) {
    const DWORD last_error = GetLastError();
    const DWORD error = path_error(name, last_error);
    // A missing folder on the way is reported when the file is created.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) fail_with_last_error(path, "cannot write", error);
    return replace_file(path, full_path(name), bytes, false);
  }
  if (GetFileType(existing.get()) != FILE_TYPE_DISK) return write_directly(path, name, bytes);
  if (is_folder(existing.get())) fail(path, "cannot write", Reason::kIsFolder);
  const std::optional<std::wstring> target = final_path(existing.get());
  if (!target) fail_with_last_error(path, "cannot write");
  replace_file(path, *target, bytes, true);
}

bool same_file(const std::string& a, const std::string& b) { return identity(a) == identity(b); }

std::vector<std::string> folder_entries(const std::string& path) {
  std::vector<std::string> names;
  const std::wstring folder = full_path(wide(path));
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) fail_with_last_error(path, "cannot read");
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(utf8(name));
  } while (FindNextFileW(search, &found));
  const DWORD error = GetLastError();
  FindClose(search);
  if (error != ERROR_NO_MORE_FILES) fail_with_last_error(path, "cannot read", error);
  return names;
}

void make_directories(const std::string& path) {
  const DWORD error = make_folders(full_path(wide(path)));
  if (error != ERROR_SUCCESS) fail_with_last_error(path, "cannot create", error);
}

bool reads_standard_input(const std::string& path) { return path == "-"; }

EntryKind entry_kind(const std::string& path) {
  const std::wstring name = wide(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::kNone;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && is_link(name)) return EntryKind::kLink;
  if (leads_elsewhere(name)) return EntryKind::kLink;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::kFolder : EntryKind::kFile;
}

void create_file(const std::string& path, std::string_view bytes, const std::string& place) {
  const DWORD replaced = GetFileAttributesW(wide(place).c_str());
  if (replaced != INVALID_FILE_ATTRIBUTES && (replaced & FILE_ATTRIBUTE_READONLY)) {
    fail(place, "cannot write", Reason::kAccessDenied);
  }
  const std::wstring name = wide(path);
  Handle handle =
      owned(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) {
    const DWORD error = GetLastError();
    fail_with_last_error(place, "cannot write", path_error(name, error));
  }
  fill_new_file(handle, name, bytes, place);
}

void rename_file(const std::string& from, const std::string& to, const std::string& shown) {
  if (!MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    fail_with_last_error(shown, "cannot write");
  }
}

void remove_file(const std::string& path) {
  const std::wstring name = wide(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  // A junction, or a link to a folder, goes as a folder does; what it leads
  // to stays.
  const BOOL removed =
      (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(name.c_str()) : DeleteFileW(name.c_str());
  if (!removed) fail_with_last_error(path, "cannot remove");
}

void make_folder(const std::string& path) {
  const std::wstring name = wide(path);
  if (!CreateDirectoryW(name.c_str(), nullptr)) {
    const DWORD error = GetLastError();
    fail_with_last_error(path, "cannot create", path_error(name, error));
  }
}

bool remove_empty_folder(const std::string& path) { return RemoveDirectoryW(wide(path).c_str()); }

void sync_folder(const std::string&) {}

}  // namespace zop::platform
