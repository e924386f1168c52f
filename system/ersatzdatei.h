// A new version of a file, written beside it and put in its place in one
// step: the one path by which the tool replaces or creates a file (the
// vocabulary file, its copies, recordings, the cache, the voice data).
// It owns the temporary file from its creation to its end: removed on
// failure, on an interruption and when the object goes without having
// been put in place; kept only where it holds the only copy of the new
// content (a replacement that Windows gave up after the old file went).
//
// Threading: one object is used from one thread. An interruption's
// cleanup (abbruch.h) runs on another thread on Windows; each attempt to
// put the file in place is shielded from it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "system/abbruch.h"
#include "system/dateien.h"
#include "system/dateisystem.h"

namespace zv {

class Ersatzdatei {
 public:
  // How often, and how far apart, putting the file in place is tried
  // while another program holds the target: about two seconds.
  static constexpr int kVersuche = 20;
  static constexpr std::chrono::milliseconds kTakt{100};

  // Starts a new version of the file at `pfad` (a link at `pfad` is
  // followed) by creating a temporary file in the same folder. It takes
  // the permission bits and owner of `vorbild` (empty: of the file it
  // replaces). Throws a Fehler naming `pfad` where it can't be created.
  explicit Ersatzdatei(std::string_view pfad, std::string_view vorbild = {},
                       Dateisystem& dateisystem = System_Dateisystem());
  ~Ersatzdatei();
  Ersatzdatei(const Ersatzdatei&) = delete;
  Ersatzdatei& operator=(const Ersatzdatei&) = delete;

  // Appends `stueck` to the new content; throws a Fehler naming `pfad` on
  // failure (a full disk, say).
  void Schreiben(std::string_view stueck);

  // Completes the new content (on disk now with Sicherung::kSofort) and
  // puts it in the place of whatever file stands at `pfad`. Right before
  // every attempt, `bedingung` (if given) runs; by throwing it keeps the
  // old file and nothing is replaced. While another program holds the
  // target, or an attempt fails for a moment, it waits and tries again,
  // asking `bedingung` again, for about two seconds; then it throws a
  // Fehler with the reason. Where the system gave up after the old file
  // had gone, the new content takes the name by a plain move, or, where
  // even that fails, stays in the temporary file, which the Fehler names.
  void Einsetzen(Sicherung sicherung, const Einsetzbedingung& bedingung = {});

  // Like Einsetzen, but only where nothing stands at `pfad` yet: false,
  // with the temporary file gone, where a file already stands there (also
  // one that another program put there a moment ago). Throws a Fehler
  // where a folder stands there or writing fails.
  bool Neu_Einsetzen(Sicherung sicherung);

 private:
  bool Platzieren(Sicherung sicherung, bool ueberschreiben,
                  const Einsetzbedingung& bedingung);
  Einsetzversuch Ein_Versuch(bool ueberschreiben);
  Einsetzversuch Geduldig_Verschieben();
  [[noreturn]] void Fehlschlag(std::error_code fehler);

  Dateisystem& dateisystem_;
  std::string pfad_;  // as the caller named it, for messages
  std::filesystem::path ziel_;
  std::filesystem::path temporaer_;
  Beim_Abbruch_Loeschen aufraeumen_;
  std::unique_ptr<Neue_Datei> datei_;
  bool erledigt_ = false;  // in place, or the only copy: it stays
};

}  // namespace zv
