/*
 * Looks at a file repeatedly until it matches the earlier read or its state has settled. Each look
 * compares the content piece by piece and loads it whole only on a difference. The loop carries
 * the last marks and a count of quiet looks from one look to the next.
 */
#include "commit/dateivergleich.h"

#include <optional>
#include <string>

#include "system/fehler.h"

namespace zv {
namespace {

// What one look at the file found.
struct Befund {
  Dateivergleich art = Dateivergleich::kGeaendert;
  bool unfertig = false;  // empty or incomplete: a save in progress
};

Befund Ansehen(Dateisystem& dateisystem, std::string_view pfad,
               const Dateistand& gelesen,
               const std::function<bool(std::string_view)>& ist_ganz) {
  Dateistand jetzt;
  try {
    dateisystem.Lesen(pfad, 1 << 20, [&jetzt](std::string_view stueck, bool) {
      jetzt.Hinzufuegen(stueck);
    });
  } catch (const Fehler&) {
    // Gone between the look at its marks and the read, or held.
    return {dateisystem.Vorhanden(Pfad(pfad)) ? Dateivergleich::kGehalten
                                              : Dateivergleich::kFehlt,
            false};
  }
  if (jetzt == gelesen) return {Dateivergleich::kWieGelesen, false};
  // Read once more, whole, only now that it differs.
  std::string inhalt;
  try {
    dateisystem.Lesen(pfad, 1 << 20, [&inhalt](std::string_view stueck, bool) {
      inhalt.append(stueck);
    });
  } catch (const Fehler&) {
    // Readable a moment ago but not now: counts as unfinished, so the caller keeps waiting.
    return {Dateivergleich::kGeaendert, true};
  }
  // Empty content short-circuits, so `ist_ganz` is never handed any.
  return {Dateivergleich::kGeaendert, inhalt.empty() || !ist_ganz(inhalt)};
}

}  // namespace

Dateivergleich Mit_Gelesenem_Vergleichen(
    Dateisystem& dateisystem, std::string_view pfad, const Dateistand& gelesen,
    const std::function<bool(std::string_view inhalt)>& ist_ganz) {
  using G = Vergleichsgeduld;
  std::optional<Dateimerkmale> zuvor;
  int ruhig = 0;
  for (int takt = 0;; ++takt) {
    const Befund befund = Ansehen(dateisystem, pfad, gelesen, ist_ganz);
    if (befund.art == Dateivergleich::kWieGelesen) return befund.art;
    const Dateimerkmale jetzt = dateisystem.Merkmale(pfad);
    const bool fertig =
        befund.art == Dateivergleich::kGeaendert && !befund.unfertig;
    // A missing, held or unfinished look starts the count over. A complete file that stays
    // unchanged from the first look gives 0, 1, ... 5 and is reported on the sixth look, after
    // five waits.
    ruhig = fertig && zuvor && *zuvor == jetzt ? ruhig + 1 : 0;
    zuvor = jetzt;
    if (ruhig >= G::kRuhigeTakte || takt >= G::kHoechsteTakte) {
      return befund.unfertig ? Dateivergleich::kUnvollstaendig : befund.art;
    }
    dateisystem.Warten(G::kTakt);
  }
}

}  // namespace zv
