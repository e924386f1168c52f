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

}  // namespace zv
