// A Windows program that holds a file open the way a vocabulary trainer
// does, for the end-to-end tests under Wine.
//   zv_halter DATEI SEKUNDEN
//     holds DATEI open (others may read and write it, not delete or
//     replace it) for SEKUNDEN seconds.
//   zv_halter DATEI SEKUNDEN --teilt-alles
//     the same, open for writing while others may do anything with it,
//     as a trainer that writes its save through its handle later.
//   zv_halter DATEI MILLISEKUNDEN INHALT
//     opens DATEI for its own save (others may only read it), holds it
//     MILLISEKUNDEN, then writes INHALT in place of the old content.
// Prints "offen" once the file is open.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 && argc != 4) return 2;
  const bool alles = argc == 4 && std::wcscmp(argv[3], L"--teilt-alles") == 0;
  const bool speichern = argc == 4 && !alles;
  const DWORD teilen =
      speichern ? FILE_SHARE_READ
      : alles   ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                : FILE_SHARE_READ | FILE_SHARE_WRITE;
  const HANDLE h =
      ::CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, teilen, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 1;
  std::printf("offen\n");
  std::fflush(stdout);
  const long dauer = std::wcstol(argv[2], nullptr, 10);
  ::Sleep(static_cast<DWORD>(speichern ? dauer : dauer * 1000));
  if (speichern) {
    std::string inhalt;
    for (const wchar_t* c = argv[3]; *c != L'\0'; ++c) {
      inhalt += static_cast<char>(*c);  // ASCII only
    }
    DWORD geschrieben = 0;
    if (::SetFilePointer(h, 0, nullptr, FILE_BEGIN) != 0 ||
        !::SetEndOfFile(h) ||
        !::WriteFile(h, inhalt.data(), static_cast<DWORD>(inhalt.size()),
                     &geschrieben, nullptr)) {
      return 1;
    }
  }
  ::CloseHandle(h);
  return 0;
}
