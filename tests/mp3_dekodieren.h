// Decoding MP3 files with libmpg123, the way players do, to check what
// the tool stores.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zv::test {

struct Dekodiert {
  long rate = 0;
  int kanaele = 0;
  std::vector<std::int16_t> pcm;
  bool fehlerfrei = false;  // the decoder reported no error
};

// Decodes `mp3` completely (gapless: the info frame's encoder delay and
// padding are removed).
Dekodiert Dekodieren(const std::string& mp3);

// The root mean square of the samples: 0 for silence.
double Effektivwert(const std::vector<std::int16_t>& pcm);

}  // namespace zv::test
