// The languages of a run, decided for every file before the first request
// and then carried out by the voicing pass: which language each file is
// voiced in, and whether its words were checked, asked about or noted.
#pragma once

#include <string>
#include <vector>

#include "speech/sprachcode.h"
#include "system/dateisystem.h"
#include "voicing/protokoll.h"

namespace zv {

// What the plan holds for one file.
struct Dateisprache {
  enum class Pruefung {
    kNichtGeprueft,  // chosen in answer to a question, or not readable
                     // here (its own run says why)
    kPasst,          // the words look like the language, or like none
    kGefragt,        // they looked like another; the learner answered
    kNotiert,        // they looked like another; nobody could answer, a
                     // note said so
  };
  std::string datei;      // as the run was given it
  Sprachkuerzel sprache;  // what the file is voiced in
  Pruefung pruefung = Pruefung::kNichtGeprueft;
  std::string vermutung;  // the code the words looked like, where asked
                          // or noted
};

// One entry per file of the run, in its order.
using Sprachplan = std::vector<Dateisprache>;

// The plan for voicing `dateien` in `sprache`. Unless `beantwortet` (the
// learner chose `sprache` in answer to a question, for all of them), each
// file's words still to be voiced are read through `dateisystem` and
// guessed, one file at a time; where they look like another language,
// `protokoll` asks about that file, naming it when there are several, or
// notes it (see Protokoll::Andere_Sprache). An answer is for its file
// alone.
Sprachplan Sprachplan_Erstellen(const std::vector<std::string>& dateien,
                                const Sprachkuerzel& sprache, bool beantwortet,
                                Protokoll& protokoll, Dateisystem& dateisystem);

// The language that the words still to be voiced in `dateien` look like,
// all of them together, where that is sure; empty when it isn't, or where
// a file can't be read (its run will say why).
std::string Sprache_Der_Dateien(const std::vector<std::string>& dateien,
                                Dateisystem& dateisystem);

}  // namespace zv
