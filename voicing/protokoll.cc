/*
 * Writes the progress lines of a run to aus_ and keeps them apart from the status line in status_.
 * Datei_Beginnen opens a file and records its name, the steps then report its entries, and the
 * file ends either in Ende, which counts it as saved, or in Scheitern, which notes it for
 * Gescheiterte_Nennen. Datei_Beginnen and Ende also set the text for an interruption, so they have
 * to be called in this order around the work on a file.
 */
#include "voicing/protokoll.h"

#include <exception>
#include <new>

#include "system/abbruch.h"
#include "system/fehler.h"
#include "voicing/spracherkennung.h"

namespace zv {

// The lines of one step, with the status line out of their way: on a
// terminal they are shown at once, and the status line below them.
class Protokoll::Schritt {
 public:
  explicit Schritt(Protokoll& p) : p_(p) { p_.status_.Verbergen(); }
  ~Schritt() {
    // Without an active status line nothing is flushed here, so the lines wait in the buffer until
    // a Zeigen() call.
    if (p_.status_.Aktiv()) {
      p_.aus_ << std::flush;
      p_.status_.Zeigen();
    }
  }
  Schritt(const Schritt&) = delete;
  Schritt& operator=(const Schritt&) = delete;

 private:
  Protokoll& p_;
};

void Protokoll::Zeile(std::string_view text) { aus_ << text << '\n'; }

// An absent text is shown as "None".
void Protokoll::Zeile_Oder_None(const std::optional<std::string_view>& text) {
  Zeile(text ? *text : std::string_view("None"));
}

void Protokoll::Zeigen() { aus_ << std::flush; }

// Must be called while an exception is being handled: the bare throw raises it again to sort it by
// type, and without one the program would terminate. bad_alloc has to stand before std::exception,
// its base; what doesn't derive from the types caught here passes through to the caller.
std::string Protokoll::Scheitern(std::string_view offline_rat) {
  std::string meldung, hinweis;
  std::string art = "Fehler: ";
  try {
    throw;
  } catch (const Fehler& f) {
    meldung = f.what();
    if (f.Dienst_Nicht_Nutzbar()) hinweis = offline_rat;
    if (f.Grund() == Fehler::Ursache::kAbgebrochen) art.clear();
  } catch (const std::bad_alloc&) {
    meldung =
        "Nicht genug Arbeitsspeicher für diese Datei. Die Vokabeldatei ist "
        "unverändert.\nBitte andere Programme schließen und es noch einmal "
        "versuchen.";
  } catch (const std::exception& e) {
    // The system's own words (often English) in parentheses, for whoever
    // looks into it.
    meldung = std::string(
                  "Im Programm ist ein unerwarteter Fehler aufgetreten. Die "
                  "Vokabeldatei ist unverändert.\nBitte noch einmal "
                  "versuchen. (") +
              e.what() + ")";
  }
  // The status line is ended and buffered lines are flushed before the notice, so that it appears
  // below them.
  status_.Beenden();
  Zeigen();
  // The list gets the first line alone; the returned text is complete but has neither prefix nor
  // hint.
  gescheitert_.emplace_back(datei_, Erste_Zeile(meldung));
  status_.Hinweis(art + meldung);
  if (!hinweis.empty()) status_.Hinweis("Hinweis: " + hinweis);
  return meldung;
}

void Sprache_Ansagen(std::ostream& aus, const Sprachkuerzel& sprache) {
  aus << "Sprache wird: " << sprache.Getippt() << '\n';
}

void Protokoll::Datei_Beginnen(std::string_view filename, bool vertonen,
                               bool explorer, bool mehrere,
                               const std::optional<Sprachkuerzel>& sprache) {
  datei_ = filename;
  mehrere_ = mehrere;
  ++begonnen_;
  if (titel_) titel_(datei_ + " – Zelvarin-Vertonung");
  // An interruption from here on: this file as it was.
  std::string abbruch =
      "Abgebrochen. Die Vokabeldatei „" + datei_ + "“ ist unverändert";
  // With two files saved the text goes on "; die 2 Dateien davor sind fertig"; with none saved,
  // nothing is added.
  if (gespeichert_ == 1) abbruch += "; die Datei davor ist fertig";
  if (gespeichert_ > 1) {
    abbruch +=
        "; die " + std::to_string(gespeichert_) + " Dateien davor sind fertig";
  }
  Abbruchmeldung_Setzen(abbruch +
                        ".\nEin neuer Start holt nach, was noch fehlt.");
  if (sprache) {
    // The inner scope ends this Schritt before Ausgabefile opens its own.
    const Schritt schritt(*this);
    Sprache_Ansagen(aus_, *sprache);
  }
  if (vertonen) {
    Ausgabefile(filename);
  } else if (explorer) {
    const Schritt schritt(*this);
    aus_ << "Vertonungslinks werden entfernt aus: ";
    Zeile(filename);
    Zeigen();
  }
}

void Protokoll::Ausgabefile(std::string_view filename) {
  const Schritt schritt(*this);
  aus_ << "Ausgabefile: ";
  Zeile(filename);
  Zeigen();
}

void Protokoll::Leere_Vokabel() {
  const Schritt schritt(*this);
  Zeile_Oder_None(std::nullopt);
  Zeile("Leere Vokabel, kein Tonfile erzeugt.");
}

void Protokoll::Text(std::string_view text) {
  const Schritt schritt(*this);
  Zeile(text);
  Zeigen();
}

void Protokoll::Ausgelassen(std::string_view text,
                            const std::optional<std::string_view>& bemerkung) {
  const Schritt schritt(*this);
  Zeile(text);
  Zeile_Oder_None(bemerkung);
  Zeile("Vokabelsatz ausgelassen, weil Sprachdatei vorhanden.");
}

void Protokoll::Wird_Vertont(std::string_view text,
                             const std::optional<std::string_view>& bemerkung) {
  const Schritt schritt(*this);
  Zeile(text);
  Zeile_Oder_None(bemerkung);
  // Flushed even without a status line, unlike Ausgelassen: the remaining lines follow later, from
  // Vertont.
  Zeigen();
}

void Protokoll::Vertont(const std::optional<std::string_view>& alt,
                        std::string_view neu) {
  const Schritt schritt(*this);
  Zeile_Oder_None(alt);
  Zeile(neu);
  Zeile("");
}

void Protokoll::Links_Entfernt(const std::optional<std::string_view>& bemerkung,
                               bool leerzeile) {
  const Schritt schritt(*this);
  Zeile_Oder_None(bemerkung);
  if (leerzeile) Zeile("");
}

void Protokoll::Ende() {
  // Counted for the interruption message of the next file. From here on the current file is saved,
  // so an interruption may no longer call it unchanged.
  ++gespeichert_;
  Abbruchmeldung_Setzen("Abgebrochen. Die Vokabeldatei „" + datei_ +
                        "“ war schon fertig gespeichert.");
  const Schritt schritt(*this);
  Zeile("Ende");
  Zeigen();
}

void Protokoll::Gescheiterte_Nennen() {
  // A run over one file needs no list: Scheitern has already reported its failure.
  if (begonnen_ <= 1 || gescheitert_.empty()) return;
  Hinweis("Nicht fertig geworden: " + std::to_string(gescheitert_.size()) +
          " von " + std::to_string(begonnen_) + " Vokabeldateien:");
  for (const auto& [name, ursache] : gescheitert_) {
    Hinweis("  „" + name + "“: " + ursache);
  }
}

void Protokoll::Dateien_Nennen(const std::vector<std::string>& namen) {
  if (!titel_ || namen.empty()) return;
  titel_((namen.size() == 1
              ? namen[0]
              : std::to_string(namen.size()) + " Vokabeldateien") +
         " – Zelvarin-Vertonung");
}

void Protokoll::Fertig(std::string_view bilanz) {
  Hinweis(
      (mehrere_ ? "Fertig mit „" + datei_ + "“: " : std::string("Fertig: ")) +
      std::string(bilanz));
}

// With a rueckfrage_ its answer is returned; without one a warning is issued, and nullopt tells
// the caller that no other language was picked.
std::optional<Sprachkuerzel> Protokoll::Andere_Sprache(
    std::string_view datei, const Sprachkuerzel& geraten,
    const Sprachkuerzel& gewaehlt) {
  if (rueckfrage_) {
    status_.Verbergen();
    // Pending lines are flushed so that the question comes after them and not in their midst.
    aus_ << std::flush;
    Sprachkuerzel sprache = rueckfrage_(datei, geraten, gewaehlt);
    status_.Zeigen();
    return sprache;
  }
  const std::string woerter =
      datei.empty() ? "Die Wörter"
                    : "Die Wörter in „" + std::string(datei) + "“";
  // The run goes on as asked: what works is to stop it now, or to take
  // the links out before voicing again.
  Hinweis("Hinweis: " + woerter + " sehen nach " + geraten.Name() +
          " aus, vertont wird aber " + gewaehlt.Name() + " („-l " +
          gewaehlt.Getippt() + "“).\nFür " + geraten.Name() +
          " jetzt mit Strg+C abbrechen und mit „-l " + geraten.Getippt() +
          "“ neu starten; ist die Datei schon fertig, vorher die Links mit "
          "„-r“ entfernen.");
  return std::nullopt;
}

}  // namespace zv
