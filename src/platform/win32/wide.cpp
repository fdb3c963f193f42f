// SPDX-License-Identifier: MIT
#include "platform/win32/wide.h"

#include <windows.h>

namespace platform::win32 {

// The conversions here go through Widen and Narrow, which both take two passes: a call without a
// buffer returns only the length needed, and a second fills a string of exactly that size. The
// source length is passed explicitly, so no terminating null is counted or written.
std::wstring Widen(const std::string& text) {
  // The system call treats a source length of zero as an error, so empty text is answered before
  // it.
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
  return wide;
}

std::string Narrow(const std::wstring& text) {
  if (text.empty()) return {};
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(size_t(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), length, nullptr,
                      nullptr);
  return narrow;
}

std::wstring WidePath(const std::string& path) {
  std::wstring wide = Widen(path);
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  // Only a drive followed by a separator counts as a full path: "C:/saves/a.txt" becomes
  // "\\?\C:\saves\a.txt", while "C:a.txt" stays relative to that drive's current folder.
  const bool drive = wide.size() >= 3 && wide[1] == L':' && wide[2] == L'\\';
  const bool prefixed = wide.rfind(L"\\\\?\\", 0) == 0;
  // The prefix turns off the parsing that would read "." and ".." parts, so only a full path
  // without them gets it; a relative path stays as it is.
  if (drive && !prefixed && wide.find(L"\\.") == std::wstring::npos) wide = L"\\\\?\\" + wide;
  return wide;
}

std::string HeldPath(int handle) {
  HANDLE held = reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle));
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(held, path.data(), DWORD(path.size()), 0);
  // On success the length leaves out the terminating null and so is below the size; a buffer too
  // small gives the size needed, null included.
  if (length >= path.size()) {
    path.resize(length + 1);
    length = GetFinalPathNameByHandleW(held, path.data(), DWORD(path.size()), 0);
  }
  // Zero means the call failed; a length still too large means the second try did not fit either.
  if (length == 0 || length >= path.size()) return {};
  path.resize(length);
  return Narrow(path);
}

std::string ErrorText(unsigned long error) {
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through the pointer
  // passed as the buffer, hence the cast and the LocalFree.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide = length != 0 ? std::wstring(text, length) : std::wstring();
  if (text != nullptr) LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L'.' ||
                           wide.back() == L' ')) {
    wide.pop_back();
  }
  // A code the system has no text for still gives a message, such as "error 12345".
  if (wide.empty()) return "error " + std::to_string(error);
  return Narrow(wide);
}

}  // namespace platform::win32
