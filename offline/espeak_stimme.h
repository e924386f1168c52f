// The offline voice for every language that neither the English nor the
// Pico voice speaks, and for the stretches of other scripts in a text:
// espeak-ng, a formant voice with data for about a hundred languages.
//
// Threading: the engine is process-wide; every call takes its lock.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "offline/sprachklang.h"
#include "speech/sprachkuerzel.h"
#include "speech/tempo.h"

namespace zv {

// The sample rate of espeak-ng's speech.
inline constexpr int kAbtastrate = 22050;

// espeak-ng's speech for `text` (plain text, never markup) in the voice
// for `sprache`, at kAbtastrate; a short silence where the text has
// nothing to speak; slowly with Tempo::kLangsam. Starts the engine on first use
// (once per process). Throws a Fehler when the engine can't start, knows no
// voice for `sprache`, fails on the text, or leaves letters silent (damaged
// data).
Sprachklang Espeak_Sprechen(std::string_view text, const Sprachkuerzel& sprache,
                            Tempo tempo = Tempo::kNormal);

// espeak-ng's samples for `text` in the voice for `sprache`, as they
// come, at kAbtastrate; throws as Espeak_Sprechen where the engine fails
// or knows no such voice (silence is no failure here).
std::vector<std::int16_t> Espeak_Roh(std::string_view text,
                                     const Sprachkuerzel& sprache,
                                     Tempo tempo = Tempo::kNormal);

// True for a letter or digit, which a working voice never leaves silent:
// a letter or a decimal digit of any script, as Unicode tells (not
// punctuation, symbols, emoji or combining marks).
bool Ist_Sprechbar(char32_t z);

// True when `text` has a letter or digit.
bool Hat_Sprechbares(std::string_view text);

// True when `pcm` holds at least a few milliseconds clearly above the
// noise floor.
bool Hoerbar(const std::vector<std::int16_t>& pcm);

// A quarter second of silence at `abtastrate`: the speech of a text with
// nothing to speak (blanks, punctuation), so that the entry counts as
// voiced and the run goes on.
Sprachklang Kurze_Stille(int abtastrate);

}  // namespace zv
