#include "cli/programm.h"

#include "cli/befehlszeile.h"
#include "cli/dienstwahl.h"
#include "cli/explorerstart.h"
#include "cli/hilfe.h"
#include "system/fehler.h"
#include "system/statuszeile.h"
#include "voicing/ausfuehren.h"
#include "voicing/laufplan.h"
#include "voicing/protokoll.h"

namespace zv {
namespace {

// The advice after a speech service that can't be used from here, where
// the offline voice is there: by how the program was started.
std::string Offline_Rat(bool explorer) {
  if (!Offline_Stimme_Vorhanden()) return {};
  return explorer ? kOfflineHinweisExplorer : kOfflineHinweis;
}

// The note on a name with blanks typed without quotes, where the help or
// a failure alone doesn't say which file was meant.
void Anfuehrungszeichen_Anmerken(const Auftrag& auftrag, Statuszeile& status) {
  if (auftrag.ohne_anfuehrungszeichen.empty()) return;
  status.Hinweis(
      "Hinweis: Ein Dateiname mit Leerzeichen gehört in "
      "Anführungszeichen: \"" +
      auftrag.ohne_anfuehrungszeichen + "\"");
}

// The help, with the notes on the arguments around it. Returns the exit
// status, 0.
int Hilfe_Zeigen(const Auftrag& auftrag, std::ostream& aus,
                 Statuszeile& status) {
  Hilfe(aus);
  aus << std::flush;
  Anfuehrungszeichen_Anmerken(auftrag, status);
  if (!auftrag.hilfehinweis.empty()) {
    status.Hinweis("Hinweis: " + auftrag.hilfehinweis);
  }
  return 0;
}

// What the planner gets from `auftrag`: from Explorer the language is
// announced here, after a question where none was given and someone can
// answer (Enter takes the words' own language, where it shows).
Laufauftrag Laufauftrag_Bilden(const Auftrag& auftrag,
                               const Startumgebung& start, std::ostream& aus,
                               bool fragen) {
  Laufauftrag lauf{auftrag.art == Auftrag::Art::kLinksEntfernen
                       ? Laufplan::Art::kLinksEntfernen
                       : Laufplan::Art::kVertonen,
                   auftrag.dateien, auftrag.im_eigenen_ordner, auftrag.sprache,
                   nullptr};
  if (!auftrag.im_eigenen_ordner) return lauf;
  lauf.sprache_festlegen = [&start, &aus, fragen](const auto& gegeben,
                                                  const auto& vermutung) {
    const bool erfragen = !gegeben && fragen;
    const Sprachkuerzel sprache =
        erfragen ? Sprache_Erfragen(*start.ein, aus,
                                    vermutung ? vermutung->Getippt() : "en")
                 : gegeben.value_or(Sprachkuerzel("en"));
    Sprache_Ansagen(aus, sprache);
    return std::make_pair(sprache, erfragen);
  };
  return lauf;
}

// The end of a run that failed: the note on a name without quotes, and
// after several files those that failed, each on a line of its own with
// the cause alone (the whole message stands above). Returns the exit
// status.
int Ende_Melden(const Auftrag& auftrag, const Laufergebnis& ergebnis,
                Statuszeile& status) {
  if (ergebnis.Gelungen()) return 0;
  Anfuehrungszeichen_Anmerken(auftrag, status);
  if (auftrag.dateien.size() > 1) {
    status.Hinweis("Nicht fertig geworden: " +
                   std::to_string(ergebnis.gescheitert.size()) + " von " +
                   std::to_string(auftrag.dateien.size()) + " Vokabeldateien:");
    for (const auto& [name, meldung] : ergebnis.gescheitert) {
      status.Hinweis("  „" + name + "“: " + Erste_Zeile(meldung));
    }
  }
  return 1;
}

// Carries out `auftrag`, whichever start made it: the help, or the run's
// plan handed to the executor. Returns the exit status.
int Auftrag_Ausfuehren(const Auftrag& auftrag, const Startumgebung& start,
                       std::ostream& aus, const Dienstfabrik& dienste,
                       Dateisystem& dateisystem, Statuszeile& status,
                       Protokoll& protokoll) {
  if (!auftrag.nicht_beachtet.empty()) {
    status.Hinweis("Hinweis: " + auftrag.nicht_beachtet);
  }
  if (auftrag.art == Auftrag::Art::kHilfe) {
    return Hilfe_Zeigen(auftrag, aus, status);
  }
  const bool explorer = auftrag.im_eigenen_ordner;
  const bool fragen =
      explorer && start.ein != nullptr && Kann_Fragen(start.lage);
  const Laufauftrag lauf = Laufauftrag_Bilden(auftrag, start, aus, fragen);
  const std::string rat = Offline_Rat(explorer);
  if (fragen) {
    protokoll.Rueckfrage_Setzen(
        [&](std::string_view datei, const auto& geraten, const auto& gewaehlt) {
          return Sprache_Bestaetigen(*start.ein, aus, datei, geraten, gewaehlt);
        });
  }
  const Laufplan plan = Lauf_Planen(lauf, protokoll, dateisystem);
  const auto dienst = [&] {
    return dienste(
        auftrag.dienst,
        [&status](std::string_view zeile) { status.Hinweis(zeile); },
        dateisystem);
  };
  return Ende_Melden(
      auftrag,
      Lauf_Ausfuehren(plan, explorer, rat, dienst, protokoll, dateisystem),
      status);
}

}  // namespace

int Programm(const std::vector<std::string>& argumente, std::ostream& aus,
             std::ostream& fehler, const Dienstfabrik& dienste,
             Dateisystem& dateisystem, const Startumgebung& start) {
  Statuszeile status(fehler, start.fehler_ist_terminal, start.breite);
  Protokoll protokoll(aus, status);
  aus << "Start0\n"
      << "Programmstart\n";
  // The order, from Explorer's forms where it started the program, else
  // by the command line's rules; then one loop carries it out.
  int ergebnis = 1;
  try {
    std::optional<Auftrag> auftrag;
    if (Von_Explorer_Gestartet(start.lage)) {
      auftrag = Explorerauftrag_Lesen(argumente);
    }
    if (!auftrag) {
      auftrag = Befehlszeile_Auswerten(argumente, aus, dateisystem);
    }
    ergebnis = Auftrag_Ausfuehren(*auftrag, start, aus, dienste, dateisystem,
                                  status, protokoll);
  } catch (...) {
    protokoll.Scheitern(Offline_Rat(Von_Explorer_Gestartet(start.lage)));
  }
  // Standard output that went away (a closed pipe, a full disk): the run
  // went on without its lines, and says so once.
  aus << std::flush;
  if (!aus.good()) {
    status.Hinweis(std::string("Hinweis: ") + kAusgabeVerloren);
  }
  return ergebnis;
}

bool Pause_Am_Ende(const Konsolenlage& lage) { return Kann_Fragen(lage); }

}  // namespace zv
