// Whether a file still holds what a run read: the question asked before
// each save and whenever the file's marks moved. Another program in the
// middle of its own save (the file empty, half written, held open for a
// moment) is waited for before the answer is given.
//
// Threading: as the Dateisystem it is given.
#pragma once

#include <functional>
#include <string_view>

#include "system/dateien.h"
#include "system/dateisystem.h"

namespace zv {

enum class Dateivergleich {
  kWieGelesen,      // the same bytes as the read found
  kGeaendert,       // a complete other version, settled: another program
                    // saved the file
  kUnvollstaendig,  // still empty, cut or no document after the wait: no
                    // newer version of the learner's work
  kFehlt,           // nothing stands under the name any more
  kGehalten,        // another program holds it so that it can't be read
};

// How long the answer may be waited for, in steps of kTakt: content that
// differs counts once it has kept its size and time for kRuhigeTakte
// steps; a file that is missing, held, empty or incomplete is waited for
// kHoechsteTakte steps at most.
struct Vergleichsgeduld {
  static constexpr std::chrono::milliseconds kTakt{100};
  static constexpr int kRuhigeTakte = 5;     // half a second
  static constexpr int kHoechsteTakte = 30;  // three seconds
};

// Compares the file at `pfad` with `gelesen` (length and checksum).
// Content that differs is handed whole to `ist_ganz`, which tells whether
// it is a complete document; an empty or incomplete one is a save in
// progress and waited for, like a missing or held file. Returns what it
// found last, within the bounds of Vergleichsgeduld: kUnvollstaendig for
// content that is still empty or incomplete then.
Dateivergleich Mit_Gelesenem_Vergleichen(
    Dateisystem& dateisystem, std::string_view pfad, const Dateistand& gelesen,
    const std::function<bool(std::string_view inhalt)>& ist_ganz);

}  // namespace zv
