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

// What a run learned: the files that failed, each with its name and the
// message reported for it, in the run's order.
struct Laufergebnis {
  std::vector<std::pair<std::string, std::string>> gescheitert;
  bool Gelungen() const { return gescheitert.empty(); }
};

// Makes the speech service, once, when the first file is to be voiced.
using Dienstbeschaffung = std::function<std::unique_ptr<Sprachdienst>()>;

// Carries out `plan` on `dateisystem`: for each file in turn, the working
// folder where the plan names one, then the file opened (names, checks,
// lock, read; see Vokabellauf) and the pass run on it, writing to
// `protokoll` ("Vertonungslinks werden entfernt aus: " for "-r" from
// Explorer, "Ausgabefile: " for voicing). A failing file is reported at
// once (Protokoll::Scheitern, with `offline_rat` after a service that
// can't be used) and the others are still worked on.
Laufergebnis Lauf_Ausfuehren(const Laufplan& plan, bool explorer,
                             const std::string& offline_rat,
                             const Dienstbeschaffung& dienst_beschaffen,
                             Protokoll& protokoll, Dateisystem& dateisystem);

}  // namespace zv
