#include "voicing/vokabellauf.h"

#include "system/dateisystem.h"
#include "system/dateivergleich.h"
#include "system/fehler.h"
#include "vocab/lesen.h"
#include "vocab/speichern.h"

namespace zv {

Element& Pflichtkind(Element& satz, std::string_view name,
                     std::string_view filename, std::size_t nummer) {
  Element* kind = satz.Erstes_Kind(name);
  if (kind == nullptr) {
    throw Fehler("Die Datei „" + std::string(filename) + "“ ist keine " +
                 "gültige Vokabeldatei: Der " + std::to_string(nummer) +
                 ". Vokabelsatz hat kein Element „" + std::string(name) + "“.");
  }
  return *kind;
}

void Veraenderbar_Pruefen(std::string_view filename) {
  if (Ist_Schreibgeschuetzt(filename)) {
    throw Fehler("Die Datei „" + std::string(filename) +
                 "“ ist schreibgeschützt und wird deshalb nicht verändert. "
                 "Bitte den Schreibschutz aufheben und noch einmal "
                 "versuchen.");
  }
  Schreibbar_Pruefen(filename);
}

namespace {

// The names for `filename`, once every file that the run of `art` will
// replace has been found writable and every name it will write possible.
Dateinamen Pruefen_Und_Benennen(std::string_view filename,
                                Vokabellauf::Art art) {
  Dateinamen namen = Dateinamen_Bilden(filename);
  Veraenderbar_Pruefen(filename);
  if (art == Vokabellauf::Art::kVertonen) {
    // The copies beside it are replaced at the end: a protected one, one
    // that the trainer holds open, or a name too long for the file
    // system is found now, before any request.
    for (const std::string* kopie : {&namen.mit_audio, &namen.ohne_audio}) {
      Name_Pruefen(*kopie);
      if (Ist_Datei(*kopie)) Veraenderbar_Pruefen(*kopie);
    }
    // The audio folder is made with the first recording; a file in its
    // place is found now.
    if (Ist_Datei(namen.audioordner)) {
      throw Fehler("Der Ordner „" + namen.audioordner +
                   "“ kann nicht angelegt werden: es gibt schon eine Datei "
                   "dieses Namens.");
    }
  }
  return namen;
}

}  // namespace

Vokabellauf::Vokabellauf(std::string_view filename, Art art)
    : art_(art),
      namen_(Pruefen_Und_Benennen(filename, art)),
      sperre_(filename),
      merkmale_(Dateimerkmale_Ermitteln(filename)),
      dokument_(Vokabeldokument_Lesen(filename, &gelesen_)) {}

void Vokabellauf::Geaendert(bool mit_audio_gespeichert, bool gehalten) const {
  const std::string& datei = namen_.filename;
  std::string meldung = "Die Datei „" + datei + "“ ";
  const bool weg = !gehalten && !Ist_Datei(datei);
  meldung += gehalten ? "wird von einem anderen Programm benutzt und kann "
                        "nicht verglichen werden. "
             : weg    ? "wurde während des Laufs gelöscht oder umbenannt. "
                      : "wurde während des Laufs von einem anderen Programm "
                        "geändert. ";
  if (mit_audio_gespeichert) {
    meldung +=
        "Damit nichts davon verloren geht, wurde sie nicht "
        "überschrieben; „" +
        namen_.mit_audio + "“ enthält die Vertonung ohne diese Änderung";
  } else {
    meldung += weg ? "Es wurde nichts gespeichert"
                   : "Damit nichts davon verloren geht, wurde nichts "
                     "gespeichert";
  }
  if (art_ == Art::kVertonen) {
    meldung += "; die Aufnahmen bleiben im Ordner „" + namen_.audioordner + "“";
  }
  meldung += weg ? ". Bitte die Datei wieder unter ihrem Namen ablegen"
                 : ". Bitte das andere Programm (etwa den Vokabeltrainer) "
                   "schließen";
  meldung += art_ == Art::kVertonen
                 ? " und die Datei dann noch einmal vertonen."
                 : " und „-r“ dann noch einmal ausführen.";
  throw Fehler(meldung);
}

void Vokabellauf::Unveraendert_Pruefen(bool mit_audio_gespeichert) const {
  // A trainer in the middle of its own save (the file empty or half
  // written for a moment) is waited for; a complete other version counts.
  const Dateivergleich vergleich = Mit_Gelesenem_Vergleichen(
      System_Dateisystem(), namen_.filename, gelesen_,
      [this](std::string_view inhalt) {
        try {
          Vokabeldokument_Aus_Text(inhalt, namen_.filename);
          return true;
        } catch (const Fehler&) {
          return false;
        }
      });
  if (vergleich == Dateivergleich::kWieGelesen) return;
  Geaendert(mit_audio_gespeichert, vergleich == Dateivergleich::kGehalten);
}

void Vokabellauf::Aenderung_Pruefen() {
  const Dateimerkmale jetzt = Dateimerkmale_Ermitteln(namen_.filename);
  if (jetzt == merkmale_) return;
  // Touched, or saved: only the content tells.
  Unveraendert_Pruefen();
  merkmale_ = Dateimerkmale_Ermitteln(namen_.filename);
}

void Vokabellauf::Vertont_Speichern(bool aufnahmen) {
  // The recordings reach the disk before any file links to them.
  if (aufnahmen) Auf_Platte_Bringen(namen_.audioordner);
  Vokabeldokument_Speichern(dokument_, namen_.mit_audio, namen_.filename,
                            [this] { Unveraendert_Pruefen(); });
  // The copy of the old content is taken from the file itself, and kept
  // only where the bytes copied are those that were read.
  Unveraendert_Pruefen(true);
  Dateistand kopiert;
  Datei_Ersetzen_Stueckweise(
      namen_.ohne_audio,
      [&](const Schreibfunktion& schreibe) {
        Datei_Stueckweise_Lesen(namen_.filename, 1 << 20,
                                [&](std::string_view stueck, bool) {
                                  kopiert.Hinzufuegen(stueck);
                                  schreibe(stueck);
                                });
      },
      Sicherung::kSofort, namen_.filename,
      [&] {
        if (!(kopiert == gelesen_)) Geaendert(true, false);
      });
  Vokabeldokument_Speichern(dokument_, namen_.filename, {},
                            [this] { Unveraendert_Pruefen(true); });
}

void Vokabellauf::Am_Ort_Speichern() {
  Vokabeldokument_Speichern(dokument_, namen_.filename, {},
                            [this] { Unveraendert_Pruefen(); });
}

}  // namespace zv
