// File reading and atomic replacement on Windows.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <atomic>
#include <memory>
#include <system_error>

#include "system/dateien.h"
#include "system/dateien_intern.h"
#include "system/dateisystem.h"
#include "system/fehler.h"
#include "system/utf16.h"

namespace zv {
namespace {

// The portable error for the last Win32 error, so that messages can name
// the common causes.
std::error_code Letzter_Fehler() {
  const DWORD code = ::GetLastError();
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return std::make_error_code(std::errc::device_or_resource_busy);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return std::make_error_code(std::errc::file_exists);
    case ERROR_FILENAME_EXCED_RANGE:
      return std::make_error_code(std::errc::filename_too_long);
    case ERROR_INVALID_NAME:
      return std::make_error_code(std::errc::invalid_argument);
    case ERROR_DIRECTORY:
      return std::make_error_code(std::errc::is_a_directory);
    default:
      return std::error_code(static_cast<int>(code), std::system_category());
  }
}

// True when another program holds `pfad` open so that it can't be
// replaced or removed now: opened as the replacement needs it, to be
// deleted while others may read and write.
// True when an open of `pfad` with `zugriff`, letting others do what
// `teilen` allows, fails because another program has the file open.
bool Oeffnen_Scheitert_Am_Teilen(const std::filesystem::path& pfad,
                                 DWORD zugriff, DWORD teilen) {
  const HANDLE h = ::CreateFileW(pfad.c_str(), zugriff, teilen, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    ::CloseHandle(h);
    return false;
  }
  const DWORD grund = ::GetLastError();
  return grund == ERROR_SHARING_VIOLATION || grund == ERROR_LOCK_VIOLATION;
}

bool Gehalten(const std::filesystem::path& pfad) {
  // A holder that doesn't let others delete or replace the file (a word
  // processor, most trainers).
  if (Oeffnen_Scheitert_Am_Teilen(
          pfad, DELETE,
          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE)) {
    return true;
  }
  // A holder that lets others do anything but has the file open for
  // writing: a later write through its handle would go into the replaced
  // file. An open that denies writing to others fails beside it, and
  // succeeds beside a mere reader.
  return Oeffnen_Scheitert_Am_Teilen(pfad, GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_DELETE);
}

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  bool Schliessen() {
    const HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return h == INVALID_HANDLE_VALUE || ::CloseHandle(h) != 0;
  }

 private:
  HANDLE h_;
};

// `pfad` as an absolute path (a "\\?\" path already is one).
std::wstring Absolut(const std::filesystem::path& pfad) {
  const std::wstring& text = pfad.native();
  const DWORD laenge = ::GetFullPathNameW(text.c_str(), 0, nullptr, nullptr);
  std::wstring voll(laenge, L'\0');
  const DWORD n =
      ::GetFullPathNameW(text.c_str(), laenge, voll.data(), nullptr);
  if (n == 0 || n >= laenge) return text;
  voll.resize(n);
  return voll;
}

bool Alles_Schreiben(HANDLE h, std::string_view inhalt) {
  while (!inhalt.empty()) {
    const DWORD stueck =
        static_cast<DWORD>(std::min<std::size_t>(inhalt.size(), 1u << 30));
    DWORD geschrieben = 0;
    if (!::WriteFile(h, inhalt.data(), stueck, &geschrieben, nullptr)) {
      return false;
    }
    // Success with nothing written would repeat for ever: a failure.
    if (geschrieben == 0) {
      ::SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    inhalt.remove_prefix(geschrieben);
  }
  return true;
}

}  // namespace

using intern::Lesefehler;
using intern::Schreibfehler;

