/*
 * Feeds a whole MP3 from memory to libmpg123 and collects the samples until the decoder wants more
 * input or reports the end. Without a decoder handle the result stays empty and not free of
 * errors.
 */
#include "tests/mp3_dekodieren.h"

#include <mpg123.h>

#include <cmath>

namespace zv::test {

Dekodiert Dekodieren(const std::string& mp3) {
  mpg123_init();
  int fehler = 0;
  Dekodiert d;
  mpg123_handle* h = mpg123_new(nullptr, &fehler);
  if (h == nullptr) return d;
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
  mpg123_open_feed(h);
  mpg123_feed(h, reinterpret_cast<const unsigned char*>(mp3.data()),
              mp3.size());
  unsigned char puffer[16384];
  d.fehlerfrei = true;
  for (;;) {
    size_t fertig = 0;
    const int r = mpg123_read(h, puffer, sizeof puffer, &fertig);
    if (r == MPG123_NEW_FORMAT) {
      int kodierung = 0;
      mpg123_getformat(h, &d.rate, &d.kanaele, &kodierung);
      // The samples are read as 16-bit values below, so another encoding can't count as a clean
      // result.
      if (kodierung != MPG123_ENC_SIGNED_16) d.fehlerfrei = false;
    }
    const auto* s = reinterpret_cast<const std::int16_t*>(puffer);
    // fertig counts bytes, two to a value: 4608 bytes add 2304 values, with the channels
    // interleaved.
    d.pcm.insert(d.pcm.end(), s, s + fertig / 2);
    if (r == MPG123_NEED_MORE || r == MPG123_DONE) break;
    if (r != MPG123_OK && r != MPG123_NEW_FORMAT) {
      d.fehlerfrei = false;
      break;
    }
  }
  mpg123_delete(h);
  return d;
}

double Effektivwert(const std::vector<std::int16_t>& pcm) {
  double summe = 0;
  for (std::int16_t s : pcm) summe += static_cast<double>(s) * s;
  return pcm.empty() ? 0 : std::sqrt(summe / static_cast<double>(pcm.size()));
}

}  // namespace zv::test
