/*
 * Works through the planned files in order and gives each its own try block, so that an exception
 * in one file is recorded and the loop goes on with the next. The same flag selects the
 * announcement, the mode of the Vokabellauf and the pass that runs on it.
 */
#include "voicing/ausfuehren.h"

#include "system/fehler.h"
#include "voicing/entfernen.h"
#include "voicing/erzeugen.h"
#include "voicing/vokabellauf.h"

namespace zv {

Laufergebnis Lauf_Ausfuehren(const Laufplan& plan, const Ausfuehrung& wie,
                             Sprachdienst* dienst, Protokoll& protokoll,
                             Dateisystem& dateisystem) {
  const bool vertonen = plan.art == Laufplan::Art::kVertonen;
  Laufergebnis ergebnis;
  for (const Planeintrag& eintrag : plan.dateien) {
    try {
      protokoll.Datei_Beginnen(
          eintrag.datei, vertonen, wie.explorer, plan.dateien.size() > 1,
          eintrag.eigene_sprache ? std::optional(eintrag.sprache)
                                 : std::nullopt);
      if (!eintrag.ordner.empty()) {
        dateisystem.Arbeitsordner_Setzen(eintrag.ordner);
      }
      Vokabellauf lauf(eintrag.datei,
                       vertonen ? Vokabellauf::Art::kVertonen
                                : Vokabellauf::Art::kLinksEntfernen,
                       dateisystem);
      if (vertonen) {
        // The only place that dereferences dienst; a removing run may therefore pass nullptr.
        Vertonungen_Erzeugen(lauf, eintrag.sprache, *dienst, protokoll);
      } else {
        Vertonungen_Entfernen(lauf, protokoll);
      }
      protokoll.Zeigen();
    } catch (...) {
      // The Vokabellauf is already destroyed here by unwinding. Scheitern is called inside the
      // handler, while the exception is still the current one.
      ergebnis.gescheitert.emplace_back(eintrag.datei,
                                        protokoll.Scheitern(wie.offline_rat));
      if (!wie.nach_scheitern.empty()) protokoll.Hinweis(wie.nach_scheitern);
    }
  }
  // After several files, each one that failed once more.
  protokoll.Gescheiterte_Nennen();
  return ergebnis;
}

}  // namespace zv
