#include "voicing/erzeugen.h"

#include <chrono>
#include <string>

#include "system/dateien.h"
#include "system/fehler.h"
#include "system/sperre.h"
#include "vocab/lesen.h"
#include "vocab/speichern.h"
#include "voicing/eintraege.h"
#include "voicing/mp3.h"
#include "voicing/namen.h"
#include "voicing/protokoll.h"

namespace zv {
namespace {

// Fails, before anything is requested, where the links to the recordings
// could not be saved in the file: a file name that is no valid text.
void Links_Speicherbar_Pruefen(const Dateinamen& namen) {
  const std::string grund = Textfehler(namen.Audiodatei(1));
  if (!grund.empty()) {
    throw Fehler("Der Dateiname „" + namen.filename +
                 "“ kann nicht als Link in die Vokabeldatei geschrieben "
                 "werden: " +
                 grund + ". Bitte die Datei umbenennen.");
  }
}

// Stores `mp3` under the first free number from `nummer` on and returns
// that number. A number that another program takes in the meantime is
// never overwritten: the search goes on past it.
unsigned long Aufnahme_Ablegen(const Dateinamen& namen, unsigned long nummer,
                               const std::string& mp3) {
  for (;; ++nummer) {
    while (Ist_Datei(namen.Audiodatei(nummer))) ++nummer;
    if (Datei_Neu_Anlegen(namen.Audiodatei(nummer), mp3, Sicherung::kSpaeter)) {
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
    const Element* text = satz->Erstes_Kind("sprzwei");
    const Element* bemerkung = satz->Erstes_Kind("bemerkung");
    if (text == nullptr || !text->Text()) continue;
    if (bemerkung != nullptr && bemerkung->Text() &&
        Hat_Vertonung(*bemerkung->Text())) {
      continue;
    }
    ++f.noch_zu_vertonen;
  }
  return f;
}

// The note on entries skipped because their remark mentions ".mp3"
// without a link to a recording (`anzahl` of them, the first `erster`).
std::string Ohne_Aufnahme_Hinweis(std::size_t anzahl, std::string_view erster) {
  const std::string grund =
      "erwähnt „.mp3“ und zählt deshalb als vertont, verweist aber auf "
      "keine Aufnahme.";
  if (anzahl == 1) {
    return "Hinweis: „" + std::string(erster) +
           "“ wurde nicht vertont: Die Bemerkung " + grund;
  }
  return "Hinweis: " + std::to_string(anzahl) +
         " Vokabeln wurden nicht vertont, zuerst „" + std::string(erster) +
         "“: Ihre Bemerkung " + grund;
}

}  // namespace

void Vertonungen_Erzeugen(std::string_view filename, std::string_view sprache,
                          Sprachdienst& dienst, std::ostream& aus,
                          Statuszeile* status) {
  Protokoll protokoll(aus, status);
  protokoll.Ausgabefile(filename);

  const Dateinamen namen = Dateinamen_Bilden(filename);
  Veraenderbar_Pruefen(filename);
  // The copies beside it are replaced at the end: a protected one, or one
  // that the trainer holds open, is found now, before any request.
  for (const std::string* kopie : {&namen.mit_audio, &namen.ohne_audio}) {
    if (Ist_Datei(*kopie)) Veraenderbar_Pruefen(*kopie);
  }
  const Dateisperre sperre(filename);
  if (!Ist_Ordner(namen.audioordner)) Ordner_Anlegen(namen.audioordner);

  Dateistand gelesen;
  Vokabeldokument dokument = Vokabeldokument_Lesen(filename, &gelesen);
  // Whatever would make the save fail is found before the service is
  // asked for anything.
  Links_Speicherbar_Pruefen(namen);
  Speicherbarkeit_Pruefen(dokument, namen.mit_audio);

  const std::string geaendert_weiter =
      "; die Aufnahmen bleiben im Ordner „" + namen.audioordner +
      "“. Bitte das andere Programm (etwa den Vokabeltrainer) schließen und "
      "die Datei dann noch einmal vertonen.";
  // A trainer that saves new results meanwhile ends the run at the next
  // entry: the recordings so far stay (and the cache has them).
  Aenderungswache wache(filename, gelesen, geaendert_weiter);

  Fortschritt fortschritt = Fortschritt_Beginnen(dokument);
  unsigned long audiozaehler = 1;
  std::size_t nummer = 0, vertont = 0;
  // Skipped for a ".mp3" in the remark that is no link ("siehe lied.mp3").
  std::size_t ohne_aufnahme = 0;
  std::string erster_ohne_aufnahme;
  for (Element* satz = dokument.Wurzel().Erstes_Kind(); satz != nullptr;
       satz = satz->Naechstes()) {
    if (satz->Name() != "vokabelsatz") continue;
    ++nummer;
    fortschritt.eintrag = nummer;
    if (status != nullptr) status->Setzen(fortschritt.Text());
    const std::optional<std::string_view> text =
        Pflichtkind(*satz, "sprzwei", filename, nummer).Text();
    if (!text) {
      ++fortschritt.ausgelassen;
      protokoll.Leere_Vokabel();
      continue;
    }

    Element& bemerkung = Pflichtkind(*satz, "bemerkung", filename, nummer);
    const std::optional<std::string_view> alt = bemerkung.Text();
    if (alt && Hat_Vertonung(*alt)) {
      ++fortschritt.ausgelassen;
      if (!Ohne_Vertonungslinks(*alt, namen.audioordner).geaendert &&
          ohne_aufnahme++ == 0) {
        erster_ohne_aufnahme = *text;
      }
      protokoll.Ausgelassen(*text, alt);
      continue;
    }

    wache.Pruefen();
    protokoll.Wird_Vertont(*text, alt);
    std::string mp3;
    const auto beginn = std::chrono::steady_clock::now();
    try {
      mp3 = dienst.Sprachdatei_Erzeugen(*text, sprache);
      Mp3_Pruefen(mp3);
    } catch (const Fehler& f) {
      throw f.Mit_Meldung("„" + std::string(*text) +
                          "“ konnte nicht vertont werden. " + f.what());
    }
    if (fortschritt.noch_zu_vertonen > 0) --fortschritt.noch_zu_vertonen;
    if (dienst.Letzte_Aus_Zwischenspeicher()) {
      ++fortschritt.aus_zwischenspeicher;
    } else {
      ++fortschritt.angefragt;
      fortschritt.anfragezeit += std::chrono::steady_clock::now() - beginn;
    }
    audiozaehler = Aufnahme_Ablegen(namen, audiozaehler, mp3);
    const std::string neu =
        Mit_Vertonungslink(alt.value_or(""), namen.Audiodatei(audiozaehler));
    ++audiozaehler;
    ++vertont;
    protokoll.Vertont(alt, neu);
    dokument.Text_Setzen(bemerkung, neu);
  }
  if (status != nullptr) status->Beenden();
  protokoll.Zeigen();

  // The recordings reach the disk before any file links to them.
  if (vertont > 0) Auf_Platte_Bringen(namen.audioordner);
  const std::string bisher = Datei_Lesen(filename);
  Dateistand jetzt;
  jetzt.Hinzufuegen(bisher);
  Unveraendert_Pruefen(filename, gelesen, jetzt, geaendert_weiter);
  Vokabeldokument_Speichern(dokument, namen.mit_audio, filename);
  Datei_Ersetzen(namen.ohne_audio, bisher, Sicherung::kSofort, filename);
  Datei_Kopieren(namen.mit_audio, filename);
  protokoll.Ende();
  if (status != nullptr && ohne_aufnahme > 0) {
    status->Hinweis(Ohne_Aufnahme_Hinweis(ohne_aufnahme, erster_ohne_aufnahme));
  }
}

}  // namespace zv
