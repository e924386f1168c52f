#include "voicing/ausfuehren.h"

#include "voicing/entfernen.h"
#include "voicing/erzeugen.h"
#include "voicing/vokabellauf.h"

namespace zv {

Laufergebnis Lauf_Ausfuehren(const Laufplan& plan, bool explorer,
                             const std::string& offline_rat,
                             const Dienstbeschaffung& dienst_beschaffen,
                             Protokoll& protokoll, Dateisystem& dateisystem) {
  Laufergebnis ergebnis;
  std::unique_ptr<Sprachdienst> dienst;
  for (const Planeintrag& eintrag : plan.dateien) {
    try {
      if (!eintrag.ordner.empty()) {
        dateisystem.Arbeitsordner_Setzen(eintrag.ordner);
      }
      if (plan.art == Laufplan::Art::kLinksEntfernen) {
        if (explorer) protokoll.Links_Entfernen_Aus(eintrag.datei);
        Vokabellauf lauf(eintrag.datei, Vokabellauf::Art::kLinksEntfernen,
                         dateisystem);
        Vertonungen_Entfernen(lauf, protokoll);
      } else {
        if (!dienst) dienst = dienst_beschaffen();
        protokoll.Ausgabefile(eintrag.datei);
        Vokabellauf lauf(eintrag.datei, Vokabellauf::Art::kVertonen,
                         dateisystem);
        Vertonungen_Erzeugen(lauf, eintrag.sprache, *dienst, protokoll);
      }
      protokoll.Zeigen();
    } catch (...) {
      ergebnis.gescheitert.emplace_back(eintrag.datei,
                                        protokoll.Scheitern(offline_rat));
    }
  }
  return ergebnis;
}

}  // namespace zv
