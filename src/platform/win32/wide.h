// SPDX-License-Identifier: MIT
#pragma once
// The game keeps every text in UTF-8; Windows' own calls take UTF-16. These convert at the edge,
// and name a Windows error as the other backends name an errno.
#include <string>

namespace platform::win32 {

std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);
// A path for the wide file calls: forward slashes turned back, and the long-path prefix on an
// absolute one, so that no 260-character limit applies.
std::wstring WidePath(const std::string& path);
// The full path of the file or folder whose handle a Folder keeps; empty when it cannot be told.
std::string HeldPath(int handle);
// The system's text for a GetLastError code, without its closing full stop and line break.
std::string ErrorText(unsigned long error);

}  // namespace platform::win32
