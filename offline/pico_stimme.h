// The offline voice's speaker for German, French, Spanish and Italian: a
// natural voice whose engine and language data are built into the
// program (pico_motor.h, pico_daten.h).
#pragma once

#include <string_view>

#include "offline/sprachklang.h"
#include "speech/sprachkuerzel.h"
#include "speech/tempo.h"

namespace zv {

// True for the language codes this voice speaks: de, fr, es, it and their
// region forms ("de-AT", "fr_CA", …), in any case.
bool Pico_Stimme_Spricht(const Sprachkuerzel& sprache);

// `text` in the language `sprache`, spoken as written (plain text, never
// markup), with the silence at either end cut to a short pause; empty
// samples when nothing audible came out. The engine starts on first use
// and keeps one language loaded; callers may come from any thread, one
// text at a time is spoken. Throws a Fehler with advice when the data is
// damaged or the engine fails. Slowly with Tempo::kLangsam.
Sprachklang Pico_Sprechen(std::string_view text, const Sprachkuerzel& sprache,
                          Tempo tempo = Tempo::kNormal);

}  // namespace zv
