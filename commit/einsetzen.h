// When and how a new version of a file is put in place: the policy over
// the mechanics of Atomare_Datei. One loop decides every attempt: it
// waits while another program holds the target, asks the caller's
// condition before every attempt to take the name, tries again after a
// failure that may pass, and after a replacement that the system gave up
// halfway (the old file gone, the new one not moved) takes the name only
// while it is still free, so that a save another program made into the
// freed name meanwhile stays.
//
// Threading: as the Dateisystem it is given.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include "system/atomare_datei.h"
#include "system/dateien.h"
#include "system/dateisystem.h"

namespace zv {

// How often, and how far apart, putting a file in place is tried while
// another program holds the target or an attempt fails for a moment:
// about two seconds.
struct Einsetzgeduld {
  static constexpr int kVersuche = 20;
  static constexpr std::chrono::milliseconds kTakt{100};
};

// Completes `datei` (on disk now with Sicherung::kSofort) and puts it in
// the place of whatever file stands at its target (or where none stands).
// Right before every attempt to take the name, `bedingung` (if given)
// runs; by throwing it keeps what stands there, and nothing is replaced.
// The one exception: after a half-failed replacement of its own, the name
// is taken without asking while it is still free (what stood there had
// passed the condition), and with asking once anything stands there
// again. Throws a Fehler with the reason once the attempts are used up;
// where the old file is gone by then, the new content stays in the
// temporary file, which the Fehler names.
//
// With `sichern`, a replacement keeps the file it replaced, in the same
// step where the file system can (see Dateisystem::Ersetzen_Und_Sichern):
// the result names where it stands, and the caller decides what becomes
// of it (a check after taking the name, which no window between a check
// and the replacement can escape).
struct Einsetzergebnis {
  // Where the replaced file stands now; empty where none was kept.
  std::filesystem::path alt;
};
Einsetzergebnis Einsetzen(Atomare_Datei& datei, Dateisystem& dateisystem,
                          Sicherung sicherung,
                          const Einsetzbedingung& bedingung = {},
                          bool sichern = false);

// Like Einsetzen, but only where nothing stands at the target: false,
// with the temporary file gone, where a file stands there (also one that
// another program put there a moment ago). Throws a Fehler where a folder
// stands there or writing fails.
bool Neu_Einsetzen(Atomare_Datei& datei, Dateisystem& dateisystem,
                   Sicherung sicherung);

// Creates or replaces the file at `pfad` with `inhalt`, atomically: the
// content is written to a temporary file in the same folder, flushed to
// disk (with Sicherung::kSofort) and put in place by Einsetzen; a link at
// `pfad` is followed. The new file takes the permission bits and, where
// the process may set them, the owner and group of `vorbild` (empty: of
// the file it replaces, if any; on Windows the replaced file's attributes
// and security settings). On failure, and when the run is interrupted,
// the temporary file is removed and `pfad` is untouched, except after a
// replacement that the system gave up halfway (see Einsetzen). The
// temporary file's name stays within the system's limit for names however
// long the target's name is.
void Datei_Ersetzen(Dateisystem& dateisystem, std::string_view pfad,
                    std::string_view inhalt,
                    Sicherung sicherung = Sicherung::kSofort,
                    std::string_view vorbild = {},
                    const Einsetzbedingung& bedingung = {});

// Like Datei_Ersetzen, but only where nothing is at `pfad` yet: returns
// false, and leaves everything as it was, when a file already stands
// there (also one that another program put there a moment ago). Throws a
// Fehler when a folder stands there or writing fails.
bool Datei_Neu_Anlegen(Dateisystem& dateisystem, std::string_view pfad,
                       std::string_view inhalt,
                       Sicherung sicherung = Sicherung::kSofort);

// Like Datei_Ersetzen, with the content produced by `erzeuge`, which hands
// it to the function it is given in pieces. When `erzeuge` throws, the
// target is untouched and the exception passes on.
void Datei_Ersetzen_Stueckweise(
    Dateisystem& dateisystem, std::string_view pfad,
    const std::function<void(const Schreibfunktion&)>& erzeuge,
    Sicherung sicherung = Sicherung::kSofort, std::string_view vorbild = {},
    const Einsetzbedingung& bedingung = {});

}  // namespace zv
