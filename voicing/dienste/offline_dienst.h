// The built-in offline voice: speaks texts with the espeak-ng engine in
// this process and encodes the speech to MP3 with LAME. Needs neither the
// Internet nor an audio device.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "voicing/sprachdienst.h"

namespace zv {

class Offline_Sprachdienst : public Sprachdienst {
 public:
  // Starts the engine (once per process; it is never shut down, since it
  // can't be started again). Throws a Fehler when its data is missing.
  Offline_Sprachdienst();

  // Speaks `text` with a voice of the language `sprache` ("en", "de",
  // "fr", "es", region forms such as "de-DE", "en-GB" or "en_US", and the
  // engine's other language codes) and returns the MP3. A code that
  // selects no voice of its own is a failure; text that gives no audible
  // speech (only punctuation, say) gives a short silence. The text is
  // plain text, never markup.
  Aufnahme Sprachdatei_Erzeugen(std::string_view text,
                                std::string_view sprache) override;
};

// The sample rate of the engine's speech: 16-bit mono PCM.
inline constexpr int kAbtastrate = 22050;

// The speech for `text` in language `sprache` as PCM samples (a quarter
// second of silence when there is nothing to speak); throws a Fehler as
// Sprachdatei_Erzeugen does.
std::vector<std::int16_t> Offline_Sprechen(std::string_view text,
                                           std::string_view sprache);

// `pcm` (mono, kAbtastrate) as an MP3 file at 64 kbit/s CBR, beginning
// with an info frame that gives players the exact length.
std::string Mp3_Kodieren(const std::vector<std::int16_t>& pcm);

}  // namespace zv
