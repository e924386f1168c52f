// The plan of a run, made in one call before anything is voiced: which
// files, in which folder each is worked on, which pass, and each file's
// language with how it was decided. The executor (ausfuehren.h) only
// carries it out.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "speech/sprachkuerzel.h"
#include "system/dateisystem.h"
#include "voicing/protokoll.h"

namespace zv {

// What the plan holds for one file.
struct Planeintrag {
  enum class Pruefung {
    kNichtGeprueft,  // chosen in answer to a question for all files, or
                     // not readable here (its own run says why), or "-r"
    kPasst,          // the words look like the language, or like none
    kGefragt,        // they looked like another; the learner answered
    kNotiert,        // they looked like another; nobody could answer, a
                     // note said so
  };
  // The folder the file is worked on in, absolute (a start from Explorer);
  // empty: the working folder as it is.
  std::string ordner;
  std::string datei;      // the name the run works on: bare from Explorer,
                          // else as typed
  Sprachkuerzel sprache;  // what the file is voiced in
  Pruefung pruefung = Pruefung::kNichtGeprueft;
  // The language the words looked like, where asked or noted.
  std::optional<Sprachkuerzel> vermutung;
  // The language was decided for this file alone (asked, or its own words'
  // where files look like different languages): told right before the
  // file's lines.
  bool eigene_sprache = false;
};

struct Laufplan {
  enum class Art { kVertonen, kLinksEntfernen };
  Art art = Art::kVertonen;
  std::vector<Planeintrag> dateien;  // in the run's order
};

// Decides the language for voicing where the start announces it itself
// (Explorer): gets the language given (if any), the language the words
// look like (if sure), and the file it is for (empty: all files of the
// run); returns the language and whether the learner chose it (then the
// file is not checked). Called once for all files, or, where several
// files were given without a language and their words look like
// different languages, once for each file.
using Sprachfestlegung = std::function<std::pair<Sprachkuerzel, bool>(
    const std::optional<Sprachkuerzel>& gegeben,
    const std::optional<Sprachkuerzel>& vermutung, std::string_view datei)>;

// What a start hands the planner.
struct Laufauftrag {
  Laufplan::Art art = Laufplan::Art::kVertonen;
  std::vector<std::string> dateien;  // as typed, or as Explorer hands them
  // Each file is worked on in its own folder under its bare name
  // (Explorer's start).
  bool im_eigenen_ordner = false;
  // The language given; with none, `sprache_festlegen` decides it.
  std::optional<Sprachkuerzel> sprache;
  // Decides the run's language; empty: the language given, else "en".
  Sprachfestlegung sprache_festlegen;
};

// The plan for `auftrag`. For voicing, each file is read once through
// `dateisystem` (a file that can't be read is planned as it stands; its own
// run says why) and its words still to be voiced are guessed; where they
// look like another language than the run's, `protokoll` asks about that
// file, naming it when there are several, or notes it (see
// Protokoll::Andere_Sprache). An answer is for its file alone. From
// Explorer, each file's folder is made absolute before any file changes the
// working folder.
Laufplan Lauf_Planen(const Laufauftrag& auftrag, Protokoll& protokoll,
                     Dateisystem& dateisystem);

}  // namespace zv
