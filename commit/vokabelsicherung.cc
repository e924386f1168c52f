#include "commit/vokabelsicherung.h"

#include <array>
#include <functional>

#include "commit/einsetzen.h"
#include "system/atomare_datei.h"
#include "system/fehler.h"
#include "vocab/lesen.h"
#include "vocab/speichern.h"

namespace zv {
namespace {

using V = Dateivergleich;
using S = Speicherschritt;

struct Regel {
  V vergleich;
  S schritt;
  Speicherentscheidung entscheidung;
};

constexpr Speicherentscheidung kWeiter{true, false, true};
constexpr Speicherentscheidung kNichtsMehr{false, false, false};

// Every comparison at every step. A file left empty or cut is no newer
// version of the learner's work: the entries go beside it, complete, and
// the file stays as it stands (another program may still be writing it).
constexpr std::array kRegeln = {
    Regel{V::kWieGelesen, S::kMitAudio, kWeiter},
    Regel{V::kWieGelesen, S::kOhneAudio, kWeiter},
    Regel{V::kWieGelesen, S::kDatei, kWeiter},
    Regel{V::kWieGelesen, S::kAmOrt, kWeiter},
    Regel{V::kGeaendert, S::kMitAudio, kNichtsMehr},
    Regel{V::kGeaendert, S::kOhneAudio, kNichtsMehr},
    Regel{V::kGeaendert, S::kDatei, kNichtsMehr},
    Regel{V::kGeaendert, S::kAmOrt, kNichtsMehr},
    Regel{V::kGehalten, S::kMitAudio, kNichtsMehr},
    Regel{V::kGehalten, S::kOhneAudio, kNichtsMehr},
    Regel{V::kGehalten, S::kDatei, kNichtsMehr},
    Regel{V::kGehalten, S::kAmOrt, kNichtsMehr},
    Regel{V::kFehlt, S::kMitAudio, kNichtsMehr},
    Regel{V::kFehlt, S::kOhneAudio, kNichtsMehr},
    Regel{V::kFehlt, S::kDatei, kNichtsMehr},
    Regel{V::kFehlt, S::kAmOrt, kNichtsMehr},
    Regel{V::kUnvollstaendig, S::kMitAudio, {true, true, false}},
    Regel{V::kUnvollstaendig, S::kOhneAudio, {false, true, false}},
    Regel{V::kUnvollstaendig, S::kDatei, kNichtsMehr},
    Regel{V::kUnvollstaendig, S::kAmOrt, {false, true, false}},
};

std::string Blosser_Name(std::string_view pfad) { return Aufteilen(pfad).name; }

// What the steps before `schritt` already put in place, complete.
std::vector<Rettung> Schon_Gespeichert(const Sicherungsnamen& namen,
                                       Speicherschritt schritt) {
  if (!namen.vertonen) return {};
  if (schritt == S::kOhneAudio) return {{namen.mit_audio, true}};
  if (schritt == S::kDatei) {
    return {{namen.mit_audio, true}, {namen.ohne_audio, false}};
  }
  return {};
}

}  // namespace

Speicherentscheidung Speichern_Entscheiden(Dateivergleich vergleich,
                                           Speicherschritt schritt) {
  for (const Regel& regel : kRegeln) {
    if (regel.vergleich == vergleich && regel.schritt == schritt) {
      return regel.entscheidung;
    }
  }
  return kNichtsMehr;
}

namespace {

// "„T.vok2“ (wo der Explorer keine Endungen zeigt: „T“)": the name to give
// a file by renaming, as a prompt and as Explorer want it typed.
std::string Neuer_Name(std::string_view datei) {
  const std::string name = Blosser_Name(datei);
  const std::string ohne_endung = Pfad(name).stem().string();
  return "„" + name + "“ (wo der Explorer keine Endungen zeigt: „" +
         ohne_endung + "“)";
}

// The message for a file left empty or cut: where its entries are kept
// (`gerettet`, after what the steps before `schritt` saved), and how to
// take them back.
std::string Rettungsmeldung(const Sicherungsnamen& namen,
                            Speicherschritt schritt,
                            const Rettungsergebnis& gerettet) {
  const std::string& datei = namen.datei;
  std::string meldung =
      "Die Datei „" + datei +
      "“ wurde leer oder unvollständig, während das Programm lief "
      "(vielleicht hat der Vokabeltrainer nicht fertig gespeichert). Sie "
      "bleibt so.\n";
  std::vector<Rettung> orte = Schon_Gespeichert(namen, schritt);
  orte.insert(orte.end(), gerettet.orte.begin(), gerettet.orte.end());
  if (orte.empty()) {
    meldung += "Die Vokabeln konnten nirgends gesichert werden: " +
               Erste_Zeile(gerettet.grund);
    if (namen.vertonen) {
      meldung +=
          "\nDie Aufnahmen bleiben im Ordner „" + namen.audioordner + "“.";
    }
    return meldung +
           "\nBitte den Vokabeltrainer schließen und die Vokabeldatei aus "
           "einer Sicherung zurückholen.";
  }
  meldung +=
      gerettet.eintraege == 1 ? std::string("Die eine Vokabel steht")
      : gerettet.eintraege > 1
          ? "Alle " + std::to_string(gerettet.eintraege) + " Vokabeln stehen"
          : std::string("Alle Vokabeln stehen");
  bool gezaehlt = false;  // the place before ends with its count
  for (std::size_t i = 0; i < orte.size(); ++i) {
    const Rettung& r = orte[i];
    meldung += i == 0 ? " " : gezaehlt ? ", und " : " und ";
    gezaehlt = false;
    if (!namen.vertonen) {
      meldung += "ohne die Links in „" + r.pfad + "“";
    } else if (!r.mit_aufnahmen) {
      meldung += "wie vorher in „" + r.pfad + "“";
    } else {
      meldung += "in „" + r.pfad + "“";
      if (gerettet.eintraege > 0) {
        gezaehlt = true;
        meldung += gerettet.eintraege == 1
                       ? (gerettet.neu_vertont == 1 ? ", mit neuer Aufnahme"
                                                    : ", ohne neue Aufnahme")
                       : ", " + std::to_string(gerettet.neu_vertont) +
                             " davon mit neuer Aufnahme";
      }
    }
  }
  meldung += ".";
  if (!gerettet.grund.empty()) meldung += "\n" + Erste_Zeile(gerettet.grund);
  // The complete one to take: the one with the new recordings first.
  const Rettung& vollstaendig = orte.front();
  const bool daneben =
      Aufteilen(vollstaendig.pfad).ordner == Aufteilen(datei).ordner;
  return meldung + "\nBitte den Vokabeltrainer schließen und „" +
         Blosser_Name(datei) + "“ löschen.\nDann „" +
         (daneben ? Blosser_Name(vollstaendig.pfad) : vollstaendig.pfad) +
         "“ " +
         (daneben ? ""
                  : "in den Ordner der Vokabeldatei verschieben und dort ") +
         "umbenennen in " + Neuer_Name(datei) + ".";
}

}  // namespace

std::string Speichermeldung(const Sicherungsnamen& namen,
                            Dateivergleich vergleich, Speicherschritt schritt,
                            const Rettungsergebnis& gerettet) {
  if (vergleich == V::kUnvollstaendig) {
    return Rettungsmeldung(namen, schritt, gerettet);
  }
  const bool gehalten = vergleich == V::kGehalten;
  const bool weg = vergleich == V::kFehlt;
  const bool mit_audio_gespeichert =
      schritt == S::kOhneAudio || schritt == S::kDatei;
  std::string meldung = "Die Datei „" + namen.datei + "“ ";
  meldung += gehalten ? "ist in einem anderen Programm geöffnet (etwa im "
                        "Vokabeltrainer) und kann nicht gelesen werden.\n"
             : weg    ? "wurde gelöscht oder umbenannt, während das Programm "
                        "lief.\n"
                      : "wurde von einem anderen Programm (etwa dem "
                        "Vokabeltrainer) geändert, während dieses Programm "
                        "lief.\n";
  if (mit_audio_gespeichert) {
    meldung += weg ? "Die Vertonung steht in „" + namen.mit_audio + "“"
                   : "Sie wurde nicht überschrieben, damit diese Änderung "
                     "bleibt; die Vertonung ohne sie steht in „" +
                         namen.mit_audio + "“";
  } else {
    meldung += weg ? "Es wurde nichts gespeichert"
                   : "Damit diese Änderung bleibt, wurde nichts gespeichert";
  }
  if (namen.vertonen && !mit_audio_gespeichert) {
    meldung += "; die Aufnahmen bleiben im Ordner „" + namen.audioordner + "“";
  }
  meldung += weg ? ".\nBitte die Datei wieder unter ihrem Namen ablegen"
                 : ".\nBitte das andere Programm schließen";
  meldung += namen.vertonen ? " und die Datei dann noch einmal vertonen."
                            : " und die Links dann noch einmal entfernen.";
  return meldung;
}

void Vokabeldokument_Speichern(Dateisystem& dateisystem,
                               const Vokabeldokument& dokument,
                               std::string_view pfad, std::string_view vorbild,
                               const Einsetzbedingung& bedingung) {
  Datei_Ersetzen_Stueckweise(
      dateisystem, pfad,
      [&](const Schreibfunktion& senke) {
        Vokabeldokument_Schreiben(dokument, pfad, senke);
      },
      Sicherung::kSofort, vorbild, bedingung);
}

Vokabelsicherung::Vokabelsicherung(Dateisystem& dateisystem,
                                   Sicherungsnamen namen)
    : dateisystem_(dateisystem), namen_(std::move(namen)) {}

Vokabeldokument Vokabelsicherung::Lesen() {
  merkmale_ = dateisystem_.Merkmale(namen_.datei);
  gelesen_ = Dateistand();
  return Vokabeldokument_Lesen(dateisystem_, namen_.datei, &gelesen_);
}

Dateivergleich Vokabelsicherung::Vergleichen() const {
  // A trainer in the middle of its own save (the file empty or half
  // written for a moment) is waited for; a complete other version counts.
  return Mit_Gelesenem_Vergleichen(
      dateisystem_, namen_.datei, gelesen_, [this](std::string_view inhalt) {
        try {
          Vokabeldokument_Aus_Text(inhalt, namen_.datei);
          return true;
        } catch (const Fehler&) {
          return false;
        }
      });
}

void Vokabelsicherung::Enden(Dateivergleich vergleich, Speicherschritt schritt,
                             const Rettungsergebnis& gerettet) const {
  throw Fehler(Speichermeldung(namen_, vergleich, schritt, gerettet),
               Fehler::Art::kEndgueltig, Fehler::Ursache::kDateistand);
}

namespace {

// A rescue that has not written anything yet: the entries of `dokument`
// counted, and the remarks this run gave a recording (`alt`).
Rettungsergebnis Gezaehlt(Vokabeldokument& dokument,
                          const Alte_Bemerkungen& alt) {
  Rettungsergebnis ergebnis;
  for (const Element* satz = dokument.Wurzel().Erstes_Kind(); satz != nullptr;
       satz = satz->Naechstes()) {
    if (satz->Name() == "vokabelsatz") ++ergebnis.eintraege;
  }
  ergebnis.neu_vertont = alt.size();
  return ergebnis;
}

}  // namespace

Rettungsergebnis Vokabelsicherung::Retten(Vokabeldokument& dokument,
                                          const Alte_Bemerkungen& alt,
                                          Speicherschritt schritt,
                                          const Speicherentscheidung& e) const {
  Rettungsergebnis ergebnis = Gezaehlt(dokument, alt);
  const auto versuchen = [&](const std::function<void()>& schreiben,
                             const std::string& pfad, bool mit_aufnahmen) {
    try {
      schreiben();
      ergebnis.orte.push_back({pfad, mit_aufnahmen});
      return true;
    } catch (const Fehler& f) {
      ergebnis.grund = f.what();
      return false;
    }
  };
  // The usual places, each on its own: one that can't be written (a
  // folder of that name, a file held open) leaves the other.
  if (e.einsetzen && namen_.vertonen) {
    versuchen(
        [&] {
          Vokabeldokument_Speichern(dateisystem_, dokument, namen_.mit_audio,
                                    namen_.datei);
        },
        namen_.mit_audio, true);
  }
  if (e.ohne_audio_retten) {
    versuchen(
        [&] {
          Ohne_Audio_Retten(dokument,
                            namen_.vertonen ? alt : Alte_Bemerkungen());
        },
        namen_.ohne_audio, false);
  }
  if (!ergebnis.orte.empty() || !Schon_Gespeichert(namen_, schritt).empty()) {
    return ergebnis;
  }
  // Neither: the run's document under a free name beside the file, then in
  // the fall-back folders (the learner's documents, the temporary folder).
  const Ordner_Und_Name teile = Aufteilen(namen_.datei);
  const std::string basis = Pfad(teile.name).stem().string();
  std::vector<std::string> ordner = {teile.ordner};
  for (const std::string& o : dateisystem_.Ausweichordner())
    ordner.push_back(o);
  for (const std::string& o : ordner) {
    for (int n = 1; n <= 20; ++n) {
      const std::string name = basis + " gerettet" +
                               (n > 1 ? " " + std::to_string(n) : "") + ".vok2";
      const std::string pfad = o.empty() ? name : o + "/" + name;
      if (dateisystem_.Vorhanden(Pfad(pfad))) continue;
      if (versuchen(
              [&] {
                Atomare_Datei neu(dateisystem_, pfad, namen_.datei);
                Vokabeldokument_Schreiben(
                    dokument, pfad,
                    [&neu](std::string_view stueck) { neu.Schreiben(stueck); });
                if (!Neu_Einsetzen(neu, dateisystem_, Sicherung::kSofort)) {
                  throw Fehler("Die Datei „" + pfad +
                               "“ ist gerade entstanden.");
                }
              },
              pfad, namen_.vertonen)) {
        return ergebnis;
      }
      break;  // this folder can't be written: the next one
    }
  }
  return ergebnis;
}

void Vokabelsicherung::Ohne_Audio_Retten(Vokabeldokument& dokument,
                                         const Alte_Bemerkungen& alt) const {
  // The remarks as read for the moment of the write, then this run's
  // links again: the document holds everything else as read.
  std::vector<std::string> neu;
  neu.reserve(alt.size());
  for (const auto& [bemerkung, text] : alt) {
    neu.emplace_back(bemerkung->Text().value_or(""));
    dokument.Text_Setzen(*bemerkung, text.value_or(""));
  }
  const auto wiederherstellen = [&] {
    for (std::size_t i = 0; i < alt.size(); ++i) {
      dokument.Text_Setzen(*alt[i].first, neu[i]);
    }
  };
  try {
    Vokabeldokument_Speichern(dateisystem_, dokument, namen_.ohne_audio);
  } catch (...) {
    wiederherstellen();
    throw;
  }
  wiederherstellen();
}

std::pair<Dateivergleich, Speicherentscheidung> Vokabelsicherung::Entscheiden(
    Speicherschritt schritt, Vokabeldokument& dokument,
    const Alte_Bemerkungen& alt) const {
  entschieden_ = true;
  const Dateivergleich vergleich = Vergleichen();
  const Speicherentscheidung e = Speichern_Entscheiden(vergleich, schritt);
  // A file left empty or cut: the entries are kept, each place written on
  // its own, and nothing more is put in place.
  if (e.ohne_audio_retten)
    Enden(vergleich, schritt, Retten(dokument, alt, schritt, e));
  if (!e.einsetzen) {
    Enden(vergleich, schritt,
          vergleich == V::kUnvollstaendig ? Gezaehlt(dokument, alt)
                                          : Rettungsergebnis());
  }
  return {vergleich, e};
}

void Vokabelsicherung::Aenderung_Pruefen(Vokabeldokument& dokument,
                                         const Alte_Bemerkungen& alt,
                                         bool aufnahmen) {
  const Dateimerkmale jetzt = dateisystem_.Merkmale(namen_.datei);
  if (jetzt == merkmale_) return;
  // Touched, or saved: only the content tells. Decided as the first step
  // of the save, which a file left empty or cut ends at once.
  const Dateivergleich vergleich = Vergleichen();
  if (vergleich == V::kWieGelesen) {
    merkmale_ = dateisystem_.Merkmale(namen_.datei);
    return;
  }
  const Speicherschritt schritt = namen_.vertonen ? S::kMitAudio : S::kAmOrt;
  const Speicherentscheidung e = Speichern_Entscheiden(vergleich, schritt);
  if (e.ohne_audio_retten) {
    if (aufnahmen) dateisystem_.Auf_Platte_Bringen(namen_.audioordner);
    Enden(vergleich, schritt, Retten(dokument, alt, schritt, e));
  }
  Enden(vergleich, schritt);
}

void Vokabelsicherung::Vertont_Speichern(Vokabeldokument& dokument,
                                         const Alte_Bemerkungen& alt,
                                         bool aufnahmen) {
  // The recordings reach the disk before any file links to them.
  if (aufnahmen) dateisystem_.Auf_Platte_Bringen(namen_.audioordner);

  // The with-audio file. The decision of the last comparison before it
  // took its place says whether the save goes on.
  std::pair<Dateivergleich, Speicherentscheidung> befund;
  Sicher_Schreiben(S::kMitAudio, dokument, alt, [&] {
    Vokabeldokument_Speichern(
        dateisystem_, dokument, namen_.mit_audio, namen_.datei,
        [&] { befund = Entscheiden(S::kMitAudio, dokument, alt); });
  });
  if (!befund.second.weiter) Enden(befund.first, S::kMitAudio);

  // The copy of the old content is taken from the file itself, and kept
  // only where the bytes copied are those that were read.
  Entscheiden(S::kOhneAudio, dokument, alt);
  const auto anders_als_gelesen = [&] {
    Dateivergleich v = Vergleichen();
    if (v == V::kWieGelesen) v = V::kGeaendert;  // it moved while copied
    const Speicherentscheidung e = Speichern_Entscheiden(v, S::kOhneAudio);
    if (e.ohne_audio_retten)
      Enden(v, S::kOhneAudio, Retten(dokument, alt, S::kOhneAudio, e));
    Enden(v, S::kOhneAudio);
  };
  Dateistand kopiert;
  bool gelesen = false;
  try {
    Datei_Ersetzen_Stueckweise(
        dateisystem_, namen_.ohne_audio,
        [&](const Schreibfunktion& schreibe) {
          dateisystem_.Lesen(namen_.datei, 1 << 20,
                             [&](std::string_view stueck, bool) {
                               kopiert.Hinzufuegen(stueck);
                               schreibe(stueck);
                             });
          gelesen = true;
        },
        Sicherung::kSofort, namen_.datei,
        [&] {
          if (!(kopiert == gelesen_)) anders_als_gelesen();
        });
  } catch (const Fehler&) {
    // The file went or was held while it was copied: the rule decides as
    // for any other change. A failure to write the copy stays what it is.
    if (gelesen) throw;
    if (Vergleichen() == V::kWieGelesen) throw;
    anders_als_gelesen();
  }

  // The file itself.
  Sicher_Schreiben(S::kDatei, dokument, alt,
                   [&] { Datei_Ersetzen(dokument, S::kDatei, alt); });
}

void Vokabelsicherung::Am_Ort_Speichern(Vokabeldokument& dokument) {
  Sicher_Schreiben(S::kAmOrt, dokument, {},
                   [&] { Datei_Ersetzen(dokument, S::kAmOrt, {}); });
}

void Vokabelsicherung::Sicher_Schreiben(
    Speicherschritt schritt, Vokabeldokument& dokument,
    const Alte_Bemerkungen& alt, const std::function<void()>& schreiben) {
  entschieden_ = false;
  try {
    schreiben();
  } catch (const Fehler&) {
    // The comparison decided (and said so), or the file is as it was: the
    // failure stands as it is.
    if (entschieden_) throw;
    const Dateivergleich v = Vergleichen();
    if (v != V::kUnvollstaendig) throw;
    const Speicherentscheidung e = Speichern_Entscheiden(v, schritt);
    if (e.ohne_audio_retten)
      Enden(v, schritt, Retten(dokument, alt, schritt, e));
    Enden(v, schritt);
  }
}

void Vokabelsicherung::Datei_Ersetzen(Vokabeldokument& dokument,
                                      Speicherschritt schritt,
                                      const Alte_Bemerkungen& alt) const {
  Atomare_Datei datei(dateisystem_, namen_.datei);
  Vokabeldokument_Schreiben(
      dokument, namen_.datei,
      [&datei](std::string_view stueck) { datei.Schreiben(stueck); });
  const Einsetzergebnis ergebnis = Einsetzen(
      datei, dateisystem_, Sicherung::kSofort,
      [&] { Entscheiden(schritt, dokument, alt); }, true);
  // Where the file system kept nothing (no exchange of names there), the
  // comparison right before the replacement is all there is.
  if (ergebnis.alt.empty()) return;
  const std::string gesichert = Pfadtext(ergebnis.alt);
  Dateistand vorher;
  bool gelesen = true;
  try {
    dateisystem_.Lesen(gesichert, 1 << 20,
                       [&vorher](std::string_view stueck, bool) {
                         vorher.Hinzufuegen(stueck);
                       });
  } catch (const Fehler&) {
    gelesen = false;
  }
  if (gelesen && vorher == gelesen_) {
    dateisystem_.Loeschen(ergebnis.alt);
    return;
  }
  // Another program's save: back under the name at once. The run's
  // result is in the with-audio file (voicing), or easily made again.
  Einsetzversuch zurueck;
  for (int versuch = 1;; ++versuch) {
    zurueck = dateisystem_.Ersetzen(datei.Ziel(), ergebnis.alt);
    if (zurueck.Gelungen() || !zurueck.voruebergehend ||
        versuch >= Einsetzgeduld::kVersuche) {
      break;
    }
    dateisystem_.Warten(Einsetzgeduld::kTakt);
  }
  if (!zurueck.Gelungen()) {
    throw Fehler("Die Datei „" + namen_.datei +
                 "“ wurde im selben Augenblick von einem anderen Programm "
                 "gespeichert. Dessen Fassung steht vollständig in „" +
                 gesichert + "“ und konnte nicht zurückgelegt werden (" +
                 Fehlerbeschreibung(zurueck.fehler) +
                 ").\nBitte das andere Programm schließen, die Datei „" +
                 namen_.datei + "“ löschen und „" + gesichert + "“ in „" +
                 Blosser_Name(namen_.datei) + "“ umbenennen.");
  }
  Enden(V::kGeaendert, schritt);
}

}  // namespace zv
