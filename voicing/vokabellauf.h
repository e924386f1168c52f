// The work on one vocabulary file, from the checks before it is read to
// the save that replaces it. Both passes do their own work between; this
// type owns everything that keeps the learner's file safe meanwhile: the
// names derived from it, the checks that the files to be replaced can be
// written, the lock against a second run, the read with its fingerprint,
// the watch for another program's save, and the saves, each replacement
// of the file right after comparing it with what was read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "system/dateien.h"
#include "system/sperre.h"
#include "vocab/vokabeldokument.h"
#include "voicing/namen.h"

namespace zv {

// The first child of entry `satz` named `name`; throws a Fehler naming the
// file and the entry's position (1-based `nummer`) when it has none.
Element& Pflichtkind(Element& satz, std::string_view name,
                     std::string_view filename, std::size_t nummer);

// Throws a Fehler when the file `filename` is write-protected (the
// learner has protected it, so the tool doesn't replace it), or held open
// by another program so that it could not be replaced at the end.
void Veraenderbar_Pruefen(std::string_view filename);

class Vokabellauf {
 public:
  enum class Art {
    kVertonen,        // the voiced file, the copies beside it, the audio
    kLinksEntfernen,  // the file itself, in place
  };

  // Starts the work on `filename`: derives the names (a Fehler for a name
  // that is no .vok2), checks every file the run will replace and every
  // name it will write, takes the lock (a Fehler when another run holds
  // it), and reads the file. Throws
  // a Fehler for each of these, before anything is asked of a service.
  Vokabellauf(std::string_view filename, Art art);

  const Dateinamen& Namen() const { return namen_; }
  Vokabeldokument& Dokument() { return dokument_; }

  // Throws a Fehler when another program has saved, deleted or renamed
  // the file since it was read. Cheap while the file system reports the
  // same size and time as at the read; a file merely touched, or saved
  // again with the same bytes, passes.
  void Aenderung_Pruefen();

  // The end of voicing: saves the document as the with-audio file, the
  // content as read as the without-audio file (copied from the file piece
  // by piece, and kept only when the copy matches the read), and the
  // document as the file itself. The file is compared with what was read
  // before each of these; where another program changed it, nothing more
  // is written and a Fehler says what stands. `aufnahmen`: recordings were
  // made, and go to disk before any file links to them. Holds no copy of
  // the file's bytes: a run needs little more memory than its document.
  void Vertont_Speichern(bool aufnahmen);

  // The end of "-r": saves the document in place of the file, compared
  // right before.
  void Am_Ort_Speichern();

 private:
  // Returns when the file holds what was read (by length and checksum);
  // else throws the Fehler for a file changed, deleted or renamed since.
  // A file that differs, is missing or can't be read is looked at again
  // until it settles (a trainer in the middle of a save, a virus scanner
  // holding it), for a few seconds at most. `mit_audio_gespeichert`: the
  // with-audio file has been written already, and the message says so.
  void Unveraendert_Pruefen(bool mit_audio_gespeichert = false) const;
  // `gehalten`: another program holds the file so that it can't be read.
  [[noreturn]] void Geaendert(bool mit_audio_gespeichert, bool gehalten) const;

  Art art_;
  Dateinamen namen_;
  Dateisperre sperre_;
  Dateimerkmale merkmale_;  // size and time as the read saw them
  Dateistand gelesen_;      // what the read found
  Vokabeldokument dokument_;
};

}  // namespace zv
