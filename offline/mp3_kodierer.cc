/*
 * Turns one Sprachklang into MP3 bytes in a single pass through a LAME encoder of its own: set up,
 * encode, flush, then fill in the info frame at the front. Failures on the way leave as a Fehler.
 */
#include "offline/mp3_kodierer.h"

#include <lame/lame.h>

#include <memory>

#include "system/fehler.h"

namespace zv {
namespace {

// Closes the encoder on every way out, including the throws.
struct Lame_Loeschen {
  void operator()(lame_global_flags* g) const { lame_close(g); }
};

}  // namespace

std::string Mp3_Kodieren(const Sprachklang& klang, int kbits) {
  const std::vector<std::int16_t>& pcm = klang.pcm;
  std::unique_ptr<lame_global_flags, Lame_Loeschen> lame(lame_init());
  if (!lame) throw Fehler("Der MP3-Kodierer kann nicht gestartet werden.");
  lame_global_flags* g = lame.get();
  lame_set_num_channels(g, 1);
  lame_set_in_samplerate(g, klang.abtastrate);
  // Same rate as the input, so LAME doesn't resample.
  lame_set_out_samplerate(g, klang.abtastrate);
  lame_set_mode(g, MONO);
  lame_set_VBR(g, vbr_off);
  lame_set_brate(g, kbits);
  lame_set_quality(g, 7);
  // Reserves the first frame that is overwritten at the end.
  lame_set_bWriteVbrTag(g, 1);
  // No automatic ID3 tag, so the info frame stays at offset 0.
  lame_set_write_id3tag_automatic(g, 0);
  // LAME adjusts settings it can't meet without a word: check them.
  if (lame_init_params(g) < 0 || lame_get_brate(g) != kbits ||
      lame_get_out_samplerate(g) != klang.abtastrate) {
    throw Fehler("Der MP3-Kodierer lässt sich nicht wie nötig einstellen.");
  }

  // LAME's worst case, 1.25 bytes per sample plus 7200, with 14400 more for the flush: 22050
  // samples give 27562 + 21600 = 49162 bytes.
  std::string mp3(pcm.size() * 5 / 4 + 7200 + 2 * 7200, '\0');
  auto* ziel = reinterpret_cast<unsigned char*>(mp3.data());
  const int kodiert = lame_encode_buffer(g, pcm.data(), pcm.data(),
                                         static_cast<int>(pcm.size()), ziel,
                                         static_cast<int>(mp3.size()));
  if (kodiert < 0) throw Fehler("Das MP3-Kodieren ist fehlgeschlagen.");
  // Appends the frames LAME still holds back; without this the end of the speech would be lost.
  const int rest = lame_encode_flush(g, ziel + kodiert,
                                     static_cast<int>(mp3.size()) - kodiert);
  if (rest < 0) throw Fehler("Das MP3-Kodieren ist fehlgeschlagen.");
  mp3.resize(static_cast<std::size_t>(kodiert + rest));

  // The first frame is a placeholder for the info frame, which only now
  // knows the length and the encoder delay.
  unsigned char tag[2880];
  const std::size_t laenge = lame_get_lametag_frame(g, tag, sizeof tag);
  if (laenge == 0 || laenge > mp3.size()) {
    throw Fehler("Das MP3-Kodieren ist fehlgeschlagen (Info-Rahmen).");
  }
  // Equal lengths, so the audio frames behind it don't move.
  mp3.replace(0, laenge, reinterpret_cast<const char*>(tag), laenge);
  return mp3;
}

}  // namespace zv
