// The executor of a run: carries out a Laufplan file by file, each with
// the pass the plan names, and reports what became of each file.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "speech/sprachdienst.h"
#include "system/dateisystem.h"
#include "voicing/laufplan.h"
#include "voicing/protokoll.h"

namespace zv {

// How the start wants the run told.
struct Ausfuehrung {
  // Started from Explorer: "-r" announces each file itself.
  bool explorer = false;
  // The advice after a speech service that can't be used (no Internet, a
  // refusal); empty: none.
  std::string offline_rat;
  // A note after a file's failure (a name with blanks typed without
  // quotes); empty: none.
  std::string nach_scheitern;
};

// What a run learned: the files that failed, each with its name and the
// message reported for it, in the run's order.
struct Laufergebnis {
  std::vector<std::pair<std::string, std::string>> gescheitert;
  bool Gelungen() const { return gescheitert.empty(); }
};

// Carries out `plan` on `dateisystem`: for each file in turn, the working
// folder where the plan names one, the file's first line
// ("Vertonungslinks werden entfernt aus: " for "-r" from Explorer,
// "Ausgabefile: " for voicing), then the file opened (names, checks,
// lock, read; see Vokabellauf) and the plan's pass run on it, writing to
// `protokoll`. A failing file is reported at once (Protokoll::Scheitern,
// then `wie.nach_scheitern`) and the others are still worked on; after
// several files, those that failed are listed once more, each with its
// cause.
// `dienst` speaks for voicing (unused for "-r").
Laufergebnis Lauf_Ausfuehren(const Laufplan& plan, const Ausfuehrung& wie,
                             Sprachdienst* dienst, Protokoll& protokoll,
                             Dateisystem& dateisystem);

}  // namespace zv