std::filesystem::path Pfad(std::string_view text) {
  // Path texts are UTF-8; Windows paths are UTF-16.
  std::wstring breit = Utf16(text);
  const std::wstring_view kPraefix = L"\\\\?\\";
  if (breit.starts_with(kPraefix)) {
    // In such paths only "\" separates: a link's "/" must become one.
    for (wchar_t& c : breit) {
      if (c == L'/') c = L'\\';
    }
    return std::filesystem::path(breit);
  }
  // Long in itself, or relative in a long working folder: the name of a
  // recording in a deep folder goes past 260 characters too.
  const bool relativ = !breit.starts_with(L"\\") && !breit.starts_with(L"/") &&
                       !(breit.size() >= 3 && breit[1] == L':' &&
                         (breit[2] == L'\\' || breit[2] == L'/'));
  if (breit.size() >= 240 ||
      (relativ && ::GetCurrentDirectoryW(0, nullptr) + breit.size() >= 240)) {
    const DWORD laenge = ::GetFullPathNameW(breit.c_str(), 0, nullptr, nullptr);
    std::wstring voll(laenge, L'\0');
    const DWORD m =
        ::GetFullPathNameW(breit.c_str(), laenge, voll.data(), nullptr);
    if (m > 0 && m < laenge) {
      voll.resize(m);
      if (voll.starts_with(L"\\\\")) {
        return std::filesystem::path(L"\\\\?\\UNC\\" + voll.substr(2));
      }
      return std::filesystem::path(std::wstring(kPraefix) + voll);
    }
  }
  return std::filesystem::path(breit);
}

