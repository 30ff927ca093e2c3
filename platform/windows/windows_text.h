// The game's names are UTF-8 with '/' between folders; Windows takes them as UTF-16, where '/'
// serves as well as '\'. The two conversions, for every call into Windows that takes a name.
#pragma once

#include <windows.h>

#include <string>

// UTF-8 to UTF-16; a name that is no UTF-8 gives "", which names no file.
inline std::wstring wide_name(const std::string& utf8) {
  if (utf8.empty()) return L"";
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), nullptr, 0);
  if (length <= 0) return L"";
  std::wstring wide(std::size_t(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()), wide.data(), length);
  return wide;
}

// UTF-16 to UTF-8, with '\' turned to '/' when asked, so the game's path rules apply.
inline std::string utf8_name(const wchar_t* wide, bool forward_slashes) {
  if (wide == nullptr || wide[0] == 0) return "";
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return "";
  std::string utf8(std::size_t(length - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8.data(), length, nullptr, nullptr);
  if (forward_slashes)
    for (char& c : utf8)
      if (c == '\\') c = '/';
  return utf8;
}
