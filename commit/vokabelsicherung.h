// The save of a vocabulary file at the end of a run, decided in one place:
// before each file is put in place, the vocabulary file is compared with
// what the run read, and one rule (Speicherentscheidung) tells from that
// comparison and the step of the save what is written and what the
// learner is told. Everything goes through the Dateisystem the run was
// given, so that the whole sequence is tested on a scripted one, with
// another program acting at any step.
//
// Threading: as the Dateisystem it is given.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commit/dateivergleich.h"
#include "system/dateien.h"
#include "system/dateisystem.h"
#include "vocab/vokabeldokument.h"

namespace zv {

// Creates or replaces the file at `pfad` with the saved form of
// `dokument`, atomically (see Datei_Ersetzen): on failure the file at
// `pfad` is as it was. The file takes the permissions and owner of
// `vorbild`, and `bedingung` runs right before the new file takes its
// place (see Einsetzen).
void Vokabeldokument_Speichern(Dateisystem& dateisystem,
                               const Vokabeldokument& dokument,
                               std::string_view pfad,
                               std::string_view vorbild = {},
                               const Einsetzbedingung& bedingung = {});

// The steps of a save, in order. Voicing: the with-audio file, the
// without-audio file, the file itself. "-r": the file itself, in place.
enum class Speicherschritt { kMitAudio, kOhneAudio, kDatei, kAmOrt };

// What a step does, for what the comparison before it found.
struct Speicherentscheidung {
  // The step's own file takes its place.
  bool einsetzen = false;
  // The without-audio file gets the entries without this run's links: for
  // voicing the content as read, for "-r" the document as the run left it.
  bool ohne_audio_retten = false;
  // The save goes on with its next step; otherwise the run ends with the
  // message for the comparison.
  bool weiter = false;
};

// The rule, as a table in the code: as read, every step goes on; a file
// held, changed to another complete version or gone keeps what stands and
// nothing more is written; a file left empty or cut is left as it stands
// while every entry is kept beside it.
Speicherentscheidung Speichern_Entscheiden(Dateivergleich vergleich,
                                           Speicherschritt schritt);

// The names a save writes and speaks of.
struct Sicherungsnamen {
  std::string datei;  // the vocabulary file, as the learner named it
  std::string mit_audio, ohne_audio, audioordner;
  bool vertonen = true;  // voicing; false: "-r"
};

// Where the entries of a file left empty or cut were kept.
struct Rettung {
  std::string pfad;
  // With this run's links (voicing's result; for "-r", without any); else
  // the entries as read.
  bool mit_aufnahmen = false;
};

// What a rescue did: every place that holds all entries now, in the order
// they were written, and the message of the last place that failed (empty
// where none did); how many entries they hold, and how many of them got a
// recording in this run (0 and 0 where not counted).
struct Rettungsergebnis {
  std::vector<Rettung> orte;
  std::string grund;
  std::size_t eintraege = 0, neu_vertont = 0;
};

// The German message for a save that ended after `vergleich` at
// `schritt`; for a file left empty or cut, naming where `gerettet` put
// the entries.
std::string Speichermeldung(const Sicherungsnamen& namen,
                            Dateivergleich vergleich, Speicherschritt schritt,
                            const Rettungsergebnis& gerettet = {});

// A remark that the run changed, with its text as read.
using Alte_Bemerkungen =
    std::vector<std::pair<Element*, std::optional<std::string>>>;

class Vokabelsicherung {
 public:
  Vokabelsicherung(Dateisystem& dateisystem, Sicherungsnamen namen);

  // Reads the vocabulary file, noting what it held and its marks.
  Vokabeldokument Lesen();

  // Throws a Fehler when another program has saved, deleted or renamed
  // the file since it was read, decided as the first step of the save: a
  // file left empty or cut ends the run with the entries so far saved
  // beside it (`dokument`, `alt` and `aufnahmen` as for Vertont_Speichern).
  // Cheap while the file system reports the same size and time as at the
  // read; a file merely touched, or saved again with the same bytes,
  // passes.
  void Aenderung_Pruefen(Vokabeldokument& dokument, const Alte_Bemerkungen& alt,
                         bool aufnahmen);

  // The end of voicing: the document as the with-audio file, the content
  // as read as the without-audio file (copied from the file piece by
  // piece, and kept only when the copy matches the read), and the
  // document as the file itself, each decided by Speichern_Entscheiden.
  // `alt`: the remarks this run changed, for the without-audio file where
  // the file itself can't give it. `aufnahmen`: recordings were made, and
  // go to disk before any file links to them. Throws a Fehler with the
  // rule's message where the save ends early.
  void Vertont_Speichern(Vokabeldokument& dokument, const Alte_Bemerkungen& alt,
                         bool aufnahmen);

  // The end of "-r": the document in place of the file, decided likewise.
  void Am_Ort_Speichern(Vokabeldokument& dokument);

 private:
  // Compares the file with what was read (waiting for a save in progress).
  Dateivergleich Vergleichen() const;
  // The rule for `schritt` after comparing, with what the comparison
  // found; throws its message where the step's file doesn't take its
  // place, after the rescue the rule asks for.
  std::pair<Dateivergleich, Speicherentscheidung> Entscheiden(
      Speicherschritt schritt, Vokabeldokument& dokument,
      const Alte_Bemerkungen& alt) const;
  [[noreturn]] void Enden(Dateivergleich vergleich, Speicherschritt schritt,
                          const Rettungsergebnis& gerettet = {}) const;
  // Keeps every entry of a file left empty or cut, as `e` asks: the
  // with-audio file (voicing) and the without-audio file, each tried on
  // its own; where neither can be written, a free name beside the file
  // ("T gerettet.vok2"), then the same in the file system's fall-back
  // folders, unless the steps before `schritt` already put a complete
  // file in place. Never throws for a place that can't be written.
  Rettungsergebnis Retten(Vokabeldokument& dokument,
                          const Alte_Bemerkungen& alt, Speicherschritt schritt,
                          const Speicherentscheidung& e) const;
  // Puts the document in the place of the file itself, keeping what stood
  // there in the same step, and gives that back at once where it is not
  // what the run read: another program saved in the instant between the
  // last comparison and the replacement.
  void Datei_Ersetzen(Vokabeldokument& dokument, Speicherschritt schritt,
                      const Alte_Bemerkungen& alt) const;
  // Runs `schreiben`, the write of `schritt`; where it fails before its
  // comparison decided anything (a place beside that can't be written)
  // while the file was left empty or cut, the entries are still kept (see
  // Retten) and the run ends with that message.
  void Sicher_Schreiben(Speicherschritt schritt, Vokabeldokument& dokument,
                        const Alte_Bemerkungen& alt,
                        const std::function<void()>& schreiben);
  // Writes the entries without this run's links to the without-audio file.
  void Ohne_Audio_Retten(Vokabeldokument& dokument,
                         const Alte_Bemerkungen& alt) const;

  Dateisystem& dateisystem_;
  Sicherungsnamen namen_;
  Dateimerkmale merkmale_;  // size and time as the read saw them
  Dateistand gelesen_;      // what the read found
  // Set once a step's comparison has decided, for Sicher_Schreiben.
  mutable bool entschieden_ = false;
};

}  // namespace zv
