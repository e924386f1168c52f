#include "cli/programm.h"

#include <new>

#include "cli/befehlszeile.h"
#include "cli/dienstwahl.h"
#include "cli/explorerstart.h"
#include "cli/hilfe.h"
#include "system/dateien.h"
#include "system/fehler.h"
#include "voicing/entfernen.h"
#include "voicing/erzeugen.h"
#include "voicing/protokoll.h"
#include "voicing/sprachplan.h"
#include "voicing/statuszeile.h"
#include "voicing/vokabellauf.h"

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

// Carries out `auftrag`, whichever start made it: the help, or each of
// its files in turn with the pass it asks for, a failing file reported
// and the others still worked on. Returns the exit status.
int Auftrag_Ausfuehren(const Auftrag& auftrag, const Startumgebung& start,
                       std::ostream& aus, const Dienstfabrik& dienste,
                       Statuszeile& status, Protokoll& protokoll) {
  // A name with blanks typed without quotes: the help alone doesn't say
  // which file was meant.
  const auto anfuehrungszeichen_hinweis = [&] {
    if (auftrag.ohne_anfuehrungszeichen.empty()) return;
    status.Hinweis(
        "Hinweis: Ein Dateiname mit Leerzeichen gehört in "
        "Anführungszeichen: \"" +
        auftrag.ohne_anfuehrungszeichen + "\"");
  };
  if (!auftrag.nicht_beachtet.empty()) {
    status.Hinweis("Hinweis: " + auftrag.nicht_beachtet);
  }
  if (auftrag.art == Auftrag::Art::kHilfe) {
    Hilfe(aus);
    aus << std::flush;
    anfuehrungszeichen_hinweis();
    if (!auftrag.hilfehinweis.empty()) {
      status.Hinweis("Hinweis: " + auftrag.hilfehinweis);
    }
    return 0;
  }
  const bool explorer = auftrag.im_eigenen_ordner;
  const bool fragen =
      explorer && start.ein != nullptr && Kann_Fragen(start.lage);
  Sprachkuerzel sprache = auftrag.sprache.value_or(Sprachkuerzel("en"));
  bool beantwortet = false;
  if (explorer && auftrag.art == Auftrag::Art::kVertonen) {
    if (!auftrag.sprache && fragen) {
      // The words' own language, where it shows, is the answer Enter gives.
      const std::string geraten =
          Sprache_Der_Dateien(auftrag.dateien, *start.dateisystem);
      sprache =
          Sprache_Erfragen(*start.ein, aus, geraten.empty() ? "en" : geraten);
      beantwortet = true;
    }
    Sprache_Ansagen(aus, sprache);
  }
  // Words that look like another language: asked where someone can
  // answer, Enter taking the guess.
  if (fragen) {
    protokoll.Rueckfrage_Setzen([&](std::string_view datei,
                                    std::string_view geraten,
                                    const Sprachkuerzel& gewaehlt) {
      return Sprache_Bestaetigen(*start.ein, aus, datei, geraten, gewaehlt);
    });
  }
  // Each file's language, decided before the first request; the loop
  // below only carries it out. An answer to the question for all files
  // stands for each of them.
  Sprachplan plan;
  if (auftrag.art == Auftrag::Art::kVertonen) {
    plan = Sprachplan_Erstellen(auftrag.dateien, sprache, beantwortet,
                                protokoll, *start.dateisystem);
  }
  // From Explorer each file is worked on in its own folder under its bare
  // name; the folders are made absolute before the first file changes the
  // working folder, so that no name depends on the one before.
  std::vector<Ordner_Und_Name> ziele;
  for (const std::string& datei : auftrag.dateien) {
    Ordner_Und_Name ziel{"", datei};
    if (explorer) {
      ziel = Aufteilen(datei);
      ziel.ordner = Absoluter_Pfad(ziel.ordner.empty() ? "." : ziel.ordner);
    }
    ziele.push_back(std::move(ziel));
  }
  std::unique_ptr<Sprachdienst> dienst;
  std::vector<std::pair<std::string, std::string>> gescheitert;
  for (std::size_t i = 0; i < ziele.size(); ++i) {
    const Ordner_Und_Name& ziel = ziele[i];
    try {
      if (explorer) Arbeitsordner_Setzen(ziel.ordner);
      // Open the file (names, checks, lock, read), then work on it.
      if (auftrag.art == Auftrag::Art::kLinksEntfernen) {
        if (explorer) {
          aus << "Vertonungslinks werden entfernt aus: " << ziel.name << '\n';
        }
        Vokabellauf lauf(ziel.name, Vokabellauf::Art::kLinksEntfernen,
                         *start.dateisystem);
        Vertonungen_Entfernen(lauf, protokoll);
      } else {
        if (!dienst) {
          dienst = dienste(auftrag.dienst, [&status](std::string_view zeile) {
            status.Hinweis(zeile);
          });
        }
        protokoll.Ausgabefile(ziel.name);
        Vokabellauf lauf(ziel.name, Vokabellauf::Art::kVertonen,
                         *start.dateisystem);
        Vertonungen_Erzeugen(lauf, plan[i].sprache, *dienst, protokoll);
      }
      aus << std::flush;
    } catch (...) {
      gescheitert.emplace_back(ziel.name,
                               Scheitern_Melden(status, aus, explorer));
      anfuehrungszeichen_hinweis();
    }
  }
  if (auftrag.dateien.size() > 1 && !gescheitert.empty()) {
    // Each file on a line of its own, with the cause alone: the whole
    // message stands above.
    status.Hinweis(
        "Nicht fertig geworden: " + std::to_string(gescheitert.size()) +
        " von " + std::to_string(auftrag.dateien.size()) + " Vokabeldateien:");
    for (const auto& [name, meldung] : gescheitert) {
      status.Hinweis("  „" + name + "“: " + Erste_Zeile(meldung));
    }
  }
  return gescheitert.empty() ? 0 : 1;
}

}  // namespace

int Programm(const std::vector<std::string>& argumente, std::ostream& aus,
             std::ostream& fehler, const Dienstfabrik& dienste,
             const Startumgebung& start) {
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
    if (!auftrag) auftrag = Befehlszeile_Auswerten(argumente, aus);
    ergebnis =
        Auftrag_Ausfuehren(*auftrag, start, aus, dienste, status, protokoll);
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
