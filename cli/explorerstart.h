// A start from Explorer: files dropped onto the program (or onto a
// shortcut to it), or a right-click command on ".vok2" files. Explorer
// hands over full paths and gives the program a console window of its
// own; each file is then worked on as if the learner had typed its bare
// name in its own folder, as the help asks.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/befehlszeile.h"
#include "speech/sprachkuerzel.h"
#include "system/konsole.h"

namespace zv {

// True when the program was started from Explorer rather than from a
// command prompt or a script: its console window was made for it alone
// and its output goes there.
bool Von_Explorer_Gestartet(const Konsolenlage& lage);

// True when the learner can answer in the program's window: it is the
// program's own, visible, and input and output are that window. Never
// for a scheduled task, "start /b" or a hidden window.
bool Kann_Fragen(const Konsolenlage& lage);

// The question asked when files were dropped without a language: short
// enough for an 80-column window with room for the answer. Enter takes
// the language the words look like, else English.
std::string Sprachfrage(std::string_view vorgabe);

// The same question for one of several files, `datei`, whose words look
// like language `vorgabe`: the file named on a line of its own, Enter
// taking its language.
std::string Sprachfrage_Fuer(std::string_view datei, std::string_view vorgabe);

// What a language question offers: the language that Enter and a yes take,
// and, where the question is whether to keep a language already chosen,
// that one (a no keeps it).
struct Sprachangebot {
  Sprachkuerzel vorgabe;
  std::optional<Sprachkuerzel> bisher;
};

// Asks `frage` on `aus` and reads the answer from `ein` until it is a
// known code (in any letter case: "FR" is "fr"), a language's German or
// English name, or a yes or no; an empty answer or a yes ("ja", "j",
// "yes", …) is `angebot.vorgabe`, a no ("nein", "n", "no", …)
// `angebot.bisher`; each yes or no is said back in a line. Any other
// answer is quoted with the choices that fit and asked again. Lines are
// broken between words to fit `breite` columns (0: not broken). Throws a
// Fehler when the input ends (Ctrl-Z, a closed window) before an answer.
Sprachkuerzel Sprache_Erfragen(std::istream& ein, std::ostream& aus,
                               std::size_t breite, std::string_view frage,
                               const Sprachangebot& angebot);

// Asked before the first request when the words of file `datei` (empty:
// the run's only file) look like language `geraten` rather than the
// chosen `gewaehlt`: Enter and a yes take the guess, a no keeps the
// choice, any other answer as in Sprache_Erfragen.
Sprachkuerzel Sprache_Bestaetigen(std::istream& ein, std::ostream& aus,
                                  std::size_t breite, std::string_view datei,
                                  const Sprachkuerzel& geraten,
                                  const Sprachkuerzel& gewaehlt);

}  // namespace zv
