// One file through a pass, as the run does it for each file of its plan:
// for the tests of the passes and the benchmarks, which work on one file
// at a time.
#pragma once

#include <string_view>

#include "speech/sprachdienst.h"
#include "speech/sprachkuerzel.h"
#include "system/dateisystem.h"
#include "voicing/protokoll.h"

namespace zv::test {

// Plans `filename` alone in `sprache` (its words checked, see
// Lauf_Planen), shows "Ausgabefile: ", opens and voices it. Throws as the
// pass does. Without `dateisystem`, on the real disk.
void Datei_Vertonen(std::string_view filename, const Sprachkuerzel& sprache,
                    Sprachdienst& dienst, Protokoll& protokoll,
                    Dateisystem& dateisystem);
void Datei_Vertonen(std::string_view filename, const Sprachkuerzel& sprache,
                    Sprachdienst& dienst, Protokoll& protokoll);

// Opens `filename` for "-r" and removes its links. Throws as the pass
// does. Without `dateisystem`, on the real disk.
void Links_Entfernen(std::string_view filename, Protokoll& protokoll,
                     Dateisystem& dateisystem);
void Links_Entfernen(std::string_view filename, Protokoll& protokoll);

}  // namespace zv::test
