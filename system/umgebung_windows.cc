#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "system/umgebung.h"

namespace zv {

std::string Zwischenspeicher_Ordner() {
  wchar_t puffer[32768];
  const DWORD n = ::GetEnvironmentVariableW(
      L"LOCALAPPDATA", puffer, static_cast<DWORD>(std::size(puffer)));
  if (n == 0 || n >= std::size(puffer)) return {};
  const std::wstring ordner =
      std::wstring(puffer, n) + L"\\Zelvarin-Vertonung\\Cache";
  const int laenge = ::WideCharToMultiByte(CP_UTF8, 0, ordner.data(),
                                           static_cast<int>(ordner.size()),
                                           nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(laenge), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, ordner.data(),
                        static_cast<int>(ordner.size()), utf8.data(), laenge,
                        nullptr, nullptr);
  return utf8;
}

}  // namespace zv
