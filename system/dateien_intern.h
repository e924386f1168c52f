// Pieces that the POSIX and the Windows file access share.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

#include "system/dateien.h"

namespace zv::intern {

// The longest name of a file that file systems allow: 255 bytes on Linux,
// 255 UTF-16 characters on Windows (a path's `native()` counts either).
inline constexpr std::size_t kLaengsterName = 255;

[[noreturn]] void Lesefehler(std::string_view pfad, std::error_code ec);
[[noreturn]] void Schreibfehler(std::string_view pfad, std::error_code ec);
[[noreturn]] void Ordnerfehler(std::string_view pfad, std::error_code ec);

// Ends the run: another run holds the lock on vocabulary file `pfad`.
[[noreturn]] void Sperre_Belegt(std::string_view pfad);

// Creates the one folder `pfad`: true when it was made, false with `ec`
// unset when something already stands there, false with `ec` set on
// failure.
bool Ordner_Erzeugen(std::string_view pfad, std::error_code& ec);

// The file that replacing `pfad` writes: `pfad` itself, or the file a
// link at `pfad` points to.
std::filesystem::path Ersetzungsziel(std::string_view pfad);

// A fresh name for the temporary file that will replace `ziel`, in the
// same folder, unique within process `prozess`.
std::filesystem::path Temporaerer_Pfad(const std::filesystem::path& ziel,
                                       unsigned long prozess);

// How a written temporary file takes its place.
enum class Einsetzen {
  kErsetzen,     // replaces whatever file is at the target
  kNurWennFrei,  // only where nothing is at the target yet
};

// Writes the content that `erzeuge` produces to a temporary file beside
// `pfad` and puts it in place as `art` says. Returns false only for
// kNurWennFrei when a file is already there. `bedingung` runs right before
// the file takes its place. The platform's part of
// Datei_Ersetzen_Stueckweise and Datei_Neu_Anlegen.
bool Schreiben_Und_Einsetzen(
    std::string_view pfad,
    const std::function<void(const Schreibfunktion&)>& erzeuge,
    Sicherung sicherung, std::string_view vorbild, Einsetzen art,
    const Einsetzbedingung& bedingung);

#ifdef _WIN32
// Puts the complete temporary file `temporaer` in the place of the
// existing file `ziel` with `ersetze` (ReplaceFileW, which keeps the old
// file's attributes and security settings), waiting while another program
// holds `ziel` for a moment. Where the replacement fails after the old file
// has gone (the system's documentation allows that), the temporary file is
// moved to the name instead. Returns true when the new content stands at
// `ziel`. Else the last error is set, and `einzige_kopie` tells whether
// the temporary file now holds the only copy (and must stay).
bool Ersetzen_Ohne_Verlust(const std::filesystem::path& ziel,
                           const std::filesystem::path& temporaer,
                           const std::function<bool()>& ersetze,
                           bool& einzige_kopie);
#endif

}  // namespace zv::intern
