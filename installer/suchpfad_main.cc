// The installer's helper for the user's search path (PATH), run by the
// installer and the uninstaller from their temporary folder:
//   suchpfad eintragen ORDNER   adds ORDNER once, keeping the value's type
//   suchpfad austragen ORDNER   takes the entries naming ORDNER out again,
//                               and nothing else
// Whether there was a PATH before the first installation is kept under
// HKCU\Software\Zelvarin-Vertonung until the uninstallation. Exit status
// 0 when done, 1 when the registry could not be changed, 3 when PATH
// can't be read as a PATH (then it is left exactly as it is).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

#include "installer/suchpfad.h"
#include "system/utf16.h"

namespace {

constexpr const wchar_t* kUmgebung = L"Environment";
constexpr const wchar_t* kEigenerSchluessel = L"Software\\Zelvarin-Vertonung";

// Exit status: the value was left as it was because it can't be read as
// a PATH (another type, changing while read, no access).
constexpr int kUnlesbar = 3;

struct Wert {
  std::wstring text;
  DWORD typ = REG_EXPAND_SZ;
};

enum class Lesestand { kDa, kFehlt, kUnlesbar };

// The value `name` of HKCU\`schluessel`, unexpanded, into `wert`. Only a
// value that doesn't exist counts as missing; one of another type than
// REG_SZ or REG_EXPAND_SZ, one that changes between the two calls, or any
// other failure is unreadable.
Lesestand Lesen(const wchar_t* schluessel, const wchar_t* name, Wert& wert) {
  DWORD typ = 0, bytes = 0;
  LONG ergebnis =
      ::RegGetValueW(HKEY_CURRENT_USER, schluessel, name,
                     RRF_RT_ANY | RRF_NOEXPAND, &typ, nullptr, &bytes);
  if (ergebnis == ERROR_FILE_NOT_FOUND) return Lesestand::kFehlt;
  if (ergebnis != ERROR_SUCCESS || (typ != REG_SZ && typ != REG_EXPAND_SZ)) {
    return Lesestand::kUnlesbar;
  }
  std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
  DWORD platz = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  DWORD typ_danach = 0;
  ergebnis = ::RegGetValueW(HKEY_CURRENT_USER, schluessel, name,
                            RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                            &typ_danach, text.data(), &platz);
  if (ergebnis != ERROR_SUCCESS || typ_danach != typ || platz > bytes) {
    return Lesestand::kUnlesbar;
  }
  text.resize(::wcsnlen(text.c_str(), text.size()));
  wert = {text, typ};
  return Lesestand::kDa;
}

bool Schreiben(const wchar_t* schluessel, const wchar_t* name,
               const Wert& wert) {
  HKEY h = nullptr;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, schluessel, 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &h, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const LONG ergebnis = ::RegSetValueExW(
      h, name, 0, wert.typ, reinterpret_cast<const BYTE*>(wert.text.c_str()),
      static_cast<DWORD>((wert.text.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(h);
  return ergebnis == ERROR_SUCCESS;
}

bool Loeschen(const wchar_t* schluessel, const wchar_t* name) {
  const LONG ergebnis =
      ::RegDeleteKeyValueW(HKEY_CURRENT_USER, schluessel, name);
  return ergebnis == ERROR_SUCCESS || ergebnis == ERROR_FILE_NOT_FOUND;
}

std::string Aufloesen(std::string_view eintrag) {
  const std::wstring breit = zv::Utf16(eintrag);
  std::wstring ziel(32768, L'\0');
  const DWORD n = ::ExpandEnvironmentStringsW(breit.c_str(), ziel.data(),
                                              static_cast<DWORD>(ziel.size()));
  if (n == 0 || n > ziel.size()) return std::string(eintrag);
  ziel.resize(n - 1);
  return zv::Utf8(ziel);
}

// How entries of a value of type `typ` resolve: REG_SZ expands nothing.
zv::Aufloeser Aufloeser_Fuer(DWORD typ) {
  if (typ == REG_EXPAND_SZ) return &Aufloesen;
  return [](std::string_view eintrag) { return std::string(eintrag); };
}

void Bekanntgeben() {
  ::SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                        reinterpret_cast<LPARAM>(kUmgebung), SMTO_ABORTIFHUNG,
                        5000, nullptr);
}

// Adds the folder to PATH once. Whether there was a PATH before the first
// installation is kept (an update leaves the record), so that the
// uninstallation knows whether to remove an empty value.
int Eintragen(const std::wstring& ordner) {
  Wert vorher;
  const Lesestand stand = Lesen(kUmgebung, L"Path", vorher);
  if (stand == Lesestand::kUnlesbar) return kUnlesbar;
  Wert eintrag;
  if (Lesen(kEigenerSchluessel, L"PfadVorherTyp", eintrag) ==
      Lesestand::kFehlt) {
    const Wert typ{
        stand == Lesestand::kFehlt ? L"fehlt" : std::to_wstring(vorher.typ),
        REG_SZ};
    if (!Schreiben(kEigenerSchluessel, L"PfadVorherTyp", typ)) return 1;
  }
  Wert neu = vorher;
  neu.text = zv::Utf16(zv::Pfad_Mit_Ordner(
      zv::Utf8(vorher.text), zv::Utf8(ordner), Aufloeser_Fuer(vorher.typ)));
  if (stand == Lesestand::kDa && neu.text == vorher.text) return 0;
  // Whether the ";" before the folder was the learner's: it stays when
  // the folder goes.
  const bool eigenes_ende = !vorher.text.empty() && vorher.text.back() == L';';
  if (!Schreiben(kEigenerSchluessel, L"PfadEigenesEnde",
                 {eigenes_ende ? L"1" : L"0", REG_SZ}) ||
      !Schreiben(kUmgebung, L"Path", neu)) {
    return 1;
  }
  Bekanntgeben();
  return 0;
}

// Takes the entries that name the folder out of PATH, and nothing else:
// what the learner or other programs did to it meanwhile stays. The value
// goes only where there was none before the first installation and
// nothing else is left in it.
int Austragen(const std::wstring& ordner) {
  Wert jetzt, vorher_typ;
  const Lesestand stand = Lesen(kUmgebung, L"Path", jetzt);
  const bool fehlte = Lesen(kEigenerSchluessel, L"PfadVorherTyp", vorher_typ) ==
                          Lesestand::kDa &&
                      vorher_typ.text == L"fehlt";
  Wert ende;
  const bool eigenes_ende =
      Lesen(kEigenerSchluessel, L"PfadEigenesEnde", ende) == Lesestand::kDa &&
      ende.text == L"1";
  int status = 0;
  if (stand == Lesestand::kUnlesbar) {
    status = kUnlesbar;
  } else if (stand == Lesestand::kDa) {
    Wert neu = jetzt;
    neu.text = zv::Utf16(
        zv::Pfad_Ohne_Ordner(zv::Utf8(jetzt.text), zv::Utf8(ordner),
                             Aufloeser_Fuer(jetzt.typ), eigenes_ende));
    bool gelungen = true;
    if (neu.text.empty() && fehlte) {
      gelungen = Loeschen(kUmgebung, L"Path");
    } else if (neu.text != jetzt.text) {
      gelungen = Schreiben(kUmgebung, L"Path", neu);
    }
    if (!gelungen) return 1;
    Bekanntgeben();
  }
  ::RegDeleteTreeW(HKEY_CURRENT_USER, kEigenerSchluessel);
  return status;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const std::wstring befehl = argv[1], ordner = argv[2];
  if (befehl == L"eintragen") return Eintragen(ordner);
  if (befehl == L"austragen") return Austragen(ordner);
  return 2;
}
