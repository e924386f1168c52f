#include "voicing/ausfuehren.h"

#include "system/fehler.h"
#include "voicing/entfernen.h"
#include "voicing/erzeugen.h"
#include "voicing/vokabellauf.h"

namespace zv {
namespace {

// What an interruption says while `datei` is worked on, with `fertig`
// files of the run saved before it.
std::string Abbruch_Waehrend(std::string_view datei, std::size_t fertig) {
  std::string meldung =
      "Abgebrochen. Die Vokabeldatei „" + std::string(datei) + "“ ist "
      "unverändert";
  if (fertig == 1) meldung += "; die Datei davor ist fertig";
  if (fertig > 1) {
    meldung += "; die " + std::to_string(fertig) + " Dateien davor sind fertig";
  }
  return meldung + ".\nEin neuer Start holt nach, was noch fehlt.";
}

}  // namespace

Laufergebnis Lauf_Ausfuehren(const Laufplan& plan, const Ausfuehrung& wie,
                             Sprachdienst* dienst, Protokoll& protokoll,
                             Dateisystem& dateisystem) {
  const bool vertonen = plan.art == Laufplan::Art::kVertonen;
  Laufergebnis ergebnis;
  std::size_t fertig = 0;
  for (const Planeintrag& eintrag : plan.dateien) {
    protokoll.Abbruch_Ansagen(Abbruch_Waehrend(eintrag.datei, fertig));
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
      ++fertig;
      protokoll.Abbruch_Ansagen("Abgebrochen. Die Vokabeldatei „" +
                                eintrag.datei +
                                "“ war schon fertig gespeichert.");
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
