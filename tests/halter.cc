// A Windows program that holds a file open the way a vocabulary trainer
// does (others may read and write it, not delete or replace it), for the
// end-to-end tests under Wine.
//   zv_halter DATEI SEKUNDEN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const HANDLE h = ::CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 1;
  std::printf("offen\n");
  std::fflush(stdout);
  ::Sleep(static_cast<DWORD>(std::wcstol(argv[2], nullptr, 10)) * 1000);
  ::CloseHandle(h);
  return 0;
}
