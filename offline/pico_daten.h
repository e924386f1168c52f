// The language data of the offline voice for German, French, Spanish and
// Italian. It travels inside the program, each file gzip-compressed, and
// is read from there (nothing is unpacked to disk): the learner copies one
// file, and a damaged copy shows at once by its checksums.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "offline/pico_motor.h"
#include "speech/sprachkuerzel.h"

namespace zv {

// The language of the data that speaks `sprache`: "de-DE", "fr-FR",
// "es-ES" or "it-IT" for de, fr, es, it and their region forms ("de-AT",
// "fr_CA", "ES", …, in any case); empty for every other code.
std::string Pico_Sprache(const Sprachkuerzel& sprache);

// The files of language `sprache` (as Pico_Sprache gives it): the text
// analysis, then the signal data. Throws a Fehler with advice when the
// program's copy of them is damaged or missing.
std::vector<Pico_Datei> Pico_Sprachdaten(std::string_view sprache);

// The bytes compressed in the gzip file `gz`, checked against its
// checksum and length. Throws a Fehler (the data is damaged) for anything
// else, a cut or altered file among them.
std::string Gzip_Entpacken(std::string_view gz);

// What a learner can do about damaged data of the program's own.
std::string Programmdaten_Rat();

}  // namespace zv
