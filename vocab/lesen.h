// Reading a vocabulary file (XML 1.0) into a Vokabeldokument.
#pragma once

#include <string_view>

#include "system/dateien.h"
#include "system/dateisystem.h"
#include "vocab/vokabeldokument.h"

namespace zv {

// Reads the file at `pfad` through `dateisystem`. Its encoding is the one its
// XML declaration names (UTF-8 without one; a byte-order mark selects UTF-16);
// UTF-8, UTF-16, ISO-8859-1, US-ASCII and windows-1252 are understood. Entity
// references to the predefined entities, character references and
// entities declared in the document's internal subset are replaced; no
// external entity or DTD is ever loaded. Throws a Fehler naming the file
// (and line and column for XML errors) when the file can't be read, isn't
// well-formed, is in another encoding, refers to an undeclared or external
// entity, or expands entities excessively. Changes nothing on disk.
// With `stand`, also records what the file held, to find out later
// whether another program has changed it since.
Vokabeldokument Vokabeldokument_Lesen(Dateisystem& dateisystem,
                                      std::string_view pfad,
                                      Dateistand* stand = nullptr);

// Reads a document from `inhalt` as if it were the content of a file named
// `name` (used in messages).
Vokabeldokument Vokabeldokument_Aus_Text(std::string_view inhalt,
                                         std::string_view name);

}  // namespace zv
