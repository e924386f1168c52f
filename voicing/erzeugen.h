// The voicing pass: gives every entry of a vocabulary file that has a
// second-language text and no recording yet a spoken MP3 and a link to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "system/dateisystem.h"
#include "voicing/protokoll.h"
#include "voicing/sprachdienst.h"
#include "voicing/sprachwahl.h"
#include "voicing/vokabellauf.h"

namespace zv {

// Voices the vocabulary file `filename` in language `sprache` through
// `dienst` on `dateisystem`, writing its lines, notes and progress to
// `protokoll`. Creates the audio folder if needed (before the read),
// stores the recordings under the next free
// numbers (past every number that a remark already links to), saves the
// result as the with-audio file, keeps the previous content as the
// without-audio file and finally replaces `filename` with the with-audio
// content (see Vokabellauf). Throws a Fehler on any failure, before any
// request where it can be foreseen (a name that is no .vok2, a
// write-protected file, another run at work on it, content that could not
// be saved), and without overwriting the file when another program
// changed it meanwhile.
//
// After the read and before the first request it guesses the language of
// the texts to be voiced, all together; where the guess is sure and
// differs from `sprache`, the Protokoll says so or asks (see Sprachwahl).
void Vertonungen_Erzeugen(std::string_view filename, std::string_view sprache,
                          Sprachdienst& dienst, Protokoll& protokoll,
                          Dateisystem& dateisystem = System_Dateisystem());

// The same on a file already opened for voicing ("Ausgabefile: " shown,
// read and locked by `lauf`, of Art::kVertonen), in the language that
// `sprachwahl` decides for its words: the run loop opens each file, then
// voices it.
void Vertonungen_Erzeugen(Vokabellauf& lauf, Sprachwahl& sprachwahl,
                          Sprachdienst& dienst, Protokoll& protokoll);

// The language that the words still to be voiced in the vocabulary files
// `dateien` look like, all of them together, where that is sure; empty
// when it isn't, or where a file can't be read (its run will say why).
std::string Sprache_Der_Dateien(const std::vector<std::string>& dateien);

}  // namespace zv
