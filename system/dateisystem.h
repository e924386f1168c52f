// The file system as a run uses it: writing a new file, putting it in the
// place of another, looking at the file a run read, the audio folder and
// its recordings, the lock against a second run, the checks of the names
// it will write, and the working folder. The run is handed one (the program's
// start builds it), and every decision that keeps a learner's file is made on
// it. One interface, the system's implementation for POSIX and for Windows
// beside it (dateien_posix.cc, dateien_windows.cc) and a scripted one for tests
// (skript_dateisystem.h), so that the decisions built on it (when to wait, when
// to try again, when a file counts as changed) are tested on every system with
// every failure the real one can show.
//
// Threading: the system's implementation holds no state and may be used
// from any thread; an object of another implementation from one thread at
// a time.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "system/dateien.h"

namespace zv {

// The outcome of one attempt to put a file in place.
struct Einsetzversuch {
  std::error_code fehler;  // unset: the file stands at its target
  // Another program had a file open for a moment (a trainer saving, a
  // virus scanner, a search indexer): a later attempt may succeed.
  bool voruebergehend = false;
  // Only for putting in place where nothing is yet: a file stands there.
  bool besetzt = false;
  // Only for Ersetzen_Und_Sichern: where the replaced file's content
  // stands now; empty where the file system could not keep it.
  std::filesystem::path alt;
  bool Gelungen() const { return !fehler && !besetzt; }
};

// A new file being written: piece by piece, then closed.
class Neue_Datei {
 public:
  virtual ~Neue_Datei() = default;
  // Appends `stueck`; unset on success.
  virtual std::error_code Schreiben(std::string_view stueck) = 0;
  // Flushes the content to disk where `sicherung` asks for it (Windows:
  // always) and closes the file; unset on success.
  virtual std::error_code Abschliessen(Sicherung sicherung) = 0;
};

// The lock a run holds on one vocabulary file; released when it goes.
class Sperre {
 public:
  virtual ~Sperre() = default;
};

class Dateisystem {
 public:
  virtual ~Dateisystem() = default;

  // Creates the new file `pfad`, where nothing may stand yet. It takes the
  // permission bits and, where the process may set them, the owner and
  // group of the file `vorbild` (POSIX; nothing where there is none); a
  // folder as `vorbild` gives its read and write bits only (a private
  // folder's files are private).
  // Null with `fehler` set on failure.
  virtual std::unique_ptr<Neue_Datei> Anlegen(
      const std::filesystem::path& pfad, const std::filesystem::path& vorbild,
      std::error_code& fehler) = 0;

  // Puts the complete file `neu` in the place of the file `ziel`, which
  // exists: in one step, keeping `ziel`'s attributes and security
  // settings (Windows). Where the system gives up halfway, `ziel` may be
  // gone afterwards; the caller looks.
  virtual Einsetzversuch Ersetzen(const std::filesystem::path& ziel,
                                  const std::filesystem::path& neu) = 0;

  // As Ersetzen, and the file that stood at `ziel` is kept in the same
  // step: under `neu`'s name (POSIX, an exchange of the two) or under
  // `sicherung`, a free name beside it (Windows); the outcome's `alt` says
  // where. Where the file system can keep nothing in the same step, a
  // plain Ersetzen, `alt` empty.
  virtual Einsetzversuch Ersetzen_Und_Sichern(
      const std::filesystem::path& ziel, const std::filesystem::path& neu,
      const std::filesystem::path& sicherung) = 0;

  // Moves the file `neu` to `ziel` in one step: over whatever file stands
  // there with `ueberschreiben`, else only where nothing is (`besetzt`
  // where a file is).
  virtual Einsetzversuch Verschieben(const std::filesystem::path& neu,
                                     const std::filesystem::path& ziel,
                                     bool ueberschreiben) = 0;

  // Removes the file `pfad`, quietly where it can't.
  virtual void Loeschen(const std::filesystem::path& pfad) = 0;

  // True when anything stands at `pfad`.
  virtual bool Vorhanden(const std::filesystem::path& pfad) = 0;

  // True when a folder stands at `pfad` (links followed).
  virtual bool Ist_Ordner(const std::filesystem::path& pfad) = 0;

  // True when a regular file stands at `pfad` (links followed).
  virtual bool Ist_Datei(const std::filesystem::path& pfad) = 0;

  // Creates the one folder `pfad`, whose parent must exist; unset when it
  // was made, `file_exists` when anything stands there already.
  virtual std::error_code Ordner_Anlegen(const std::filesystem::path& pfad) = 0;

  // True when the file at `pfad` is write-protected (POSIX: no write bit
  // at all; Windows: the read-only attribute).
  virtual bool Schreibgeschuetzt(const std::filesystem::path& pfad) = 0;

  // Returns when everything written so far to the file system that holds
  // `pfad` is on disk.
  virtual void Auf_Platte_Bringen(const std::filesystem::path& pfad) = 0;

  // True when another program holds `pfad` open so that replacing or
  // removing it fails now (Windows; never on POSIX).
  virtual bool Gehalten(const std::filesystem::path& pfad) = 0;

  // The size and time of the file at `pfad`; all zero where it can't be
  // asked.
  virtual Dateimerkmale Merkmale(std::string_view pfad) = 0;

  // Reads the file at `pfad` piece by piece, as Datei_Stueckweise_Lesen;
  // throws a Fehler naming the file where it can't be read.
  virtual void Lesen(std::string_view pfad, std::size_t stueckgroesse,
                     const std::function<void(std::string_view stueck,
                                              bool letztes)>& verarbeite) = 0;

  // Lets `dauer` pass.
  virtual void Warten(std::chrono::milliseconds dauer) = 0;

  // Takes the lock of the vocabulary file `pfad` for this run, shared by
  // every name that leads to the file; it holds until the returned object
  // goes. Throws a Fehler naming the file when another run holds it.
  virtual std::unique_ptr<Sperre> Sperren(std::string_view pfad) = 0;

  // Waits until no other process holds the turn at `pfad` (a file in a
  // folder of this user's own, made where missing), at most `frist`, and
  // holds the turn until the returned object goes: runs of one user take
  // turns. After `frist`, or where the file can't be made or locked, the
  // caller goes on without the turn (nothing waits for ever).
  virtual std::unique_ptr<Sperre> Reihe_Abwarten(
      std::string_view pfad, std::chrono::milliseconds frist) = 0;

  // Throws a Fehler when `pfad` is a link that another user put into a
  // folder everyone may write to: the program doesn't follow it.
  virtual void Verknuepfung_Pruefen(std::string_view pfad) = 0;

  // Throws a Fehler naming `pfad` when its name is too long for the file
  // system.
  virtual void Name_Pruefen(std::string_view pfad) = 0;

  // The file that replacing `pfad` writes: `pfad` itself, or the file a
  // link at `pfad` leads to (a Fehler for another user's link, see
  // Verknuepfung_Pruefen).
  virtual std::filesystem::path Ersetzungsziel(std::string_view pfad) = 0;

  // The folder `pfad` made absolute, as a learner reads it.
  virtual std::string Absoluter_Pfad(std::string_view pfad) = 0;

  // Makes `pfad` the working folder; throws a Fehler naming it where it
  // can't.
  virtual void Arbeitsordner_Setzen(std::string_view pfad) = 0;

  // The folders a rescue may write to when nothing beside the vocabulary
  // file can be written, most fitting first (see umgebung.h).
  virtual std::vector<std::string> Ausweichordner() = 0;
};

// The file system of the computer the tool runs on.
Dateisystem& System_Dateisystem();

}  // namespace zv
