#include "cli/programm.h"

#include <new>

#include "cli/befehlszeile.h"
#include "cli/hilfe.h"
#include "system/fehler.h"
#include "voicing/dienste/dienstwahl.h"
#include "voicing/entfernen.h"
#include "voicing/erzeugen.h"
#include "voicing/protokoll.h"
#include "voicing/statuszeile.h"

namespace zv {

int Programm(const std::vector<std::string>& argumente, std::ostream& aus,
             std::ostream& fehler, const Dienstfabrik& dienste,
             bool fehler_ist_terminal, const Breitenabfrage& breite) {
  std::string meldung, hinweis;
  Statuszeile status(fehler, fehler_ist_terminal, breite);
  Protokoll protokoll(aus, status);
  Auftrag auftrag;
  // Standard output that went away (a closed pipe, a full disk): the run
  // went on without its lines, and says so once.
  const auto ausgabe_verloren_hinweis = [&] {
    if (aus.good()) return;
    fehler << "Hinweis: " << kAusgabeVerloren << '\n' << std::flush;
  };
  // A name with blanks typed without quotes: the help alone doesn't say
  // which file was meant.
  const auto anfuehrungszeichen_hinweis = [&] {
    if (auftrag.ohne_anfuehrungszeichen.empty()) return;
    fehler << "Hinweis: Ein Dateiname mit Leerzeichen gehört in "
              "Anführungszeichen: \""
           << auftrag.ohne_anfuehrungszeichen << "\"\n";
  };
  try {
    aus << "Start0\n"
        << "Programmstart\n";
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
    ausgabe_verloren_hinweis();
    return 0;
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
  anfuehrungszeichen_hinweis();
  fehler << std::flush;
  ausgabe_verloren_hinweis();
  return 1;
}

bool Pause_Am_Ende(const Konsolenlage& lage) {
  return lage.prozesse == 1 && lage.eingabe_ist_konsole &&
         lage.ausgabe_ist_konsole;
}

}  // namespace zv
