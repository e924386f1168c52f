// The link removal pass: takes the links to recordings out of the remarks
// of a vocabulary file again. The recordings themselves stay.
#pragma once

#include <string_view>

#include "voicing/protokoll.h"
#include "voicing/vokabellauf.h"

namespace zv {

// Removes every link that voicing added from the remarks of the
// vocabulary file that `lauf` opened (of Art::kLinksEntfernen: read and
// locked) and saves it in place, atomically, writing the lines to
// `protokoll` (see Ohne_Vertonungslinks: everything else in a remark stays,
// byte for byte). Throws a Fehler on any failure, and when another program
// changed the file during the run; the file is then as it was (one left
// empty or cut stays so, the entries saved beside it).
void Vertonungen_Entfernen(Vokabellauf& lauf, Protokoll& protokoll);

}  // namespace zv
