// Per-user places, the running program and its resources on Windows.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h:
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include <string>

#include "system/dateien.h"
#include "system/umgebung.h"
#include "system/utf16.h"

namespace zv {
namespace {

std::wstring Umgebungsvariable(const wchar_t* name) {
  wchar_t puffer[32768];
  const DWORD n = ::GetEnvironmentVariableW(
      name, puffer, static_cast<DWORD>(std::size(puffer)));
  // On success n leaves out the terminating null; when the buffer is too small, n is the size
  // needed with the null. So n >= 32768 means no usable text, and an unset, an empty and an
  // overlong variable all come back as empty.
  if (n == 0 || n >= std::size(puffer)) return {};
  return std::wstring(puffer, n);
}

// A folder of the system's: as the environment variable `variable` gives
// it (which the system sets from the same place), else as the system
// keeps it (`ordner`), for a script that emptied the variable.
std::wstring Systemordner(const wchar_t* variable, REFKNOWNFOLDERID ordner) {
  std::wstring gefunden = Umgebungsvariable(variable);
  if (!gefunden.empty()) return gefunden;
  // Starts as null because CoTaskMemFree below runs whether or not the call succeeds, and it
  // accepts null. The text is copied into gefunden before the buffer is freed.
  PWSTR pfad = nullptr;
  if (::SHGetKnownFolderPath(ordner, 0, nullptr, &pfad) == S_OK &&
      pfad != nullptr) {
    gefunden = pfad;
  }
  ::CoTaskMemFree(pfad);
  return gefunden;
}

// The user's local application data folder.
std::wstring Lokale_Daten() {
  return Systemordner(L"LOCALAPPDATA", FOLDERID_LocalAppData);
}

}  // namespace

std::string Zwischenspeicher_Ordner() {
  const std::wstring lokal = Lokale_Daten();
  // An empty base would otherwise give \Zelvarin-Vertonung\Cache, a path from the root of the
  // current drive.
  if (lokal.empty()) return {};
  return Utf8(lokal + L"\\Zelvarin-Vertonung\\Cache");
}

std::string Nutzerdaten_Ordner() {
  const std::wstring lokal = Lokale_Daten();
  if (lokal.empty()) return {};
  return Utf8(lokal + L"\\Zelvarin-Vertonung");
}

std::vector<std::string> Ausweichordner() {
  std::vector<std::string> ordner;
  PWSTR pfad = nullptr;
  if (::SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &pfad) == S_OK &&
      pfad != nullptr) {
    ordner.push_back(Utf8(pfad));
  }
  ::CoTaskMemFree(pfad);
  wchar_t temp[MAX_PATH + 1];
  const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
  // 0 is a failure, and a value above MAX_PATH is the size needed, with temp not filled; in both
  // cases the list goes without this folder.
  if (n > 0 && n <= MAX_PATH) {
    std::wstring t(temp, n);
    while (!t.empty() && (t.back() == L'\\' || t.back() == L'/')) t.pop_back();
    ordner.push_back(Utf8(t));
  }
  return ordner;
}

unsigned long Prozessnummer() { return ::GetCurrentProcessId(); }

std::string Programmordner() {
  std::wstring pfad(32768, L'\0');
  const DWORD n = ::GetModuleFileNameW(nullptr, pfad.data(),
                                       static_cast<DWORD>(pfad.size()));
  pfad.resize(n);
  const std::size_t trenner = pfad.find_last_of(L"\\/");
  // If the call above failed, n is 0 and pfad is empty: no separator is found and the result is
  // ".", the current folder.
  return Utf8(trenner == std::wstring::npos ? L"." : pfad.substr(0, trenner));
}

std::string_view Eingebettete_Daten(const char* name) {
  const HRSRC quelle = ::FindResourceA(nullptr, name, MAKEINTRESOURCEA(10));
  if (quelle == nullptr) return {};
  const HGLOBAL geladen = ::LoadResource(nullptr, quelle);
  const DWORD groesse = ::SizeofResource(nullptr, quelle);
  const void* daten = geladen ? ::LockResource(geladen) : nullptr;
  if (daten == nullptr) return {};
  // The view points into the loaded program image, so nothing is freed and it stays valid while
  // the process runs. The length comes from the resource, so null bytes inside the data don't end
  // it.
  return std::string_view(static_cast<const char*>(daten), groesse);
}

std::optional<std::string> Ansi_Form(std::wstring_view text,
                                     unsigned codepage) {
  if (text.empty()) return std::string();
  // UTF-8 holds every character; the flags are refused for it.
  const bool utf8 = codepage == CP_UTF8;
  // Without this flag a missing character could become a similar one while ersetzt stays FALSE,
  // and the checks below would let it through.
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL ersetzt = FALSE;
  // This call measures: with no output buffer it returns the bytes needed, with no terminating
  // null because the input length is given.
  const int laenge = ::WideCharToMultiByte(
      codepage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0,
      nullptr, utf8 ? nullptr : &ersetzt);
  if (laenge <= 0 || ersetzt) return std::nullopt;
  std::string ansi(static_cast<std::size_t>(laenge), '\0');
  ::WideCharToMultiByte(codepage, flags, text.data(),
                        static_cast<int>(text.size()), ansi.data(), laenge,
                        nullptr, utf8 ? nullptr : &ersetzt);
  if (ersetzt) return std::nullopt;
  return ansi;
}

std::optional<std::string> Kurzer_Pfad(std::string_view pfad) {
  const std::wstring lang = Pfad(pfad).wstring();
  std::wstring kurz(32768, L'\0');
  DWORD n = ::GetShortPathNameW(lang.c_str(), kurz.data(),
                                static_cast<DWORD>(kurz.size()));
  // 0 is a failure, such as a path that doesn't exist; a value from the buffer's size up means it
  // didn't fit. Either way the long path goes on to Ansi_Form, which still gives a result if the
  // code page has all its characters.
  if (n == 0 || n >= kurz.size()) {
    kurz = lang;
  } else {
    kurz.resize(n);
  }
  // Into the ANSI code page, which is what the engine's fopen() reads.
  return Ansi_Form(kurz, ::GetACP());
}

std::string Gemeinsamer_Daten_Ordner() {
  const std::wstring gemeinsam =
      Systemordner(L"ProgramData", FOLDERID_ProgramData);
  if (gemeinsam.empty()) return {};
  return Utf8(gemeinsam + L"\\Zelvarin-Vertonung");
}

}  // namespace zv
