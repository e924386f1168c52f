// What both passes share: lookups within a vocabulary entry and the
// checks before a vocabulary file is worked on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "system/dateien.h"
#include "vocab/vokabeldokument.h"

namespace zv {

// The first child of entry `satz` named `name`; throws a Fehler naming the
// file and the entry's position (1-based `nummer`) when it has none.
Element& Pflichtkind(Element& satz, std::string_view name,
                     std::string_view filename, std::size_t nummer);

// Throws a Fehler when the vocabulary file `filename` is write-protected
// (the learner has protected it, so the tool doesn't replace it), or held
// open by another program so that it could not be replaced at the end.
void Veraenderbar_Pruefen(std::string_view filename);

// Throws a Fehler when `jetzt`, what the file `filename` holds now,
// differs from `gelesen`, what the pass read: another program (the
// trainer) changed it during the run, and saving would lose that. The
// message goes on with `weiter` (what stays, what to do).
void Unveraendert_Pruefen(std::string_view filename, const Dateistand& gelesen,
                          const Dateistand& jetzt, std::string_view weiter);

// Watches the file `filename` during a long pass, so that a save by
// another program ends the run at the next entry instead of after the
// last. Cheap while nothing changes: the file is only read again when the
// file system reports another size or time.
class Aenderungswache {
 public:
  // `gelesen` is what the pass read; `weiter` as for Unveraendert_Pruefen.
  Aenderungswache(std::string_view filename, const Dateistand& gelesen,
                  std::string weiter);

  // Throws the Fehler of Unveraendert_Pruefen when the file's content is
  // no longer what was read, or can't be read while it changes.
  void Pruefen();

 private:
  std::string filename_;
  Dateistand gelesen_;
  std::string weiter_;
  Dateimerkmale merkmale_;
};

}  // namespace zv
