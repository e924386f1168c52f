/*
 * Runs a single file through one pass: for voicing it plans a job holding just that file, shows
 * the output line, opens the file and hands it on. Removing links needs no plan. The overloads
 * without a file system forward with the system's own.
 */
#include "tests/einzellauf.h"

#include <string>

#include "voicing/entfernen.h"
#include "voicing/erzeugen.h"
#include "voicing/laufplan.h"
#include "voicing/vokabellauf.h"

namespace zv::test {

void Datei_Vertonen(std::string_view filename, const Sprachkuerzel& sprache,
                    Sprachdienst& dienst, Protokoll& protokoll,
                    Dateisystem& dateisystem) {
  Laufauftrag auftrag;
  auftrag.dateien = {std::string(filename)};
  auftrag.sprache = sprache;
  const Laufplan plan = Lauf_Planen(auftrag, protokoll, dateisystem);
  protokoll.Ausgabefile(filename);
  Vokabellauf lauf(filename, Vokabellauf::Art::kVertonen, dateisystem);
  // The plan was made from one file, so index 0 is that file; the language is taken from the
  // plan's entry, not from the argument.
  Vertonungen_Erzeugen(lauf, plan.dateien[0].sprache, dienst, protokoll);
}

void Datei_Vertonen(std::string_view filename, const Sprachkuerzel& sprache,
                    Sprachdienst& dienst, Protokoll& protokoll) {
  Datei_Vertonen(filename, sprache, dienst, protokoll, System_Dateisystem());
}

void Links_Entfernen(std::string_view filename, Protokoll& protokoll,
                     Dateisystem& dateisystem) {
  Vokabellauf lauf(filename, Vokabellauf::Art::kLinksEntfernen, dateisystem);
  Vertonungen_Entfernen(lauf, protokoll);
}

void Links_Entfernen(std::string_view filename, Protokoll& protokoll) {
  Links_Entfernen(filename, protokoll, System_Dateisystem());
}

}  // namespace zv::test
