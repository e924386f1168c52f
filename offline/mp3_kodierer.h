// Speech as an MP3 file, the form every recording is stored in.
#pragma once

#include <string>

#include "offline/sprachklang.h"

namespace zv {

// `klang` as a mono MP3 file at its own sample rate and `kbits` kbit/s
// CBR (lower rates than 64 cost the natural voices recognised words:
// bench/), beginning with an info frame that gives players the exact
// length.
inline constexpr int kMp3Kbits = 64;
std::string Mp3_Kodieren(const Sprachklang& klang, int kbits = kMp3Kbits);

}  // namespace zv
