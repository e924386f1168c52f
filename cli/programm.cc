#include "cli/programm.h"

#include <new>

#include "cli/befehlszeile.h"
#include "cli/explorerstart.h"
#include "cli/hilfe.h"
#include "system/dateien.h"
#include "system/fehler.h"
#include "voicing/dienste/dienstwahl.h"
#include "voicing/entfernen.h"
#include "voicing/erzeugen.h"
#include "voicing/protokoll.h"
#include "voicing/statuszeile.h"

namespace zv {
namespace {

// Reports the failure being handled: takes the status line away, then
// "Fehler: …" on the error stream, with the advice that follows some
// failures. Returns the failure's message. Call only inside a catch.
std::string Scheitern_Melden(Statuszeile& status, std::ostream& aus,
                             std::ostream& fehler) {
  std::string meldung, hinweis;
  try {
    throw;
  } catch (const Fehler& f) {
    meldung = f.what();
    if (f.Dienst_Nicht_Nutzbar() && Offline_Stimme_Vorhanden())
      hinweis = kOfflineHinweis;
  } catch (const std::bad_alloc&) {
    meldung = "Nicht genug Arbeitsspeicher.";
  } catch (const std::exception& e) {
    meldung = std::string("Unerwarteter Fehler: ") + e.what();
  }
  status.Beenden();
  aus << std::flush;
  fehler << "Fehler: " << meldung << '\n';
  if (!hinweis.empty()) fehler << "Hinweis: " << hinweis << '\n';
  fehler << std::flush;
  return meldung;
}

// One run as the command line's rules say. Returns the exit status.
int Befehlszeilenlauf(const std::vector<std::string>& argumente,
                      std::ostream& aus, std::ostream& fehler,
                      const Dienstfabrik& dienste, Statuszeile& status,
                      Protokoll& protokoll) {
  Auftrag auftrag;
  // A name with blanks typed without quotes: the help alone doesn't say
  // which file was meant.
  const auto anfuehrungszeichen_hinweis = [&] {
    if (auftrag.ohne_anfuehrungszeichen.empty()) return;
    fehler << "Hinweis: Ein Dateiname mit Leerzeichen gehört in "
              "Anführungszeichen: \""
           << auftrag.ohne_anfuehrungszeichen << "\"\n";
  };
  try {
    auftrag = Befehlszeile_Auswerten(argumente, aus);
    switch (auftrag.art) {
      case Auftrag::Art::kHilfe:
        Hilfe(aus);
        aus << std::flush;
        anfuehrungszeichen_hinweis();
        break;
      case Auftrag::Art::kLinksEntfernen:
        Vertonungen_Entfernen(auftrag.filename, protokoll);
        break;
      case Auftrag::Art::kVertonen: {
        const std::unique_ptr<Sprachdienst> dienst = dienste(
            auftrag.dienst,
            [&status](std::string_view zeile) { status.Hinweis(zeile); });
        Vertonungen_Erzeugen(auftrag.filename, auftrag.sprache, *dienst,
                             protokoll);
        break;
      }
    }
    aus << std::flush;
    return 0;
  } catch (...) {
    Scheitern_Melden(status, aus, fehler);
    anfuehrungszeichen_hinweis();
    return 1;
  }
}

// A start from Explorer: each file in its own folder, under its bare
// name; a failing file doesn't stop the others. Returns the exit status.
int Explorerlauf(const Explorerauftrag& auftrag, const Startumgebung& start,
                 std::ostream& aus, std::ostream& fehler,
                 const Dienstfabrik& dienste, Statuszeile& status,
                 Protokoll& protokoll) {
  std::string sprache = auftrag.sprache.value_or("en");
  if (auftrag.art == Auftrag::Art::kVertonen && !auftrag.sprache &&
      start.ein != nullptr && Kann_Fragen(start.lage)) {
    sprache = Sprache_Erfragen(*start.ein, aus);
  }
  if (auftrag.art == Auftrag::Art::kVertonen) {
    aus << "Sprache wird: " << sprache << '\n';
  }
  // Words that look like another language: asked where someone can
  // answer, Enter taking the guess.
  if (start.ein != nullptr && Kann_Fragen(start.lage)) {
    protokoll.Rueckfrage_Setzen(
        [&](std::string_view geraten, std::string_view gewaehlt) {
          return Sprache_Bestaetigen(*start.ein, aus, geraten, gewaehlt);
        });
  }
  std::unique_ptr<Sprachdienst> dienst;
  std::vector<std::pair<std::string, std::string>> gescheitert;
  for (const std::string& datei : auftrag.dateien) {
    const Ordner_Und_Name teile = Aufteilen(datei);
    try {
      if (!teile.ordner.empty()) Arbeitsordner_Setzen(teile.ordner);
      if (auftrag.art == Auftrag::Art::kLinksEntfernen) {
        aus << "Vertonungslinks werden entfernt aus: " << teile.name << '\n';
        Vertonungen_Entfernen(teile.name, protokoll);
      } else {
        if (!dienst) {
          dienst = dienste(auftrag.dienst, [&status](std::string_view zeile) {
            status.Hinweis(zeile);
          });
        }
        Vertonungen_Erzeugen(teile.name, sprache, *dienst, protokoll);
      }
      aus << std::flush;
    } catch (...) {
      gescheitert.emplace_back(teile.name,
                               Scheitern_Melden(status, aus, fehler));
    }
  }
  if (auftrag.dateien.size() > 1 && !gescheitert.empty()) {
    fehler << "Nicht fertig geworden: " << gescheitert.size() << " von "
           << auftrag.dateien.size() << " Dateien: ";
    for (std::size_t i = 0; i < gescheitert.size(); ++i) {
      fehler << (i > 0 ? "; " : "") << "„" << gescheitert[i].first << "“ ("
             << gescheitert[i].second << ")";
    }
    fehler << '\n' << std::flush;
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
  std::optional<Explorerauftrag> explorer;
  if (Von_Explorer_Gestartet(start.lage)) {
    explorer = Explorerauftrag_Lesen(argumente);
  }
  const int ergebnis = explorer ? Explorerlauf(*explorer, start, aus, fehler,
                                               dienste, status, protokoll)
                                : Befehlszeilenlauf(argumente, aus, fehler,
                                                    dienste, status, protokoll);
  // Standard output that went away (a closed pipe, a full disk): the run
  // went on without its lines, and says so once.
  aus << std::flush;
  if (!aus.good()) {
    fehler << "Hinweis: " << kAusgabeVerloren << '\n' << std::flush;
  }
  return ergebnis;
}

bool Pause_Am_Ende(const Konsolenlage& lage) { return Kann_Fragen(lage); }

}  // namespace zv
