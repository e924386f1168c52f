// The offline voice's English speaker: a natural voice built into the
// program (compiled in, nothing to unpack), far clearer to a listener than
// the formant voice that speaks the other languages.
#pragma once

#include <string_view>

#include "offline/sprachklang.h"
#include "speech/sprachkuerzel.h"
#include "speech/tempo.h"

namespace zv {

// True for the language codes this voice speaks: "en" and its region
// forms ("en-GB", "en_US", "en-us", …), in any case.
bool Englische_Stimme_Spricht(const Sprachkuerzel& sprache);

// `text` spoken as written (plain text, never markup), with the silence at
// either end cut to a short pause. Empty samples when nothing audible came
// out; throws a Fehler when the engine itself fails.
// Slowly (Tempo::kLangsam): every sound and pause stretched, the pitch as
// it is.
Sprachklang Englisch_Sprechen(std::string_view text,
                              Tempo tempo = Tempo::kNormal);

}  // namespace zv
