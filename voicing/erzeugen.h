// The voicing pass: gives every entry of a vocabulary file that has a
// second-language text and no recording yet a spoken MP3 and a link to it.
#pragma once

#include <ostream>
#include <string_view>

#include "voicing/sprachdienst.h"
#include "voicing/statuszeile.h"

namespace zv {

// Voices the vocabulary file `filename` in language `sprache` through
// `dienst`, writing the progress lines to `aus`. Creates the audio folder
// if needed, stores the recordings under the next free numbers, saves the
// result as the with-audio file, keeps the previous content as the
// without-audio file and finally replaces `filename` with the with-audio
// content. Each file is replaced atomically, so a failure leaves every
// file either as it was or complete. With `status`, its status line tells
// how far the run is. Throws a Fehler on any failure, before any request
// where it can be foreseen (a name that is no .vok2, a write-protected
// file, another run at work on it, content that could not be saved), and
// without saving anything when another program changed the file meanwhile.
void Vertonungen_Erzeugen(std::string_view filename, std::string_view sprache,
                          Sprachdienst& dienst, std::ostream& aus,
                          Statuszeile* status = nullptr);

}  // namespace zv
