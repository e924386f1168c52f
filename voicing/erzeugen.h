// The voicing pass: gives every entry of a vocabulary file that has a
// second-language text and no recording yet a spoken MP3 and a link to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "speech/sprachcode.h"
#include "speech/sprachdienst.h"
#include "system/dateisystem.h"
#include "voicing/protokoll.h"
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
//
// Before anything else, the words' language is planned for this file
// alone (see Sprachplan_Erstellen): where they look like another language
// than `sprache`, the Protokoll says so or asks.
void Vertonungen_Erzeugen(std::string_view filename,
                          const Sprachkuerzel& sprache, Sprachdienst& dienst,
                          Protokoll& protokoll,
                          Dateisystem& dateisystem = System_Dateisystem());

// The same on a file already opened for voicing ("Ausgabefile: " shown,
// read and locked by `lauf`, of Art::kVertonen), in the language the run's
// plan holds for it: the run loop plans, opens each file, then voices it.
void Vertonungen_Erzeugen(Vokabellauf& lauf, const Sprachkuerzel& sprache,
                          Sprachdienst& dienst, Protokoll& protokoll);

// The texts of the entries of `dokument` that a voicing pass would voice
// (a text, and no link to a recording in the remark).
std::vector<std::string_view> Zu_Vertonende_Texte(Vokabeldokument& dokument);

}  // namespace zv
