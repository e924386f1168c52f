// The arguments of a start, in both forms: as Explorer hands them over
// (a drop, a right-click command) and by the rules of the command line.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "speech/sprachkuerzel.h"
#include "system/dateisystem.h"
#include "voicing/laufplan.h"

namespace zv {

// What a run is to do, as the arguments decide it: the order that both
// starts (a command line, Explorer) hand to the one run loop.
struct Auftrag {
  enum class Art { kHilfe, kVertonen, kLinksEntfernen };
  Art art = Art::kHilfe;
  // The files, in order: one from a command line, any number from
  // Explorer.
  std::vector<std::string> dateien;
  // Nothing: not given, asked for where someone can answer, else "en".
  std::optional<Sprachkuerzel> sprache;
  std::string dienst = "online";  // the name after "-s"
  // Explorer's start: each file is worked on in its own folder under its
  // bare name, the language is announced by the run, and a failing file
  // doesn't stop the others.
  bool im_eigenen_ordner = false;
  // Where the help is shown or "-r" got only a piece of a name: the
  // existing file that the remaining arguments name when joined with
  // blanks (a name with blanks typed without quotes); else empty.
  std::string ohne_anfuehrungszeichen;
  // The note on what the rules passed over ("P Q F": P and Q), or empty.
  std::string nicht_beachtet;
  // Where the help is shown for a file that isn't there, or for several
  // files at once: the note that says so; else empty.
  std::string hilfehinweis;

  // The pass the plan runs (for voicing or "-r").
  Laufplan::Art Pass() const {
    return art == Art::kLinksEntfernen ? Laufplan::Art::kLinksEntfernen
                                       : Laufplan::Art::kVertonen;
  }
  // The notes on the arguments, for the error stream: after the help, a
  // name with blanks typed without quotes or a file that isn't there;
  // before a run, what the rules passed over.
  std::vector<std::string> Hinweise() const;
  // The note after a file's failure: a name with blanks typed without
  // quotes; else empty.
  std::string Hinweis_Nach_Scheitern() const;
};

// The arguments (the program's path first) in the forms Explorer uses:
// one or more files, each alone; "-r" and one or more files (a shortcut
// with "-r" that files are dropped onto); "-l SPRACHE" and/or
// "-s DIENST" (a shortcut's arguments), then files. Nothing when they have
// another form (then the command line's rules apply, help and all).
// The order has `im_eigenen_ordner` set; its files are as Explorer hands
// them over.
std::optional<Auftrag> Explorerauftrag_Lesen(
    const std::vector<std::string>& argumente);

// Applies the rules to `argumente` (the program's path first): "-h", "-r"
// and "-l" are only recognised as the first argument; the file is the
// last of one or three remaining arguments and must be an existing
// regular file for voicing; "-s DIENST" in place of the two ignored
// arguments chooses the speech service. The two arguments passed over
// otherwise are named in `nicht_beachtet`; where the last three, joined
// with blanks, name another existing file (a name with blanks typed
// without quotes), the help is shown. Writes the "Sprache wird: " and
// "Vertonungslinks werden entfernt aus: " lines to `aus` as the rules
// reach them. Which argument is a file is asked of `dateisystem`. Throws
// a Fehler when "-l" is the last argument.
Auftrag Befehlszeile_Auswerten(const std::vector<std::string>& argumente,
                               std::ostream& aus, Dateisystem& dateisystem);

}  // namespace zv