bool Ist_Datei(std::string_view pfad) {
  const DWORD a = ::GetFileAttributesW(Pfad(pfad).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

Dateimerkmale Dateimerkmale_Ermitteln(std::string_view pfad) {
  WIN32_FILE_ATTRIBUTE_DATA info;
  if (!::GetFileAttributesExW(Pfad(pfad).c_str(), GetFileExInfoStandard,
                              &info)) {
    return {};
  }
  return {
      (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) |
          info.nFileSizeLow,
      static_cast<long long>(
          (static_cast<unsigned long long>(info.ftLastWriteTime.dwHighDateTime)
           << 32) |
          info.ftLastWriteTime.dwLowDateTime)};
}

bool Ist_Ordner(std::string_view pfad) {
  const DWORD a = ::GetFileAttributesW(Pfad(pfad).c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void Schreibbar_Pruefen(std::string_view pfad) {
  // A trainer that holds the file open so that the final replacement
  // would fail makes this fail now, before any request.
  if (Gehalten(Pfad(pfad))) {
    Schreibfehler(pfad,
                  std::make_error_code(std::errc::device_or_resource_busy));
  }
}

namespace intern {

bool Ordner_Erzeugen(std::string_view pfad, std::error_code& ec) {
  if (::CreateDirectoryW(Pfad(pfad).c_str(), nullptr)) return true;
  if (::GetLastError() != ERROR_ALREADY_EXISTS) ec = Letzter_Fehler();
  return false;
}

}  // namespace intern

void Datei_Stueckweise_Lesen(
    std::string_view pfad, std::size_t stueckgroesse,
    const std::function<void(std::string_view, bool)>& verarbeite) {
  if (Ist_Ordner(pfad)) {
    Lesefehler(pfad, std::make_error_code(std::errc::is_a_directory));
  }
  // FILE_SHARE_DELETE: a trainer that saves by renaming or ReplaceFile
  // while the run reads or compares is not refused.
  Handle h(::CreateFileW(Pfad(pfad).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                         nullptr));
  if (h.get() == INVALID_HANDLE_VALUE) Lesefehler(pfad, Letzter_Fehler());
  std::unique_ptr<char[]> puffer(new char[stueckgroesse]);
  for (;;) {
    DWORD gelesen = 0;
    if (!::ReadFile(h.get(), puffer.get(), static_cast<DWORD>(stueckgroesse),
                    &gelesen, nullptr)) {
      Lesefehler(pfad, Letzter_Fehler());
    }
    verarbeite(std::string_view(puffer.get(), gelesen), gelesen == 0);
    if (gelesen == 0) return;
  }
}

namespace {

// A new file, written through its handle.
class Windows_Neue_Datei : public Neue_Datei {
 public:
  explicit Windows_Neue_Datei(HANDLE h) : h_(h) {}
  std::error_code Schreiben(std::string_view stueck) override {
    return Alles_Schreiben(h_.get(), stueck) ? std::error_code()
                                             : Letzter_Fehler();
  }
  std::error_code Abschliessen(Sicherung) override {
    // Windows has no cheap later flush of a whole volume: every file goes
    // to disk here, whatever the caller allows.
    if (!::FlushFileBuffers(h_.get()) || !h_.Schliessen()) {
      return Letzter_Fehler();
    }
    return {};
  }

 private:
  Handle h_;
};

// The outcome of a call that set the last error. Virus scanners, search
// indexers and cloud sync open new and replaced files for a moment, and a
// replacement then fails with a sharing violation or denied access, or
// (ReplaceFileW) halfway: such a failure may pass.
Einsetzversuch Versuch_Aus(bool gelungen) {
  Einsetzversuch versuch;
  if (gelungen) return versuch;
  const DWORD grund = ::GetLastError();
  versuch.voruebergehend = grund == ERROR_SHARING_VIOLATION ||
                           grund == ERROR_LOCK_VIOLATION ||
                           grund == ERROR_ACCESS_DENIED ||
                           grund == ERROR_UNABLE_TO_REMOVE_REPLACED ||
                           grund == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
                           grund == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
  versuch.fehler = Letzter_Fehler();
  return versuch;
}

class Windows_Dateisystem : public intern::System_Dateisystem_Basis {
 public:
  std::unique_ptr<Neue_Datei> Anlegen(const std::filesystem::path& pfad,
                                      const std::filesystem::path&,
                                      std::error_code& fehler) override {
    // FILE_SHARE_DELETE lets an interruption remove the file while it is
    // still being written.
    const HANDLE h =
        ::CreateFileW(pfad.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      fehler = Letzter_Fehler();
      return nullptr;
    }
    return std::make_unique<Windows_Neue_Datei>(h);
  }

  Einsetzversuch Ersetzen(const std::filesystem::path& ziel,
                          const std::filesystem::path& neu) override {
    // Given absolute paths: relative ones are not reliably resolved.
    const std::wstring alt = Absolut(ziel), ersatz = Absolut(neu);
    if (alt.size() < MAX_PATH && ersatz.size() < MAX_PATH) {
      // Keeps the old file's attributes and security settings.
      return Versuch_Aus(::ReplaceFileW(alt.c_str(), ersatz.c_str(), nullptr,
                                        REPLACEFILE_IGNORE_MERGE_ERRORS,
                                        nullptr, nullptr) != 0);
    }
    // Past MAX_PATH, Wine's ReplaceFileW writes the names beyond a buffer
    // of its own (seen as a crash with a 339-character name): a move in
    // one step instead, and the old file's attributes put on the new one.
    const DWORD attribute = ::GetFileAttributesW(alt.c_str());
    const Einsetzversuch versuch = Versuch_Aus(
        ::MoveFileExW(ersatz.c_str(), alt.c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0);
    if (versuch.Gelungen() && attribute != INVALID_FILE_ATTRIBUTES) {
      ::SetFileAttributesW(alt.c_str(), attribute);
    }
    return versuch;
  }

  Einsetzversuch Ersetzen_Und_Sichern(
      const std::filesystem::path& ziel, const std::filesystem::path& neu,
      const std::filesystem::path& sicherung) override {
    const std::wstring alt = Absolut(ziel), ersatz = Absolut(neu),
                       kopie = Absolut(sicherung);
    if (alt.size() >= MAX_PATH || ersatz.size() >= MAX_PATH ||
        kopie.size() >= MAX_PATH) {
      // Past MAX_PATH only the move in one step (see Ersetzen): it keeps
      // nothing of the old file.
      return Ersetzen(ziel, neu);
    }
    // The replaced file goes to the backup name in the same call.
    Einsetzversuch versuch = Versuch_Aus(
        ::ReplaceFileW(alt.c_str(), ersatz.c_str(), kopie.c_str(),
                       REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0);
    if (versuch.Gelungen()) versuch.alt = sicherung;
    return versuch;
  }

  Einsetzversuch Verschieben(const std::filesystem::path& neu,
                             const std::filesystem::path& ziel,
                             bool ueberschreiben) override {
    // Without MOVEFILE_REPLACE_EXISTING the move fails where the name is
    // taken.
    Einsetzversuch versuch = Versuch_Aus(
        ::MoveFileExW(neu.c_str(), ziel.c_str(),
                      MOVEFILE_WRITE_THROUGH |
                          (ueberschreiben ? MOVEFILE_REPLACE_EXISTING : 0)) !=
        0);
    if (!ueberschreiben &&
        versuch.fehler == std::make_error_code(std::errc::file_exists)) {
      versuch = {};
      versuch.besetzt = true;
    }
    return versuch;
  }

  void Loeschen(const std::filesystem::path& pfad) override {
    ::DeleteFileW(pfad.c_str());
  }

  bool Vorhanden(const std::filesystem::path& pfad) override {
    return ::GetFileAttributesW(pfad.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  bool Ist_Ordner(const std::filesystem::path& pfad) override {
    const DWORD a = ::GetFileAttributesW(pfad.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }

  bool Gehalten(const std::filesystem::path& pfad) override {
    return zv::Gehalten(pfad);
  }
};

}  // namespace

Dateisystem& System_Dateisystem() {
  static Windows_Dateisystem system;
  return system;
}

namespace intern {
unsigned long Prozessnummer() { return ::GetCurrentProcessId(); }
}  // namespace intern

std::string Absoluter_Pfad(std::string_view pfad) {
  // GetFullPathNameW keeps a server's share ("\\server\share\...") and a
  // "\\?\" path as they are; std::filesystem::absolute made the first a
  // folder of the current drive.
  return Utf8(Absolut(std::filesystem::path(Utf16(pfad))));
}

std::string Privaten_Ordner_Anlegen(std::string_view pfad) {
  // The profile's folders are the user's own already.
  Ordner_Anlegen_Samt_Eltern(pfad);
  return {};
}

std::optional<std::string> Gewoehnliche_Datei_Lesen(
    std::string_view pfad, unsigned long long hoechstens) {
  const std::filesystem::path name = Pfad(pfad);
  // A link or junction is opened as itself, not followed.
  Handle h(::CreateFileW(name.c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                         nullptr));
  if (h.get() == INVALID_HANDLE_VALUE) {
    const DWORD grund = ::GetLastError();
    if (grund == ERROR_FILE_NOT_FOUND || grund == ERROR_PATH_NOT_FOUND) {
      return std::nullopt;
    }
    Lesefehler(pfad, Letzter_Fehler());
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileType(h.get()) != FILE_TYPE_DISK ||
      !::GetFileInformationByHandle(h.get(), &info) ||
      (info.dwFileAttributes &
       (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    throw Fehler("„" + std::string(pfad) + "“ ist keine gewöhnliche Datei");
  }
  const unsigned long long groesse =
      (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) |
      info.nFileSizeLow;
  if (groesse > hoechstens) {
    throw Fehler("„" + std::string(pfad) + "“ ist größer als erwartet");
  }
  std::string inhalt(static_cast<std::size_t>(groesse), '\0');
  DWORD gelesen = 0;
  if (groesse > 0 &&
      !::ReadFile(h.get(), inhalt.data(), static_cast<DWORD>(groesse), &gelesen,
                  nullptr)) {
    Lesefehler(pfad, Letzter_Fehler());
  }
  inhalt.resize(gelesen);
  return inhalt;
}

void Verknuepfung_Pruefen(std::string_view) {
  // Windows' folders have no sticky rule; making a link there needs a
  // right that learners don't have.
}

bool Ist_Schreibgeschuetzt(std::string_view pfad) {
  const DWORD attribute = ::GetFileAttributesW(Pfad(pfad).c_str());
  return attribute != INVALID_FILE_ATTRIBUTES &&
         (attribute & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
         (attribute & FILE_ATTRIBUTE_READONLY) != 0;
}

void Auf_Platte_Bringen(std::string_view) {
  // Each file was flushed when it was written.
}

}  // namespace zv
