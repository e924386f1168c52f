// The output of both passes, in one place: the console lines a learner
// reads on standard output while a file is voiced or its links are
// removed, the notes on the error stream and the status line there.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "speech/sprachkuerzel.h"
#include "system/konsole.h"
#include "system/statuszeile.h"

namespace zv {

// Asked when a file's words look like another language than the chosen
// one, before the first request: the language to voice that file in.
// Gets the file's name (empty when the run has only one), the guessed code
// and the chosen language.
using Sprachrueckfrage = std::function<Sprachkuerzel(
    std::string_view datei, const Sprachkuerzel& geraten,
    const Sprachkuerzel& gewaehlt)>;

// Writes the line that says which language a file is voiced in: the one
// place the tool writes it, for the command line, the Explorer start and
// each file whose language was decided for it alone.
void Sprache_Ansagen(std::ostream& aus, const Sprachkuerzel& sprache);

class Protokoll {
 public:
  // Writes lines to `aus` and notes and progress through `status`, whose
  // status line (on a terminal) is cleared before the lines of each step
  // and drawn again after them.
  Protokoll(std::ostream& aus, Statuszeile& status)
      : aus_(aus), status_(status) {}

  // A note on the error stream, on a line of its own.
  void Hinweis(std::string_view zeile) { status_.Hinweis(zeile); }

  // How far the run is, for the status line; Fortschritt_Beenden takes
  // the line away.
  void Fortschritt_Zeigen(std::string text) { status_.Setzen(std::move(text)); }
  void Fortschritt_Beenden() { status_.Beenden(); }

  // A console window of the program's own (Explorer) names the file being
  // worked on in its title: `titel` sets it, from Dateien_Nennen on.
  void Titel_Setzen(Titelgeber titel) { titel_ = std::move(titel); }

  // The run's files (bare names), before any question: the title names
  // the one file, or how many there are, until Datei_Beginnen names each.
  void Dateien_Nennen(const std::vector<std::string>& namen);

  // Where someone can answer (a console window of the program's own),
  // `rueckfrage` decides the language when the words look like another;
  // without one, a note says so and the chosen language stays.
  void Rueckfrage_Setzen(Sprachrueckfrage rueckfrage) {
    rueckfrage_ = std::move(rueckfrage);
  }

  // The words of file `datei` (empty: the run's only file) look like
  // language `geraten`, not the chosen `gewaehlt`: the learner's answer
  // where someone can answer (see Rueckfrage_Setzen), else nothing after a
  // note.
  std::optional<Sprachkuerzel> Andere_Sprache(std::string_view datei,
                                              const Sprachkuerzel& geraten,
                                              const Sprachkuerzel& gewaehlt);

  // The first lines of a file's work: its language where it was decided
  // for this file alone (`sprache`), then "Ausgabefile: " and the file for
  // voicing; for "-r", "Vertonungslinks werden entfernt aus: " and the
  // file where the command line didn't announce it (`explorer`). With
  // `mehrere` files in the run, the closing line names this one. From
  // here on an interruption says that this file is unchanged (and how
  // many before it were saved).
  void Datei_Beginnen(std::string_view filename, bool vertonen, bool explorer,
                      bool mehrere = false,
                      const std::optional<Sprachkuerzel>& sprache = {});

  // "Ausgabefile: " and the file, at the start of voicing.
  void Ausgabefile(std::string_view filename);

  // An entry whose text is absent: "None", then "Leere Vokabel, …".
  void Leere_Vokabel();

  // The text of an entry that turns out to be broken, before the failure.
  void Text(std::string_view text);

  // An entry that already has a recording: its text and remark, then
  // "Vokabelsatz ausgelassen, …".
  void Ausgelassen(std::string_view text,
                   const std::optional<std::string_view>& bemerkung);

  // An entry about to be voiced: its text and remark, shown at once, so
  // that the learner sees which word is being spoken.
  void Wird_Vertont(std::string_view text,
                    const std::optional<std::string_view>& bemerkung);

  // The entry was voiced: the old remark once more, the new one, and an
  // empty line.
  void Vertont(const std::optional<std::string_view>& alt,
               std::string_view neu);

  // An entry's remark while links are removed; an empty line after it
  // when links were taken out of a remark that held "###".
  void Links_Entfernt(const std::optional<std::string_view>& bemerkung,
                      bool leerzeile);

  // "Ende", right after the file was saved: from here on an
  // interruption says so.
  void Ende();

  // The closing line of a file's work, on the error stream: "Fertig: " and
  // `bilanz`, with the file's name where the run has several.
  void Fertig(std::string_view bilanz);

  // Reports the failure being handled: takes the status line away, then
  // "Fehler: …" on the error stream (the message alone where the learner
  // ended the run), and `offline_rat` (where not empty)
  // after a speech service that can't be used. Returns the failure's
  // message, and keeps its cause for Gescheiterte_Nennen. Call only
  // inside a catch.
  std::string Scheitern(std::string_view offline_rat);

  // After a run of several files of which some failed: those files once
  // more, each on a line of its own with its cause alone (the whole
  // message stands above). Nothing after one file, or none failed.
  void Gescheiterte_Nennen();

  // Shows everything written so far.
  void Zeigen();

 private:
  class Schritt;
  void Zeile(std::string_view text);
  void Zeile_Oder_None(const std::optional<std::string_view>& text);

  std::ostream& aus_;
  Statuszeile& status_;
  Sprachrueckfrage rueckfrage_;
  Titelgeber titel_;
  std::string datei_;            // the file being worked on
  bool mehrere_ = false;         // the run has several files
  std::size_t begonnen_ = 0;     // files begun
  std::size_t gespeichert_ = 0;  // files saved
  // The files that failed, each with the first line of its message.
  std::vector<std::pair<std::string, std::string>> gescheitert_;
};

}  // namespace zv
