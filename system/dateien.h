// File system access of the tool: the only place that talks to the
// operating system about files. Paths are texts in UTF-8 (on Linux: the
// bytes as given); every failure throws a Fehler with a German message
// that names the path.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The file system path for a path text. On Windows, "/" in a "\\?\"
// path becomes "\", and a long path (from 240 characters) is made
// absolute with that prefix, so that it works past the old limit of 260.
std::filesystem::path Pfad(std::string_view text);

// The UTF-8 text of the file system path `pfad`.
std::string Pfadtext(const std::filesystem::path& pfad);

// True when `pfad` names an existing regular file (links followed).
bool Ist_Datei(std::string_view pfad);

// True when `pfad` names an existing folder (links followed).
bool Ist_Ordner(std::string_view pfad);

// Creates the one folder `pfad`; its parent must exist.
void Ordner_Anlegen(std::string_view pfad);

// Returns the whole content of the file at `pfad`.
std::string Datei_Lesen(std::string_view pfad);

// Reads the file at `pfad` in pieces of at most `stueckgroesse` bytes and
// hands each to `verarbeite`, in order; the last call has `letztes` set
// (with a possibly empty piece).
void Datei_Stueckweise_Lesen(
    std::string_view pfad, std::size_t stueckgroesse,
    const std::function<void(std::string_view stueck, bool letztes)>&
        verarbeite);

// What a file held when it was read: its length and a checksum of its
// bytes (64-bit FNV-1a), built up piece by piece. Two states differ
// whenever the content differs, short of a deliberate collision.
class Dateistand {
 public:
  void Hinzufuegen(std::string_view stueck);
  bool operator==(const Dateistand&) const = default;
  // The checksum as 16 hexadecimal digits.
  std::string Kennung() const;

 private:
  unsigned long long laenge_ = 0;
  unsigned long long pruefsumme_ = 14695981039346656037ull;
};

// The state of the file at `pfad` as it is now.
Dateistand Dateistand_Ermitteln(std::string_view pfad);

// What the file system tells of a file without reading it: its size and
// the time of its last change. A save by another program changes them;
// equal marks don't prove equal content (Dateistand does).
struct Dateimerkmale {
  unsigned long long groesse = 0;
  long long geaendert = 0;  // in the platform's units
  bool operator==(const Dateimerkmale&) const = default;
};

// The marks of the file at `pfad`; all zero where it can't be asked.
Dateimerkmale Dateimerkmale_Ermitteln(std::string_view pfad);

// Whether a written file goes to disk before it replaces its target, or
// later with Auf_Platte_Bringen (cheaper for many small files).
enum class Sicherung { kSofort, kSpaeter };

// Runs when a new file's content is complete and on disk, right before it
// takes the place of the old one; by throwing it keeps the old file (the
// save checks there that nobody else changed it meanwhile). See
// commit/einsetzen.h.
using Einsetzbedingung = std::function<void()>;

// Receives a file's content piece by piece.
using Schreibfunktion = std::function<void(std::string_view stueck)>;

// Returns when everything written so far to the file system that holds
// `pfad` is on disk.
void Auf_Platte_Bringen(std::string_view pfad);

// Throws a Fehler naming the cause when another program holds the file
// at `pfad` open in a way that would make replacing it fail (on Windows,
// a vocabulary trainer that has it open); returns otherwise.
void Schreibbar_Pruefen(std::string_view pfad);

// True when the file at `pfad` is write-protected: on POSIX systems its
// mode has no write bit at all (whoever runs the tool), on Windows it
// has the read-only attribute.
bool Ist_Schreibgeschuetzt(std::string_view pfad);

// Throws a Fehler naming the link when `pfad` is a symbolic link that the
// system's rule for shared folders would not follow: one in a folder that
// everyone may write to and that is sticky (/tmp, a class's exchange
// folder), owned neither by the user running the tool nor by the folder's
// owner. Such a link is another user's, and following it would let them
// choose which of the learner's files the tool writes. Returns otherwise
// (always on Windows).
void Verknuepfung_Pruefen(std::string_view pfad);

// Throws a Fehler when the name of the file at `pfad` (its last part) is
// longer than file systems allow (255 bytes on Linux, 255 characters on
// Windows), so that a run finds out before it has done any work.
void Name_Pruefen(std::string_view pfad);

// Creates the folder `pfad` (with every missing parent folder) for this
// user alone: made 0700 on POSIX systems, the missing parents too, an own
// folder of wider bits narrowed to that (parents that stand are left). Returns
// why it must not be used (German, for a note), or empty where it may: a folder
// that is a link of another user's, that belongs to another user, or that
// others may write to could hold what they put there. Throws a Fehler where it
// can't be made.
std::string Privaten_Ordner_Anlegen(std::string_view pfad);

// The content of the regular file at `pfad`, read without following a
// link and only up to `hoechstens` bytes; nothing where no file stands
// there. Throws a Fehler naming the file where it is no regular file (a
// link, a pipe, a device), is larger, or can't be read.
std::optional<std::string> Gewoehnliche_Datei_Lesen(
    std::string_view pfad, unsigned long long hoechstens);

// Creates the folder `pfad` with every missing parent folder.
void Ordner_Anlegen_Samt_Eltern(std::string_view pfad);

// A file in a folder, as Dateien_Im_Ordner lists it.
struct Ordnereintrag {
  std::string pfad;
  unsigned long long groesse = 0;
  std::filesystem::file_time_type zeit;  // last written
};

// The regular files directly in folder `pfad` whose names end in
// `endung`; empty when the folder doesn't exist.
std::vector<Ordnereintrag> Dateien_Im_Ordner(std::string_view pfad,
                                             std::string_view endung);

// The folders directly in folder `pfad`, with the time each was last
// changed; empty when the folder doesn't exist.
std::vector<Ordnereintrag> Unterordner(std::string_view pfad);

// Sets the time the file at `pfad` was last written to now.
void Zeit_Auffrischen(std::string_view pfad);

// Removes the file at `pfad`; false when it could not be removed.
bool Datei_Loeschen(std::string_view pfad);

// The paths of all regular files below folder `pfad`, relative to it,
// with "/" between folders, sorted.
std::vector<std::string> Dateien_Unter(std::string_view pfad);

// Renames folder `von` to `nach` in one step, where nothing is at `nach`
// yet; false (and `von` stays) when `nach` exists.
bool Ordner_Umbenennen_Wenn_Frei(std::string_view von, std::string_view nach);

// Removes folder `pfad` with everything in it, as far as it can.
void Ordner_Entfernen(std::string_view pfad);

// The folder and the bare name of the file at `pfad` ("" for the folder
// when `pfad` has none), split at its last "/" (and on Windows "\").
struct Ordner_Und_Name {
  std::string ordner, name;
};
Ordner_Und_Name Aufteilen(std::string_view pfad);

// Makes `pfad` the working folder, so that bare names mean files there.
void Arbeitsordner_Setzen(std::string_view pfad);

// `pfad` made absolute against the working folder as it is now; `pfad`
// itself where that can't be told.
std::string Absoluter_Pfad(std::string_view pfad);

// The German description of an operating system error.
std::string Fehlerbeschreibung(std::error_code fehler);

// True where `fehler` is the system refusing access: no permission, or a
// drive only to read.
bool Zugriff_Verweigert(std::error_code fehler);

}  // namespace zv
