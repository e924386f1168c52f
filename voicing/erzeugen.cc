#include "voicing/erzeugen.h"

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "commit/einsetzen.h"
#include "speech/mp3.h"
#include "system/abbruch.h"
#include "system/dateien.h"
#include "system/fehler.h"
#include "system/utf8.h"
#include "vocab/lesen.h"
#include "vocab/speichern.h"
#include "voicing/eintrag.h"
#include "voicing/namen.h"
#include "voicing/vokabellauf.h"

namespace zv {
namespace {

// Fails, before anything is requested, where the links to the recordings
// could not be saved in the file: a file name that is no valid text.
void Links_Speicherbar_Pruefen(const Dateinamen& namen) {
  const std::string grund = Textfehler(namen.Vertonungslink(1));
  if (!grund.empty()) {
    throw Fehler("Der Dateiname „" + namen.filename +
                 "“ kann nicht als Link in die Vokabeldatei geschrieben "
                 "werden: " +
                 grund + ". Bitte die Datei umbenennen.");
  }
}

// The numbers that remarks of `dokument` link to in the file's own audio
// folder: a new recording never takes one of them, even where its file
// is gone (deleted, or the vocabulary file copied without its folder).
std::set<unsigned long> Verlinkte_Nummern(Vokabeldokument& dokument,
                                          const Dateinamen& namen) {
  std::set<unsigned long> nummern;
  for (Element* satz = dokument.Wurzel().Erstes_Kind(); satz != nullptr;
       satz = satz->Naechstes()) {
    if (satz->Name() != "vokabelsatz") continue;
    const Element* bemerkung = satz->Erstes_Kind("bemerkung");
    if (bemerkung == nullptr || !bemerkung->Text()) continue;
    for (unsigned long n : Eigene_Linknummern(*bemerkung->Text(), namen)) {
      nummern.insert(n);
    }
  }
  return nummern;
}

// Stores `mp3` under the first free number from `nummer` on and returns
// that number. Free is a number that no remark links to and no file
// holds; a number that another program takes in the meantime is never
// overwritten: the search goes on past it.
unsigned long Aufnahme_Ablegen(Dateisystem& dateisystem,
                               const Dateinamen& namen,
                               const std::set<unsigned long>& verlinkt,
                               unsigned long nummer, const std::string& mp3) {
  for (;; ++nummer) {
    while (verlinkt.contains(nummer) ||
           dateisystem.Ist_Datei(Pfad(namen.Audiodatei(nummer)))) {
      ++nummer;
    }
    if (Datei_Neu_Anlegen(dateisystem, namen.Audiodatei(nummer), mp3,
                          Sicherung::kSpaeter)) {
      return nummer;
    }
  }
}

// The entries of `dokument` and how many of them need a recording, for
// the status line.
Fortschritt Fortschritt_Beginnen(Vokabeldokument& dokument) {
  Fortschritt f;
  for (Element* satz = dokument.Wurzel().Erstes_Kind(); satz != nullptr;
       satz = satz->Naechstes()) {
    if (satz->Name() != "vokabelsatz") continue;
    ++f.eintraege;
    if (Zu_Vertonen(*satz)) ++f.noch_zu_vertonen;
  }
  return f;
}

// True when the ".mp3" in `bemerkung` leads to a recording: a part that is
// a link as voicing writes them (one that "-r" takes out), a part that
// names an existing file (from the working folder or the vocabulary
// file's: links written before the file was renamed), or a link into the
// file's own audio folder among the learner's words whose recording is
// there.
bool Verweist_Auf_Aufnahme(Dateisystem& dateisystem, std::string_view bemerkung,
                           const Dateinamen& namen) {
  const auto ist_datei = [&](std::string_view pfad) {
    return dateisystem.Ist_Datei(Pfad(pfad));
  };
  const std::string ordner = Aufteilen(namen.filename).ordner;
  for (std::string_view teil : Bemerkungsteile(bemerkung, namen)) {
    if (Ist_Vertonungslink(teil, namen.eigener_name)) return true;
    if (teil.ends_with(".mp3") &&
        (ist_datei(teil) ||
         (!ordner.empty() && ist_datei(ordner + "/" + std::string(teil))))) {
      return true;
    }
  }
  for (unsigned long nummer : Eigene_Linknummern(bemerkung, namen)) {
    if (ist_datei(namen.Audiodatei(nummer))) return true;
  }
  return false;
}

// The note on entries skipped because their remark mentions ".mp3"
// without a link to a recording (`anzahl` of them, the first `erster`).
std::string Ohne_Aufnahme_Hinweis(std::size_t anzahl, std::string_view erster) {
  // The erster's text is quoted by its beginning only.
  const std::string wort = "„" + Textanfang(erster, 30) + "“";
  if (anzahl == 1) {
    return "Hinweis: " + wort +
           " wurde nicht vertont: In der Bemerkung steht „.mp3“, aber kein "
           "Link auf eine Aufnahme. Zum Vertonen „.mp3“ aus der Bemerkung "
           "nehmen.";
  }
  return "Hinweis: " + std::to_string(anzahl) +
         " Vokabeln wurden nicht vertont, zuerst " + wort +
         ": In den Bemerkungen steht „.mp3“, aber kein Link auf eine "
         "Aufnahme. Zum Vertonen „.mp3“ aus den Bemerkungen nehmen.";
}

// The message of a run that stops at the entry with `text` (at
// `fortschritt`) on failure `f`, with the stop line: where the run stopped
// and what stands of the vocabulary file. A failure about the text names
// the word; one about the language asked for names no entry where nothing
// was voiced yet (none is to blame); one about the file changed by another
// program says itself what stands of it, the stop line right after its
// first line. The others say their cause alone (no Internet, a busy
// service, damaged voice data), that the file is as it was, and what the
// next start need not ask for again (`gemerkt` recordings).
std::string Anhaltemeldung(const Fehler& f, std::string_view text,
                           const Fortschritt& fortschritt,
                           std::size_t gemerkt) {
  const std::string meldung = f.what();
  const std::string angehalten = "Angehalten bei Vokabel " +
                                 std::to_string(fortschritt.eintrag) + " von " +
                                 std::to_string(fortschritt.eintraege);
  const bool nichts_vertont =
      fortschritt.angefragt + fortschritt.aus_zwischenspeicher == 0;
  switch (f.Grund()) {
    case Fehler::Ursache::kSprache:
      // Before the first recording: the language, not an entry, is the
      // cause (a word of another script later on names its entry).
      if (nichts_vertont) {
        return meldung + "\nNichts vertont; die Vokabeldatei ist unverändert.";
      }
      break;
    case Fehler::Ursache::kDateistand: {
      const std::size_t zeile = meldung.find('\n');
      if (zeile == std::string::npos) return meldung + "\n" + angehalten + ".";
      return meldung.substr(0, zeile) + "\n" + angehalten + "." +
             meldung.substr(zeile);
    }
    default: break;
  }
  std::string gesamt;
  if (f.Betrifft_Text()) {
    // The text's beginning only; the entry's number follows anyway.
    gesamt = "„" + Textanfang(text) + "“ konnte nicht vertont werden. ";
  }
  gesamt += meldung + "\n" + angehalten + "; die Vokabeldatei ist unverändert.";
  if (gemerkt == 1) {
    gesamt +=
        " Die eine schon gesprochene Vokabel wird beim nächsten Start "
        "nicht noch einmal angefragt.";
  } else if (gemerkt > 1) {
    gesamt += " Die " + std::to_string(gemerkt) +
              " schon gesprochenen Vokabeln werden beim nächsten Start nicht "
              "noch einmal angefragt.";
  }
  return gesamt;
}

// The run's last line, after "Fertig: ": how many entries were voiced
// (`vertont`; slowly at Tempo::kLangsam), how many of them came from the
// cache, how many were left out; where none was voiced, why not.
std::string Bilanz(std::size_t vertont, std::size_t leer,
                   const Fortschritt& fortschritt, Tempo tempo) {
  const auto vokabeln = [](std::size_t n) {
    return std::to_string(n) + (n == 1 ? " Vokabel" : " Vokabeln");
  };
  if (vertont == 0) {
    const std::size_t mit_aufnahme = fortschritt.ausgelassen - leer;
    if (fortschritt.eintraege == 0) return "Die Datei enthält keine Vokabeln.";
    if (leer == 0) {
      return fortschritt.eintraege == 1
                 ? "Nichts zu vertonen, die eine Vokabel hat schon eine "
                   "Aufnahme."
                 : "Nichts zu vertonen, alle " +
                       std::to_string(fortschritt.eintraege) +
                       " Vokabeln haben schon eine Aufnahme.";
    }
    return "Nichts zu vertonen: " + vokabeln(mit_aufnahme) + " mit Aufnahme, " +
           vokabeln(leer) + " ohne Text.";
  }
  std::string bilanz =
      vokabeln(vertont) +
      (tempo == Tempo::kLangsam ? " langsam vertont" : " vertont");
  if (fortschritt.aus_zwischenspeicher > 0) {
    bilanz += ", davon " + std::to_string(fortschritt.aus_zwischenspeicher) +
              " aus dem Zwischenspeicher";
  }
  if (fortschritt.ausgelassen > 0) {
    bilanz += "; " + std::to_string(fortschritt.ausgelassen) + " ausgelassen";
  }
  return bilanz + ".";
}

// One voicing pass over a document: what it counted so far, and the work
// on one entry at a time.
class Durchgang {
 public:
  Durchgang(Vokabellauf& lauf, const Sprachkuerzel& sprache,
            Sprachdienst& dienst, Protokoll& protokoll)
      : lauf_(lauf),
        namen_(lauf.Namen()),
        sprache_(sprache),
        dienst_(dienst),
        protokoll_(protokoll),
        verlinkt_(Verlinkte_Nummern(lauf.Dokument(), namen_)),
        fortschritt_(Fortschritt_Beginnen(lauf.Dokument())) {}

