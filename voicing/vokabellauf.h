// The work on one vocabulary file, from the checks before it is read to
// the save that replaces it. Both passes do their own work between; this
// type owns everything that keeps the learner's file safe meanwhile: the
// names derived from it, the checks that the files to be replaced can be
// written, the lock against a second run, the audio folder, the read with
// its fingerprint, the remarks the run changed, and the save
// (commit/vokabelsicherung.h), all on the Dateisystem it is given.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commit/vokabelsicherung.h"
#include "system/dateien.h"
#include "system/dateisystem.h"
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
void Veraenderbar_Pruefen(Dateisystem& dateisystem, std::string_view filename);

class Vokabellauf {
 public:
  enum class Art {
    kVertonen,        // the voiced file, the copies beside it, the audio
    kLinksEntfernen,  // the file itself, in place
  };

  // Starts the work on `filename` on `dateisystem`: derives the names (a
  // Fehler for a name that is no .vok2), checks every file the run will
  // replace and every name it will write, takes the lock of each file it
  // will replace (a Fehler when another run holds one), refuses to replace
  // a with-audio or without-audio file that holds a learner's work
  // (voicing), creates the audio folder where it is missing (voicing; that
  // one level only), proves that its files can be created there, and reads
  // the file. Throws a Fehler for each of these, before anything is asked
  // of a service.
  Vokabellauf(std::string_view filename, Art art, Dateisystem& dateisystem);

  const Dateinamen& Namen() const { return namen_; }
  Vokabeldokument& Dokument() { return dokument_; }
  Dateisystem& System() { return dateisystem_; }

  // Sets the remark `bemerkung` of the document to `text`, noting the
  // remark as read for the save.
  void Bemerkung_Setzen(Element& bemerkung, std::string_view text);

  // Throws a Fehler when another program has saved, deleted or renamed
  // the file since it was read (see Vokabelsicherung::Aenderung_Pruefen:
  // a file left empty or cut gets the entries so far saved beside it).
  // `aufnahmen`: recordings were made so far.
  void Aenderung_Pruefen(bool aufnahmen = false);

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
  Dateisystem& dateisystem_;
  Dateinamen namen_;
  std::vector<std::unique_ptr<Sperre>> sperren_;
  Vokabelsicherung sicherung_;
  Vokabeldokument dokument_;
  Alte_Bemerkungen alt_;
};

}  // namespace zv
