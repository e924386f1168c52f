// The voicing pass: gives every entry of a vocabulary file that has a
// second-language text and no recording yet a spoken MP3 and a link to it.
#pragma once

#include <string_view>

#include "speech/sprachdienst.h"
#include "speech/sprachkuerzel.h"
#include "voicing/protokoll.h"
#include "voicing/vokabellauf.h"

namespace zv {

// Voices the vocabulary file that `lauf` opened (of Art::kVertonen: read,
// locked, the audio folder made) in language `sprache` through `dienst`,
// writing its lines, notes and progress to `protokoll`. Stores the
// recordings under the next free numbers (past every number that a remark
// already links to), saves the result as the with-audio file, keeps the
// previous content as the without-audio file and finally replaces the file
// with the with-audio content (see Vokabellauf). Throws a Fehler on any
// failure, before any request where it can be foreseen (content that could
// not be saved), and without overwriting the file when another program
// changed it meanwhile.
// The last line says how many entries were voiced, and that they were
// spoken slowly where the service does so.
void Vertonungen_Erzeugen(Vokabellauf& lauf, const Sprachkuerzel& sprache,
                          Sprachdienst& dienst, Protokoll& protokoll);

}  // namespace zv
