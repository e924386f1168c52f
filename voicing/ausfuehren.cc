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
      if (!eintrag.ordner.empty()) {
        dateisystem.Arbeitsordner_Setzen(eintrag.ordner);
      }
      protokoll.Datei_Beginnen(
          eintrag.datei, vertonen, wie.explorer, plan.dateien.size() > 1,
          eintrag.eigene_sprache ? std::optional(eintrag.sprache) : std::nullopt);
      Vokabellauf lauf(eintrag.datei,
                       vertonen ? Vokabellauf::Art::kVertonen
                                : Vokabellauf::Art::kLinksEntfernen,
                       dateisystem);
      if (vertonen) {
        Vertonungen_Erzeugen(lauf, eintrag.sprache, *dienst, protokoll);
      } else {
        Vertonungen_Entfernen(lauf, protokoll);
      }
      protokoll.Zeigen();
    } catch (...) {
      ergebnis.gescheitert.emplace_back(eintrag.datei,
                                        protokoll.Scheitern(wie.offline_rat));
      if (!wie.nach_scheitern.empty()) protokoll.Hinweis(wie.nach_scheitern);
    }
  }
  // After several files, each one that failed once more, on a line of its
  // own with the cause alone (the whole message stands above).
  if (plan.dateien.size() > 1 && !ergebnis.Gelungen()) {
    protokoll.Hinweis("Nicht fertig geworden: " +
                      std::to_string(ergebnis.gescheitert.size()) + " von " +
                      std::to_string(plan.dateien.size()) + " Vokabeldateien:");
    for (const auto& [name, meldung] : ergebnis.gescheitert) {
      protokoll.Hinweis("  „" + name + "“: " + Erste_Zeile(meldung));
    }
  }
  return ergebnis;
}

}  // namespace zv
