#include "voicing/erzeugen.h"

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "commit/einsetzen.h"
#include "speech/mp3.h"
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
// `fortschritt`) on failure `f`: a failure about the text names the word;
// any other (no Internet, a busy service, damaged voice data) says its
// cause alone. Both say where the run stopped, that the vocabulary file is
// as it was, and what the next start need not ask for again (`gemerkt`
// recordings).
std::string Anhaltemeldung(const Fehler& f, std::string_view text,
                           const Fortschritt& fortschritt,
                           std::size_t gemerkt) {
  std::string meldung;
  if (f.Betrifft_Text()) {
    // The text's beginning only; the entry's number follows anyway.
    meldung = "„" + Textanfang(text) + "“ konnte nicht vertont werden. ";
  }
  meldung += f.what();
  meldung += "\nAngehalten bei Vokabel " + std::to_string(fortschritt.eintrag) +
             " von " + std::to_string(fortschritt.eintraege) +
             "; die Vokabeldatei ist unverändert.";
  if (gemerkt == 1) {
    meldung +=
        " Die eine schon gesprochene Vokabel wird beim nächsten Start "
        "nicht noch einmal angefragt.";
  } else if (gemerkt > 1) {
    meldung += " Die " + std::to_string(gemerkt) +
               " schon gesprochenen Vokabeln werden beim nächsten Start nicht "
               "noch einmal angefragt.";
  }
  return meldung;
}

// The last line of a file that got recordings: how many entries were
// voiced (`vertont`; slowly at Tempo::kLangsam), how many of them came
// from the cache, how many were left out.
std::string Bilanz(std::size_t vertont, const Fortschritt& fortschritt,
                   Tempo tempo) {
  std::string bilanz =
      "Fertig: " + std::to_string(vertont) +
      (vertont == 1 ? " Vokabel" : " Vokabeln") +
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

}  // namespace

void Vertonungen_Erzeugen(Vokabellauf& lauf, const Sprachkuerzel& sprache,
                          Sprachdienst& dienst, Protokoll& protokoll) {
  const Dateinamen& namen = lauf.Namen();
  const std::string_view filename = namen.filename;
  Vokabeldokument& dokument = lauf.Dokument();
  // Whatever would make the save fail is found before the service is
  // asked for anything.
  Links_Speicherbar_Pruefen(namen);
  Speicherbarkeit_Pruefen(dokument, namen.mit_audio);

  const std::set<unsigned long> verlinkt = Verlinkte_Nummern(dokument, namen);
  Fortschritt fortschritt = Fortschritt_Beginnen(dokument);
  unsigned long audiozaehler = 1;
  std::size_t nummer = 0, vertont = 0;
  // Recordings that the next run gets without a request.
  std::size_t gemerkt = 0;
  // Skipped for a ".mp3" in the remark that is no link ("siehe lied.mp3").
  std::size_t ohne_aufnahme = 0;
  std::string erster_ohne_aufnahme;
  for (Element* satz = dokument.Wurzel().Erstes_Kind(); satz != nullptr;
       satz = satz->Naechstes()) {
    if (satz->Name() != "vokabelsatz") continue;
    ++nummer;
    fortschritt.eintrag = nummer;
    protokoll.Fortschritt_Zeigen(fortschritt.Text());
    const std::optional<std::string_view> text =
        Pflichtkind(*satz, "sprzwei", filename, nummer).Text();
    if (!text) {
      ++fortschritt.ausgelassen;
      protokoll.Leere_Vokabel();
      continue;
    }

    // An entry without a remark: the lines as far as they go, the text,
    // then the failure.
    if (satz->Erstes_Kind("bemerkung") == nullptr) protokoll.Text(*text);
    Element& bemerkung = Pflichtkind(*satz, "bemerkung", filename, nummer);
    const std::optional<std::string_view> alt = bemerkung.Text();
    if (alt && Hat_Vertonung(*alt)) {
      ++fortschritt.ausgelassen;
      if (!Verweist_Auf_Aufnahme(lauf.System(), *alt, namen) &&
          ohne_aufnahme++ == 0) {
        erster_ohne_aufnahme = *text;
      }
      protokoll.Ausgelassen(*text, alt);
      continue;
    }

    // A trainer that saves new results meanwhile ends the run here: the
    // recordings so far stay (and the cache has them).
    lauf.Aenderung_Pruefen(vertont > 0);
    protokoll.Wird_Vertont(*text, alt);
    Aufnahme aufnahme;
    const auto beginn = std::chrono::steady_clock::now();
    try {
      aufnahme = dienst.Sprachdatei_Erzeugen(*text, sprache);
      Mp3_Pruefen(aufnahme.mp3);
    } catch (const Fehler& f) {
      throw f.Mit_Meldung(Anhaltemeldung(f, *text, fortschritt, gemerkt));
    }
    if (fortschritt.noch_zu_vertonen > 0) --fortschritt.noch_zu_vertonen;
    if (aufnahme.aus_zwischenspeicher || aufnahme.aufbewahrt) ++gemerkt;
    if (aufnahme.aus_zwischenspeicher) {
      ++fortschritt.aus_zwischenspeicher;
    } else {
      ++fortschritt.angefragt;
      fortschritt.anfragezeit += std::chrono::steady_clock::now() - beginn;
    }
    audiozaehler = Aufnahme_Ablegen(lauf.System(), namen, verlinkt,
                                    audiozaehler, aufnahme.mp3);
    const std::string neu = Mit_Vertonungslink(
        alt.value_or(""), namen.Vertonungslink(audiozaehler));
    ++audiozaehler;
    ++vertont;
    protokoll.Vertont(alt, neu);
    lauf.Bemerkung_Setzen(bemerkung, neu);
  }
  protokoll.Fortschritt_Beenden();
  protokoll.Zeigen();

  lauf.Vertont_Speichern(vertont > 0);
  protokoll.Ende();
  if (ohne_aufnahme > 0) {
    protokoll.Hinweis(
        Ohne_Aufnahme_Hinweis(ohne_aufnahme, erster_ohne_aufnahme));
  }
  if (vertont > 0) {
    protokoll.Hinweis(Bilanz(vertont, fortschritt, dienst.Sprechtempo()));
  }
}

}  // namespace zv
