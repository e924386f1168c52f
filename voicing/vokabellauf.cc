#include "voicing/vokabellauf.h"

#include "system/atomare_datei.h"
#include "system/fehler.h"
#include "vocab/lesen.h"

namespace zv {

Element& Pflichtkind(Element& satz, std::string_view name,
                     std::string_view filename, std::size_t nummer) {
  Element* kind = satz.Erstes_Kind(name);
  if (kind == nullptr) {
    throw Fehler("Die Datei „" + std::string(filename) + "“ ist keine " +
                 "gültige Vokabeldatei: Bei Vokabel " + std::to_string(nummer) +
                 " fehlt die Angabe „" + std::string(name) +
                 "“.\nBitte die Datei im Vokabeltrainer öffnen und wieder "
                 "speichern, oder in einem Texteditor bei dieser Vokabel „<" +
                 std::string(name) + "></" + std::string(name) +
                 ">“ ergänzen.");
  }
  return *kind;
}

void Veraenderbar_Pruefen(Dateisystem& dateisystem, std::string_view filename) {
  if (dateisystem.Schreibgeschuetzt(Pfad(filename))) {
    throw Fehler("Die Datei „" + std::string(filename) +
                 "“ ist schreibgeschützt und wird deshalb nicht verändert.\n"
                 "Bitte den Schreibschutz aufheben (im Explorer: Rechtsklick "
                 "auf die Datei, „Eigenschaften“, den Haken bei "
                 "„Schreibgeschützt“ entfernen) und noch einmal versuchen.");
  }
  // A trainer that holds the file open so that the final replacement
  // would fail makes this fail now, before any request.
  if (dateisystem.Gehalten(Pfad(filename))) {
    throw Fehler("Die Datei „" + std::string(filename) +
                 "“ kann nicht geschrieben werden: " +
                 Fehlerbeschreibung(
                     std::make_error_code(std::errc::device_or_resource_busy)) +
                 ".");
  }
}

namespace {

// The next step where the file's folder can't be written (a teacher's
// share, a folder only to read): the same work in a folder of one's own.
std::string Nur_Lesbar(Vokabellauf::Art art) {
  return std::string(
             " Vielleicht ist der Ordner nur zum Lesen freigegeben (etwa von "
             "der Lehrkraft). Die Vokabeldatei ist unverändert.\nBitte sie in "
             "einen eigenen Ordner kopieren (etwa „Dokumente“) und dort ") +
         (art == Vokabellauf::Art::kVertonen ? "vertonen."
                                             : "die Links entfernen.");
}

// The names for `filename`, once every file that the run of `art` will
// replace has been found writable and every name it will write possible.
Dateinamen Pruefen_Und_Benennen(Dateisystem& dateisystem,
                                std::string_view filename,
                                Vokabellauf::Art art) {
  // A folder dropped onto the program with its files is told as such,
  // whatever its name ends with.
  const auto kein_ordner = [&] {
    if (!dateisystem.Ist_Ordner(Pfad(filename))) return;
    throw Fehler("„" + std::string(filename) +
                 "“ ist ein Ordner, keine Vokabeldatei.\nBitte die "
                 "Vokabeldateien darin (Endung „.vok2“) selbst angeben, etwa "
                 "im Explorer markieren und auf das Programm ziehen.");
  };
  Dateinamen namen;
  try {
    namen = Dateinamen_Bilden(filename);
  } catch (const Fehler&) {
    kein_ordner();
    throw;
  }
  kein_ordner();
  // Another user's link planted beside the file, in a folder everyone may
  // write to, is refused before anything is done.
  dateisystem.Verknuepfung_Pruefen(filename);
  if (art == Vokabellauf::Art::kVertonen) {
    dateisystem.Verknuepfung_Pruefen(namen.mit_audio);
    dateisystem.Verknuepfung_Pruefen(namen.ohne_audio);
  }
  Veraenderbar_Pruefen(dateisystem, filename);
  if (art == Vokabellauf::Art::kVertonen) {
    // The copies beside it are replaced at the end: a protected one, one
    // that the trainer holds open, or a name too long for the file
    // system is found now, before any request.
    for (const std::string* kopie : {&namen.mit_audio, &namen.ohne_audio}) {
      dateisystem.Name_Pruefen(*kopie);
      if (dateisystem.Ist_Datei(Pfad(*kopie))) {
        Veraenderbar_Pruefen(dateisystem, *kopie);
      }
    }
  }
  return namen;
}

Sicherungsnamen Namen_Der_Sicherung(const Dateinamen& namen,
                                    Vokabellauf::Art art) {
  return {namen.filename, namen.mit_audio, namen.ohne_audio, namen.audioordner,
          art == Vokabellauf::Art::kVertonen};
}

// The audio folder, made before the file is read where it is missing:
// that one level only.
void Audioordner_Anlegen(Dateisystem& dateisystem, const std::string& ordner) {
  const std::filesystem::path pfad = Pfad(ordner);
  if (dateisystem.Ist_Ordner(pfad)) return;
  std::error_code fehler = dateisystem.Ordner_Anlegen(pfad);
  // Another run or program made it a moment ago: it is there.
  if (fehler == std::errc::file_exists && dateisystem.Ist_Ordner(pfad)) return;
  if (fehler) {
    throw Fehler(
        "Der Ordner „" + ordner +
        "“ kann nicht angelegt werden: " + Fehlerbeschreibung(fehler) + "." +
        (Zugriff_Verweigert(fehler) ? Nur_Lesbar(Vokabellauf::Art::kVertonen)
                                    : std::string()));
  }
}

// The locks of every file the run of `art` will replace: the file itself,
// and for voicing the with-audio and the without-audio file, so that a
// second run on any of them (in another window) waits for this one.
std::vector<std::unique_ptr<Sperre>> Alle_Sperren(Dateisystem& dateisystem,
                                                  const Dateinamen& namen,
                                                  Vokabellauf::Art art) {
  std::vector<std::unique_ptr<Sperre>> sperren;
  sperren.push_back(dateisystem.Sperren(namen.filename));
  if (art == Vokabellauf::Art::kVertonen) {
    sperren.push_back(dateisystem.Sperren(namen.mit_audio));
    sperren.push_back(dateisystem.Sperren(namen.ohne_audio));
  }
  return sperren;
}

// The fingerprint of the file at `pfad`; nothing where it can't be read.
std::optional<Dateistand> Stand(Dateisystem& dateisystem,
                                const std::string& pfad) {
  try {
    Dateistand stand;
    dateisystem.Lesen(pfad, 1 << 20, [&](std::string_view stueck, bool) {
      stand.Hinzufuegen(stueck);
    });
    return stand;
  } catch (const Fehler&) {
    return std::nullopt;
  }
}

// Throws a Fehler, before anything is changed, where the with-audio or the
// without-audio file beside `namen.filename` holds a learner's work: a
// readable vocabulary file, changed after the file itself and different
// from it (practised in, say, because its name says it has the audio).
// Replacing it would lose those results.
void Geuebtes_Pruefen(Dateisystem& dateisystem, const Dateinamen& namen) {
  const Dateimerkmale datei = dateisystem.Merkmale(namen.filename);
  for (const std::string* kopie : {&namen.mit_audio, &namen.ohne_audio}) {
    if (!dateisystem.Ist_Datei(Pfad(*kopie)) ||
        dateisystem.Merkmale(*kopie).geaendert <= datei.geaendert) {
      continue;
    }
    Dateistand stand;
    try {
      Vokabeldokument_Lesen(dateisystem, *kopie, &stand);
    } catch (const Fehler&) {
      continue;  // no vocabulary file: nothing of a learner's in it
    }
    const std::optional<Dateistand> eigener =
        Stand(dateisystem, namen.filename);
    if (!eigener || *eigener == stand) continue;
    const std::string name = Aufteilen(*kopie).name;
    const std::string eigener_name = Aufteilen(namen.filename).name;
    throw Fehler(
        "In „" + name +
        "“ wurde nach dem letzten Vertonen geübt: Die Datei "
        "ist neuer als „" +
        eigener_name +
        "“ und hat einen anderen Inhalt. "
        "Damit diese Lernergebnisse nicht überschrieben werden, wurde nichts "
        "vertont und nichts verändert.\nWeiter mit „" +
        name + "“: „" + eigener_name + "“ löschen, „" + name + "“ in „" +
        eigener_name +
        "“ umbenennen (der Explorer zeigt „.vok2“ oft nicht an) und noch "
        "einmal vertonen. Weiter mit „" +
        eigener_name + "“: „" + name + "“ löschen und noch einmal vertonen.");
  }
}

// Proves, before anything is asked of a service, that the files the run
// of `art` writes can be created where they go: a temporary file beside
// the file (beside the with-audio file for voicing) and one in the audio
// folder, each removed at once. A folder that can't be written (a
// teacher's share, say) is refused now, not after every word was asked.
void Schreibbarkeit_Pruefen(Dateisystem& dateisystem, const Dateinamen& namen,
                            Vokabellauf::Art art) {
  const auto probe = [&](const std::string& pfad, std::string_view vorbild) {
    try {
      const Atomare_Datei datei(dateisystem, pfad, vorbild);
    } catch (const Fehler& f) {
      // A folder only to read: said of the folder, not of the hidden name
      // that was tried.
      if (f.Grund() != Fehler::Ursache::kVerweigert) throw;
      const std::string ordner = Aufteilen(pfad).ordner;
      throw f.Mit_Meldung(
          (ordner.empty() ? std::string("Im Ordner der Vokabeldatei")
                          : "Im Ordner „" + ordner + "“") +
          " darf das Programm keine Dateien anlegen." + Nur_Lesbar(art));
    }
  };
  if (art == Vokabellauf::Art::kVertonen) {
    probe(namen.mit_audio, namen.filename);
    probe(namen.Audiodatei(1), {});
  } else {
    probe(namen.filename, {});
  }
}

// Reads the file; where its content can't be read as a vocabulary file
// and the copy of the last voicing stands beside it, the message says so.
Vokabeldokument Lesen_Mit_Rat(Vokabelsicherung& sicherung,
                              Dateisystem& dateisystem,
                              const Dateinamen& namen) {
  try {
    return sicherung.Lesen();
  } catch (const Fehler& f) {
    if (f.Grund() != Fehler::Ursache::kInhalt ||
        !dateisystem.Ist_Datei(Pfad(namen.ohne_audio))) {
      throw;
    }
    throw f.Mit_Meldung(std::string(f.what()) +
                        "\nDie Fassung vor dem letzten Vertonen steht noch in "
                        "„" +
                        Aufteilen(namen.ohne_audio).name + "“.");
  }
}

}  // namespace

Vokabellauf::Vokabellauf(std::string_view filename, Art art,
                         Dateisystem& dateisystem)
    : dateisystem_(dateisystem),
      namen_(Pruefen_Und_Benennen(dateisystem, filename, art)),
      sperren_(Alle_Sperren(dateisystem, namen_, art)),
      sicherung_(dateisystem, Namen_Der_Sicherung(namen_, art)),
      dokument_([&] {
        if (art == Art::kVertonen) {
          Geuebtes_Pruefen(dateisystem, namen_);
          Audioordner_Anlegen(dateisystem, namen_.audioordner);
        }
        Schreibbarkeit_Pruefen(dateisystem, namen_, art);
        return Lesen_Mit_Rat(sicherung_, dateisystem, namen_);
      }()) {}

void Vokabellauf::Bemerkung_Setzen(Element& bemerkung, std::string_view text) {
  const std::optional<std::string_view> alt = bemerkung.Text();
  alt_.emplace_back(&bemerkung,
                    alt ? std::optional<std::string>(*alt) : std::nullopt);
  dokument_.Text_Setzen(bemerkung, text);
}

void Vokabellauf::Aenderung_Pruefen(bool aufnahmen) {
  sicherung_.Aenderung_Pruefen(dokument_, alt_, aufnahmen);
}

void Vokabellauf::Vertont_Speichern(bool aufnahmen) {
  sicherung_.Vertont_Speichern(dokument_, alt_, aufnahmen);
}

void Vokabellauf::Am_Ort_Speichern() { sicherung_.Am_Ort_Speichern(dokument_); }

}  // namespace zv