  // Voices entry `satz`, the `nummer`th (1-based); any failure in it ends
  // the run with the stop line (see Anhaltemeldung).
  void Eintrag(Element& satz, std::size_t nummer) {
    fortschritt_.eintrag = nummer;
    protokoll_.Fortschritt_Zeigen(fortschritt_.Text());
    std::optional<std::string_view> text;
    try {
      text = Pflichtkind(satz, "sprzwei", namen_.filename, nummer).Text();
      Vertonen(satz, nummer, text);
    } catch (const Fehler& f) {
      throw f.Mit_Meldung(
          Anhaltemeldung(f, text.value_or(""), fortschritt_, gemerkt_));
    }
  }

  // After the last entry: the file saved, then the run's last lines.
  void Abschliessen() {
    protokoll_.Fortschritt_Beenden();
    protokoll_.Zeigen();
    {
      // The save and what an interruption says of it change together: a
      // Ctrl-C meanwhile waits for both.
      const Abbruch_Aufschieben aufschub;
      lauf_.Vertont_Speichern(vertont_ > 0);
      protokoll_.Ende();
    }
    if (ohne_aufnahme_ > 0) {
      protokoll_.Hinweis(
          Ohne_Aufnahme_Hinweis(ohne_aufnahme_, erster_ohne_aufnahme_));
    }
    protokoll_.Fertig(
        Bilanz(vertont_, leer_, fortschritt_, dienst_.Sprechtempo()));
  }

