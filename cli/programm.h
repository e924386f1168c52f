// One run of the tool, from the argument list to the exit status.
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "speech/sprachdienst.h"
#include "system/dateisystem.h"
#include "system/konsole.h"
#include "system/statuszeile.h"

namespace zv {

// Chooses the speech service for the name given after "-s"; the service's
// notes go to the Hinweisgeber.
using Dienstfabrik = std::function<std::unique_ptr<Sprachdienst>(
    std::string_view name, const Hinweisgeber& hinweis,
    Dateisystem& dateisystem)>;

// How the program was started and what its console can do.
struct Startumgebung {
  std::istream* ein = nullptr;  // where answers come from, if anywhere
  // The error stream is a terminal: it shows a status line while voicing,
  // as wide as `breite` tells.
  bool fehler_ist_terminal = false;
  Breitenabfrage breite;
  Konsolenlage lage;  // started from Explorer, or from a command prompt
  // Sets the title of the run's console window; empty: none to set.
  Titelgeber titel;
};

// Runs the tool on `argumente` (the program's path first): prints the
// start lines, follows the argument rules and shows the help or runs a
// pass. Started from Explorer (see explorerstart.h), each file is worked
// on in its own folder under its bare name, and the language is asked
// for where none was given. Progress goes to `aus`; notes and a failure's
// message to `fehler`. Every file, the learner's and the cache's, is
// reached through `dateisystem`. Returns the exit status: 0 for the help
// and completed passes, 1 for a failure.
int Programm(const std::vector<std::string>& argumente, std::ostream& aus,
             std::ostream& fehler, const Dienstfabrik& dienste,
             Dateisystem& dateisystem, const Startumgebung& start = {});

// The advice after a speech service that can't be used from here (no
// Internet, refused), where the offline voice is there: at a prompt the
// option, from Explorer the menu entry.
inline constexpr const char* kOfflineHinweis =
    "Ohne Internet spricht die Offline-Stimme: „-s offline“ vor den Namen "
    "der Vokabeldatei setzen.";
inline constexpr const char* kOfflineHinweisExplorer =
    "Ohne Internet spricht die Offline-Stimme: Rechtsklick auf die "
    "Vokabeldatei, dann „Vertonen ohne Internet“.";

// The note after a run whose standard output could not be written (a
// pipe closed early, as by "| more" left with q, or a full disk).
inline constexpr const char* kAusgabeVerloren =
    "Die Ausgabe des Programms konnte nicht vollständig geschrieben werden "
    "(etwa weil das Programm, an das sie ging, schon beendet war). Die "
    "Arbeit an der Vokabeldatei wurde trotzdem zu Ende geführt.";

// True when the program should wait for Enter before it ends: its
// console window was opened for it alone (a double-click, a file dropped
// onto the .exe), so it closes with the program, it is on the screen, and
// input and output are that window. Never from a command prompt, a script,
// with redirected streams, or without a visible window (a scheduled task,
// "start /b"), where nobody could press the key.
bool Pause_Am_Ende(const Konsolenlage& lage);

// The line shown before that wait.
inline constexpr const char* kPausenzeile =
    "Zum Beenden die Eingabetaste drücken.";

}  // namespace zv
