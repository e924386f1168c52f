// Interruptions on Windows: Ctrl-C, Ctrl-Break and closing the console
// window. The handler runs on a thread of its own.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "system/abbruch.h"
#include "system/statuszeile.h"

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

// A text for the handler, ready to write: as UTF-16 for a console, as
// UTF-8 with CR LF elsewhere. The handler allocates nothing (the run's
// thread may stand still holding the heap's lock).
struct Fertiger_Text {
  wchar_t breit[2048];
  int breit_laenge = 0;
  char utf8[4096];
  int utf8_laenge = 0;

  void Setzen(std::string_view text) {
    std::string mit_cr;
    for (char c : text) {
      if (c == '\n') mit_cr += '\r';
      mit_cr += c;
    }
    utf8_laenge = static_cast<int>(std::min(mit_cr.size(), sizeof utf8));
    std::memcpy(utf8, mit_cr.data(), static_cast<std::size_t>(utf8_laenge));
    breit_laenge = ::MultiByteToWideChar(CP_UTF8, 0, utf8, utf8_laenge, breit,
                                         static_cast<int>(std::size(breit)));
  }
};

// The message in two places: one is written while the handler may read
// the other. -1: kAbbruchMeldung.
Fertiger_Text meldungen[2];
Fertiger_Text standardmeldung;
volatile LONG aktuelle_meldung = -1;
volatile LONG statuszeile = 0;  // characters the status line takes
// The console's line width as the status line last told it; 0: none.
std::size_t zeilenbreite = 0;
// After Ctrl-C: the line asking for Enter, and the run's thread, held
// still while the window waits.
Fertiger_Text pausenzeile;
volatile LONG mit_pause = 0;
HANDLE hauptfaden = nullptr;

void Ausgeben(const Fertiger_Text& text) {
  const HANDLE fehler = fehlerausgabe;
  if (fehler == nullptr || fehler == INVALID_HANDLE_VALUE) return;
  DWORD modus = 0, geschrieben = 0;
  if (::GetConsoleMode(fehler, &modus)) {
    ::WriteConsoleW(fehler, text.breit, static_cast<DWORD>(text.breit_laenge),
                    &geschrieben, nullptr);
  } else {
    ::WriteFile(fehler, text.utf8, static_cast<DWORD>(text.utf8_laenge),
                &geschrieben, nullptr);
  }
}

void Meldung_Ausgeben() {
  const HANDLE fehler = fehlerausgabe;
  if (fehler == nullptr || fehler == INVALID_HANDLE_VALUE) return;
  DWORD geschrieben = 0, modus = 0;
  const bool konsole = ::GetConsoleMode(fehler, &modus) != 0;
  const LONG zeichen = statuszeile;
  if (konsole && zeichen > 0) {
    // The status line cleared first: nothing of it stays above.
    static wchar_t leer[512];
    for (wchar_t& c : leer) c = L' ';
    ::WriteConsoleW(fehler, L"\r", 1, &geschrieben, nullptr);
    ::WriteConsoleW(fehler, leer,
                    static_cast<DWORD>(std::min<LONG>(zeichen, 512)),
                    &geschrieben, nullptr);
    ::WriteConsoleW(fehler, L"\r", 1, &geschrieben, nullptr);
  } else if (konsole) {
    ::WriteConsoleW(fehler, L"\r\n", 2, &geschrieben, nullptr);
  } else {
    ::WriteFile(fehler, "\r\n", 2, &geschrieben, nullptr);
  }
  const LONG welche = aktuelle_meldung;
  Ausgeben(welche < 0 ? standardmeldung : meldungen[welche]);
  if (konsole) {
    ::WriteConsoleW(fehler, L"\r\n", 2, &geschrieben, nullptr);
  } else {
    ::WriteFile(fehler, "\r\n", 2, &geschrieben, nullptr);
  }
}

// Shows the pause line and waits for Enter on the console's own input.
void Auf_Eingabetaste_Warten_Im_Abbruch() {
  Ausgeben(pausenzeile);
  const HANDLE eingabe = ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
  if (eingabe == INVALID_HANDLE_VALUE) return;
  ::FlushConsoleInputBuffer(eingabe);
  wchar_t zeichen[64];
  DWORD gelesen = 0;
  ::ReadConsoleW(eingabe, zeichen, 64, &gelesen, nullptr);
  ::CloseHandle(eingabe);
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
  // A window that closes goes anyway; after Ctrl-C in a window of its own
  // the run stands still, so that nothing more is written below the
  // message while it is read.
  const bool warten = mit_pause != 0 && (ereignis == CTRL_C_EVENT ||
                                         ereignis == CTRL_BREAK_EVENT);
  if (warten && hauptfaden != nullptr) ::SuspendThread(hauptfaden);
  intern::Abbruch_Aufraeumen();
  Meldung_Ausgeben();
  if (warten) Auf_Eingabetaste_Warten_Im_Abbruch();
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

void Abbruchmeldung_Setzen(std::string_view meldung) {
  const LONG frei = aktuelle_meldung == 0 ? 1 : 0;
  meldungen[frei].Setzen(zeilenbreite > 0 ? Umbrochen(meldung, zeilenbreite)
                                          : std::string(meldung));
  ::InterlockedExchange(&aktuelle_meldung, frei);
}

void Abbruch_Statuszeile(std::size_t zeichen, std::size_t breite) {
  ::InterlockedExchange(&statuszeile,
                        static_cast<LONG>(std::min<std::size_t>(zeichen, 512)));
  zeilenbreite = breite;
}

void Abbruch_Mit_Pause(std::string_view zeile) {
  pausenzeile.Setzen(std::string(zeile) + "\n");
  ::InterlockedExchange(&mit_pause, 1);
}

void Abbruch_Abfangen() {
  standardmeldung.Setzen(kAbbruchMeldung);
  ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(),
                    ::GetCurrentProcess(), &hauptfaden, THREAD_SUSPEND_RESUME,
                    FALSE, 0);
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