 private:
  void Vertonen(Element& satz, std::size_t nummer,
                const std::optional<std::string_view>& text) {
    if (!text) {
      ++fortschritt_.ausgelassen;
      ++leer_;
      protokoll_.Leere_Vokabel();
      return;
    }
    // An entry without a remark: the lines as far as they go, the text,
    // then the failure.
    if (satz.Erstes_Kind("bemerkung") == nullptr) protokoll_.Text(*text);
    Element& bemerkung =
        Pflichtkind(satz, "bemerkung", namen_.filename, nummer);
    const std::optional<std::string_view> alt = bemerkung.Text();
    if (alt && Hat_Vertonung(*alt)) {
      ++fortschritt_.ausgelassen;
      if (!Verweist_Auf_Aufnahme(lauf_.System(), *alt, namen_) &&
          ohne_aufnahme_++ == 0) {
        erster_ohne_aufnahme_ = *text;
      }
      protokoll_.Ausgelassen(*text, alt);
      return;
    }

    // A trainer that saves new results meanwhile ends the run here: the
    // recordings so far stay (and the cache has them).
    lauf_.Aenderung_Pruefen(vertont_ > 0);
    protokoll_.Wird_Vertont(*text, alt);
    const auto beginn = std::chrono::steady_clock::now();
    const Aufnahme aufnahme = dienst_.Sprachdatei_Erzeugen(*text, sprache_);
    Mp3_Pruefen(aufnahme.mp3);
    if (fortschritt_.noch_zu_vertonen > 0) --fortschritt_.noch_zu_vertonen;
    if (aufnahme.aus_zwischenspeicher || aufnahme.aufbewahrt) ++gemerkt_;
    if (aufnahme.aus_zwischenspeicher) {
      ++fortschritt_.aus_zwischenspeicher;
    } else {
      ++fortschritt_.angefragt;
      fortschritt_.anfragezeit += std::chrono::steady_clock::now() - beginn;
    }
    audiozaehler_ = Aufnahme_Ablegen(lauf_.System(), namen_, verlinkt_,
                                     audiozaehler_, aufnahme.mp3);
    const std::string neu = Mit_Vertonungslink(
        alt.value_or(""), namen_.Vertonungslink(audiozaehler_));
    ++audiozaehler_;
    ++vertont_;
    protokoll_.Vertont(alt, neu);
    lauf_.Bemerkung_Setzen(bemerkung, neu);
  }

