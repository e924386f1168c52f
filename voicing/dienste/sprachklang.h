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

}  // namespace zv
