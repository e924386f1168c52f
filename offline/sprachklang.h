// Spoken audio as the offline voices make it, before MP3 encoding.
#pragma once

#include <cstdint>
#include <vector>

namespace zv {

// 16-bit mono PCM at `abtastrate` samples per second.
struct Sprachklang {
  std::vector<std::int16_t> pcm;
  int abtastrate = 0;
};

// `klang` at the rate `abtastrate` (lower than its own): low-pass
// filtered below the new half rate, so nothing folds into the speech,
// then interpolated.
Sprachklang Umgetastet(const Sprachklang& klang, int abtastrate);

// Cuts the silence a voice puts at either end of `klang` down to a short
// pause (50 ms before, 100 ms after): what lies below 1 % of the peak,
// keeping a margin for soft onsets and fading ends. Leaves silence as it
// is.
void Stille_Kuerzen(Sprachklang& klang);

}  // namespace zv
