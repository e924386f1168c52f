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

// The width of the console window the questions are asked in (80
// columns where it can't be told).
std::size_t Fensterbreite(const Startumgebung& start) {
  const std::size_t breite = start.breite ? start.breite() : 0;
  return breite > 0 ? breite : 80;
}

// The language of a run started from Explorer, decided before the files
// are checked: asked for where none was given and someone can answer
// (`fragen`; Enter takes the words' own language, where it shows), for all
// files or for the one named, then announced. Asked for one file where
// nobody can answer, its words' own language.
Sprachfestlegung Explorersprache(const Startumgebung& start, std::ostream& aus,
                                 bool fragen) {
  return [&start, &aus, fragen](const auto& gegeben, const auto& vermutung,
                                std::string_view datei) {
    const bool erfragen = !gegeben && fragen;
    const std::string vorgabe = vermutung ? vermutung->Getippt() : "en";
    const Sprachkuerzel sprache =
        erfragen
            ? Sprache_Erfragen(*start.ein, aus, Fensterbreite(start),
                               datei.empty() ? Sprachfrage(vorgabe)
                                             : Sprachfrage_Fuer(datei, vorgabe),
                               {Sprachkuerzel(vorgabe), std::nullopt})
        : !datei.empty() ? Sprachkuerzel(vorgabe)
                         : gegeben.value_or(Sprachkuerzel("en"));
    // One file's own language is told right before its lines.
    if (datei.empty()) Sprache_Ansagen(aus, sprache);
    return std::make_pair(sprache, erfragen);
  };
}

// Carries out `auftrag`, whichever start made it: the help with its
// notes, or the run's plan handed to the executor. Returns the exit
// status.
int Auftrag_Ausfuehren(const Auftrag& auftrag, const Startumgebung& start,
                       std::ostream& aus, const Dienstfabrik& dienste,
                       Dateisystem& dateisystem, Statuszeile& status,
                       Protokoll& protokoll) {
  const bool explorer = auftrag.im_eigenen_ordner;
  const bool fragen =
      explorer && start.ein != nullptr && Kann_Fragen(start.lage);
  const Ausfuehrung wie{explorer, Offline_Rat(explorer),
                        auftrag.Hinweis_Nach_Scheitern()};
  const bool hilfe = auftrag.art == Auftrag::Art::kHilfe;
  if (hilfe) {
    Hilfe(aus);
    aus << std::flush;
  }
  for (const std::string& hinweis : auftrag.Hinweise()) status.Hinweis(hinweis);
  if (hilfe) return 0;
  // The service for voicing, made before anything is read or asked: an
  // unknown one is told at once.
  const std::unique_ptr<Sprachdienst> dienst =
      auftrag.art == Auftrag::Art::kVertonen
          ? dienste(
                auftrag.dienst,
                [&status](std::string_view zeile) { status.Hinweis(zeile); },
                dateisystem)
          : nullptr;
  // A window of its own names what it works on, from the first question
  // on: six windows of six right-clicked files can be told apart.
  if (explorer && start.titel) protokoll.Titel_Setzen(start.titel);
  if (fragen) {
    protokoll.Rueckfrage_Setzen(
        [&](std::string_view datei, const auto& geraten, const auto& gewaehlt) {
          return Sprache_Bestaetigen(*start.ein, aus, Fensterbreite(start),
                                     datei, geraten, gewaehlt);
        });
  }
  const Laufplan plan =
      Lauf_Planen({auftrag.Pass(), auftrag.dateien, explorer, auftrag.sprache,
                   explorer ? Explorersprache(start, aus, fragen) : nullptr},
                  protokoll, dateisystem);
  return Lauf_Ausfuehren(plan, wie, dienst.get(), protokoll, dateisystem)
                 .Gelungen()
             ? 0
             : 1;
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
