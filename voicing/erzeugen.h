// The voicing pass: gives every entry of a vocabulary file that has a
// second-language text and no recording yet a spoken MP3 and a link to it.
#pragma once

#include <string_view>

#include "voicing/protokoll.h"
#include "voicing/sprachdienst.h"

namespace zv {

// Voices the vocabulary file `filename` in language `sprache` through
// `dienst`, writing its lines, notes and progress to `protokoll`. Creates
// the audio folder if needed, stores the recordings under the next free
// numbers (past every number that a remark already links to), saves the
// result as the with-audio file, keeps the previous content as the
// without-audio file and finally replaces `filename` with the with-audio
// content (see Vokabellauf). Throws a Fehler on any failure, before any
// request where it can be foreseen (a name that is no .vok2, a
// write-protected file, another run at work on it, content that could not
// be saved), and without overwriting the file when another program
// changed it meanwhile.
void Vertonungen_Erzeugen(std::string_view filename, std::string_view sprache,
                          Sprachdienst& dienst, Protokoll& protokoll);

}  // namespace zv
