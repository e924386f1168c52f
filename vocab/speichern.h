// Saving a Vokabeldokument in the tool's one output form.
#pragma once

#include <string>
#include <string_view>

#include "system/dateien.h"
#include "vocab/vokabeldokument.h"

namespace zv {

// The line break of saved files: CR LF on Windows, LF elsewhere.
#ifdef _WIN32
inline constexpr std::string_view kZeilenumbruch = "\r\n";
#else
inline constexpr std::string_view kZeilenumbruch = "\n";
#endif

// The saved form of `dokument`: the header line declaring ISO-8859-1, then
// the document element. Every character above U+007F in texts and
// attribute values is written as a decimal character reference, every LF
// in texts and tails as `zeilenumbruch`, and every element with start and
// end tag. The form always reads back to exactly the tree that was saved.
// Throws a Fehler when the tree holds something no XML file can carry: a
// name with a character above U+00FF, invalid UTF-8, or a character that
// XML 1.0 forbids.
std::string Vokabeldokument_Serialisieren(
    const Vokabeldokument& dokument,
    std::string_view zeilenumbruch = kZeilenumbruch);

// Hands the saved form of `dokument` to `senke` in pieces of about a
// megabyte, in order. Throws the Fehler of Vokabeldokument_Serialisieren,
// naming the file `pfad` that is being written.
void Vokabeldokument_Schreiben(const Vokabeldokument& dokument,
                               std::string_view pfad,
                               const Schreibfunktion& senke);

// Throws the Fehler that saving `dokument` to `pfad` would throw for its
// content, without writing anything: a dry run of the save.
void Speicherbarkeit_Pruefen(const Vokabeldokument& dokument,
                             std::string_view pfad);

// Why `text` can't stand in a saved file (not valid UTF-8, or a character
// that XML 1.0 forbids), or empty when it can.
std::string Textfehler(std::string_view text);

}  // namespace zv
