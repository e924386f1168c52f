// The installer's helper for the user's search path (PATH), run by the
// installer and the uninstaller from their temporary folder:
//   suchpfad eintragen ORDNER   adds ORDNER once, keeping the value's type
//   suchpfad austragen ORDNER   takes it out again: the value as it was
//                               before (or no value, where there was none)
// What the PATH was before the installation is kept under
// HKCU\Software\Zelvarin-Vertonung until the uninstallation. Exit status
// 0 when done, 1 when the registry could not be changed.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <optional>
#include <string>

#include "installer/suchpfad.h"
#include "system/utf16.h"

namespace {

constexpr const wchar_t* kUmgebung = L"Environment";
constexpr const wchar_t* kEigenerSchluessel = L"Software\\Zelvarin-Vertonung";

struct Wert {
  std::wstring text;
  DWORD typ = REG_EXPAND_SZ;
};

// The value `name` of HKCU\`schluessel`, unexpanded; nothing when absent.
std::optional<Wert> Lesen(const wchar_t* schluessel, const wchar_t* name) {
  DWORD typ = 0, bytes = 0;
  const DWORD erlaubt = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
  if (::RegGetValueW(HKEY_CURRENT_USER, schluessel, name, erlaubt, &typ,
                     nullptr, &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
  bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (::RegGetValueW(HKEY_CURRENT_USER, schluessel, name, erlaubt, &typ,
                     text.data(), &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  text.resize(::wcsnlen(text.c_str(), text.size()));
  return Wert{text, typ};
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

void Bekanntgeben() {
  ::SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                        reinterpret_cast<LPARAM>(kUmgebung), SMTO_ABORTIFHUNG,
                        5000, nullptr);
}

// The record of the PATH before: its text, and its type as a number
// ("1" REG_SZ, "2" REG_EXPAND_SZ), or "fehlt" where there was none.
int Eintragen(const std::wstring& ordner) {
  const std::optional<Wert> vorher = Lesen(kUmgebung, L"Path");
  // The state before the first installation is kept; an update over an
  // installed version leaves it.
  if (!Lesen(kEigenerSchluessel, L"PfadVorherTyp")) {
    const Wert typ{vorher ? std::to_wstring(vorher->typ) : L"fehlt", REG_SZ};
    if (!Schreiben(kEigenerSchluessel, L"PfadVorherTyp", typ) ||
        !Schreiben(kEigenerSchluessel, L"PfadVorher",
                   {vorher ? vorher->text : L"", REG_SZ})) {
      return 1;
    }
  }
  Wert neu = vorher.value_or(Wert{});
  neu.text = zv::Utf16(
      zv::Pfad_Mit_Ordner(zv::Utf8(neu.text), zv::Utf8(ordner), &Aufloesen));
  if (vorher && neu.text == vorher->text) return 0;
  if (!Schreiben(kUmgebung, L"Path", neu) ||
      !Schreiben(kEigenerSchluessel, L"PfadNachher", {neu.text, REG_SZ})) {
    return 1;
  }
  Bekanntgeben();
  return 0;
}

int Austragen(const std::wstring& ordner) {
  const std::optional<Wert> jetzt = Lesen(kUmgebung, L"Path");
  const std::optional<Wert> typ = Lesen(kEigenerSchluessel, L"PfadVorherTyp");
  const std::optional<Wert> vorher = Lesen(kEigenerSchluessel, L"PfadVorher");
  const std::optional<Wert> nachher = Lesen(kEigenerSchluessel, L"PfadNachher");
  bool gelungen = true;
  if (jetzt && nachher && typ && vorher && jetzt->text == nachher->text) {
    // Nobody changed it since: exactly as before the installation.
    if (typ->text == L"fehlt") {
      gelungen = Loeschen(kUmgebung, L"Path");
    } else {
      const DWORD art = typ->text == L"1" ? REG_SZ : REG_EXPAND_SZ;
      gelungen = Schreiben(kUmgebung, L"Path", {vorher->text, art});
    }
  } else if (jetzt) {
    // Changed meanwhile: only the program's folder goes.
    Wert neu = *jetzt;
    neu.text = zv::Utf16(
        zv::Pfad_Ohne_Ordner(zv::Utf8(neu.text), zv::Utf8(ordner), &Aufloesen));
    if (neu.text != jetzt->text) {
      gelungen = neu.text.empty() && typ && typ->text == L"fehlt"
                     ? Loeschen(kUmgebung, L"Path")
                     : Schreiben(kUmgebung, L"Path", neu);
    }
  }
  if (!gelungen) return 1;
  ::RegDeleteTreeW(HKEY_CURRENT_USER, kEigenerSchluessel);
  Bekanntgeben();
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  const std::wstring befehl = argv[1], ordner = argv[2];
  if (befehl == L"eintragen") return Eintragen(ordner);
  if (befehl == L"austragen") return Austragen(ordner);
  return 2;
}
