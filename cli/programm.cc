#include "cli/programm.h"

#include <new>

#include "cli/befehlszeile.h"
#include "cli/dienstwahl.h"
#include "cli/explorerstart.h"
#include "cli/hilfe.h"
#include "system/fehler.h"
#include "voicing/ausfuehren.h"
#include "voicing/laufplan.h"
#include "voicing/protokoll.h"
#include "voicing/statuszeile.h"

namespace zv {
namespace {

// Reports the failure being handled: takes the status line away, then
// "Fehler: …" on the error stream, with the advice that follows some
// failures. Returns the failure's message. Call only inside a catch.
std::string Scheitern_Melden(Statuszeile& status, std::ostream& aus,
                             bool explorer) {
  std::string meldung, hinweis;
  try {
    throw;
  } catch (const Fehler& f) {
    meldung = f.what();
    if (f.Dienst_Nicht_Nutzbar() && Offline_Stimme_Vorhanden())
      hinweis = explorer ? kOfflineHinweisExplorer : kOfflineHinweis;
  } catch (const std::bad_alloc&) {
    meldung = "Nicht genug Arbeitsspeicher.";
  } catch (const std::exception& e) {
    meldung = std::string("Unerwarteter Fehler: ") + e.what();
  }
  status.Beenden();
  aus << std::flush;
  status.Hinweis("Fehler: " + meldung);
  if (!hinweis.empty()) status.Hinweis("Hinweis: " + hinweis);
  return meldung;
}

// After several files, those that failed, each on a line of its own with
// the cause alone: the whole message stands above.
void Scheitern_Zusammenfassen(const Laufergebnis& ergebnis,
                              std::size_t dateien, Statuszeile& status) {
  if (dateien < 2 || ergebnis.Gelungen()) return;
  status.Hinweis("Nicht fertig geworden: " +
                 std::to_string(ergebnis.gescheitert.size()) + " von " +
                 std::to_string(dateien) + " Vokabeldateien:");
  for (const auto& [name, meldung] : ergebnis.gescheitert) {
    status.Hinweis("  „" + name + "“: " + Erste_Zeile(meldung));
  }
}

// Notes on the arguments: what the rules passed over, and a name with
// blanks typed without quotes (the help alone doesn't say which file was
// meant).
void Argumente_Anmerken(const Auftrag& auftrag, Statuszeile& status,
                        bool anfuehrungszeichen) {
  if (!anfuehrungszeichen && !auftrag.nicht_beachtet.empty()) {
    status.Hinweis("Hinweis: " + auftrag.nicht_beachtet);
  }
  if (anfuehrungszeichen && !auftrag.ohne_anfuehrungszeichen.empty()) {
    status.Hinweis(
        "Hinweis: Ein Dateiname mit Leerzeichen gehört in "
        "Anführungszeichen: \"" +
        auftrag.ohne_anfuehrungszeichen + "\"");
  }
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

// Carries out `auftrag`, whichever start made it: the help, or the run's
// plan handed to the executor. Returns the exit status.
int Auftrag_Ausfuehren(const Auftrag& auftrag, const Startumgebung& start,
                       std::ostream& aus, const Dienstfabrik& dienste,
                       Dateisystem& dateisystem, Statuszeile& status,
                       Protokoll& protokoll) {
  Argumente_Anmerken(auftrag, status, false);
  if (auftrag.art == Auftrag::Art::kHilfe) {
    Hilfe(aus);
    aus << std::flush;
    Argumente_Anmerken(auftrag, status, true);
    if (!auftrag.hilfehinweis.empty()) {
      status.Hinweis("Hinweis: " + auftrag.hilfehinweis);
    }
    return 0;
  }
  const bool explorer = auftrag.im_eigenen_ordner;
  const bool fragen =
      explorer && start.ein != nullptr && Kann_Fragen(start.lage);
  if (fragen) {
    protokoll.Rueckfrage_Setzen([&](std::string_view datei, const auto& geraten,
                                    const auto& gewaehlt) {
      return Sprache_Bestaetigen(*start.ein, aus, datei, geraten, gewaehlt);
    });
  }
  const Laufplan plan = Lauf_Planen(
      Laufauftrag_Bilden(auftrag, start, aus, fragen), protokoll, dateisystem);
  const Laufergebnis ergebnis = Lauf_Ausfuehren(
      plan, explorer,
      [&] {
        return dienste(
            auftrag.dienst,
            [&status](std::string_view zeile) { status.Hinweis(zeile); },
            dateisystem);
      },
      [&] {
        std::string meldung = Scheitern_Melden(status, aus, explorer);
        Argumente_Anmerken(auftrag, status, true);
        return meldung;
      },
      protokoll, dateisystem);
  Scheitern_Zusammenfassen(ergebnis, plan.dateien.size(), status);
  return ergebnis.Gelungen() ? 0 : 1;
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
    Scheitern_Melden(status, aus, Von_Explorer_Gestartet(start.lage));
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