  Vokabellauf& lauf_;
  const Dateinamen& namen_;
  const Sprachkuerzel& sprache_;
  Sprachdienst& dienst_;
  Protokoll& protokoll_;
  const std::set<unsigned long> verlinkt_;
  Fortschritt fortschritt_;
  unsigned long audiozaehler_ = 1;
  std::size_t vertont_ = 0;
  std::size_t leer_ = 0;     // entries without a text
  std::size_t gemerkt_ = 0;  // recordings the next run gets without request
  // Skipped for a ".mp3" in the remark that is no link ("siehe lied.mp3").
  std::size_t ohne_aufnahme_ = 0;
  std::string erster_ohne_aufnahme_;
};

}  // namespace

void Vertonungen_Erzeugen(Vokabellauf& lauf, const Sprachkuerzel& sprache,
                          Sprachdienst& dienst, Protokoll& protokoll) {
  // Whatever would make the save fail is found before the service is
  // asked for anything.
  Links_Speicherbar_Pruefen(lauf.Namen());
  Speicherbarkeit_Pruefen(lauf.Dokument(), lauf.Namen().mit_audio);

  Durchgang durchgang(lauf, sprache, dienst, protokoll);
  std::size_t nummer = 0;
  for (Element* satz = lauf.Dokument().Wurzel().Erstes_Kind(); satz != nullptr;
       satz = satz->Naechstes()) {
    if (satz->Name() == "vokabelsatz") durchgang.Eintrag(*satz, ++nummer);
  }
  durchgang.Abschliessen();
}

}  // namespace zv
