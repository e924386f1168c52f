/*
 * Converts whole strings between UTF-8 and UTF-16 with two system calls each: the first measures,
 * the second fills a string of exactly that size. Empty input returns early, since the system
 * calls treat length 0 as an error.
 */
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "system/utf16.h"

namespace zv {

std::wstring Utf16(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int n = ::MultiByteToWideChar(
      CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                        w.data(), n);
  return w;
}

std::string Utf8(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  // Counts bytes, not characters, without a terminating null: "aä" is two UTF-16 units and gives n
  // = 3.
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(),
                                      static_cast<int>(utf16.size()), nullptr,
                                      0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(),
                        static_cast<int>(utf16.size()), s.data(), n, nullptr,
                        nullptr);
  return s;
}

}  // namespace zv
