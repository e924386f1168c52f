// Interruptions on Windows: Ctrl-C, Ctrl-Break and closing the console
// window. The handler runs on a thread of its own.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstring>
#include <string>

#include "system/abbruch.h"

namespace zv {
namespace {

constexpr int kPlaetze = 4;
constexpr std::size_t kPfadlaenge = 32768;
wchar_t pfade[kPlaetze][kPfadlaenge];
wchar_t solange[kPlaetze][kPfadlaenge];  // empty: always
volatile LONG belegt[kPlaetze];
// The error stream as it was at the start: a library muted for a moment
// points the standard handle at NUL, and the message must not go there.
HANDLE fehlerausgabe = INVALID_HANDLE_VALUE;

// Held by the run while it puts a file in place, and by the handler
// before it cleans up: the handler never runs beside a ReplaceFileW.
struct Aufschub {
  Aufschub() { ::InitializeCriticalSection(&abschnitt); }
  CRITICAL_SECTION abschnitt;
};
Aufschub aufschub;
// How deep the thread that holds the section is in it.
int aufschub_tiefe = 0;

void Meldung_Ausgeben() {
  const HANDLE fehler = fehlerausgabe;
  if (fehler == nullptr || fehler == INVALID_HANDLE_VALUE) return;
  const std::string utf8 = std::string("\r\n") + kAbbruchMeldung + "\r\n";
  DWORD modus = 0, geschrieben = 0;
  if (::GetConsoleMode(fehler, &modus)) {
    wchar_t breit[512];
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(),
                                        static_cast<int>(utf8.size()), breit,
                                        static_cast<int>(std::size(breit)));
    ::WriteConsoleW(fehler, breit, static_cast<DWORD>(n), &geschrieben,
                    nullptr);
  } else {
    ::WriteFile(fehler, utf8.data(), static_cast<DWORD>(utf8.size()),
                &geschrieben, nullptr);
  }
}

BOOL WINAPI Abbruch_Behandeln(DWORD ereignis) {
  switch (ereignis) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: break;
    default: return FALSE;
  }
  // Never released: the process ends while the handler holds it, so the
  // run starts no further replacement.
  ::EnterCriticalSection(&aufschub.abschnitt);
  intern::Abbruch_Aufraeumen();
  Meldung_Ausgeben();
  ::ExitProcess(kAbbruchStatus);
}

}  // namespace

namespace intern {
bool Abbruch_Aufgeschoben() {
  // Entered again by the thread that holds it; at once by no other.
  if (!::TryEnterCriticalSection(&aufschub.abschnitt)) return false;
  const bool gehalten = aufschub_tiefe > 0;
  ::LeaveCriticalSection(&aufschub.abschnitt);
  return gehalten;
}

void Abbruch_Aufraeumen() {
  // A file still open for writing is removed once its handle closes,
  // which ending the process does.
  for (int i = 0; i < kPlaetze; ++i) {
    if (!belegt[i]) continue;
    if (solange[i][0] != L'\0' &&
        ::GetFileAttributesW(solange[i]) == INVALID_FILE_ATTRIBUTES) {
      continue;
    }
    ::DeleteFileW(pfade[i]);
  }
}
}  // namespace intern

void Abbruch_Abfangen() {
  const HANDLE standard = ::GetStdHandle(STD_ERROR_HANDLE);
  if (standard == nullptr || standard == INVALID_HANDLE_VALUE ||
      !::DuplicateHandle(::GetCurrentProcess(), standard, ::GetCurrentProcess(),
                         &fehlerausgabe, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    fehlerausgabe = standard;
  }
  ::SetConsoleCtrlHandler(&Abbruch_Behandeln, TRUE);
}

Abbruch_Aufschieben::Abbruch_Aufschieben() {
  ::EnterCriticalSection(&aufschub.abschnitt);
  ++aufschub_tiefe;
}

Abbruch_Aufschieben::~Abbruch_Aufschieben() {
  --aufschub_tiefe;
  ::LeaveCriticalSection(&aufschub.abschnitt);
}

Beim_Abbruch_Loeschen::Beim_Abbruch_Loeschen(
    const std::filesystem::path& pfad,
    const std::filesystem::path& solange_da) {
  const std::wstring& text = pfad.native();
  const std::wstring& bedingung = solange_da.native();
  if (text.size() >= kPfadlaenge || bedingung.size() >= kPfadlaenge) return;
  for (int i = 0; i < kPlaetze; ++i) {
    if (belegt[i]) continue;
    std::memcpy(pfade[i], text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(solange[i], bedingung.c_str(),
                (bedingung.size() + 1) * sizeof(wchar_t));
    ::InterlockedExchange(&belegt[i], 1);
    platz_ = i;
    return;
  }
}

Beim_Abbruch_Loeschen::~Beim_Abbruch_Loeschen() {
  if (platz_ >= 0) ::InterlockedExchange(&belegt[platz_], 0);
}

}  // namespace zv
