// The built-in offline voice: chooses, by the text's scripts and the
// language, among the voices built into the program: English
// (flite_stimme.h), German, French, Spanish and Italian (pico_stimme.h)
// and every other language (espeak_stimme.h); the speech is encoded to MP3
// (mp3_kodierer.h). Needs neither the Internet nor an audio device.
//
// Threading: each engine is process-wide state behind a lock of its own,
// so the voice may be called from any thread, one word at a time.
// Encoding is free of shared state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "offline/espeak_stimme.h"
#include "offline/mp3_kodierer.h"
#include "offline/sprachklang.h"
#include "speech/sprachdienst.h"
#include "speech/tempo.h"

namespace zv {

class Offline_Sprachdienst : public Sprachdienst {
 public:
  // Speaks every text at `tempo`.
  explicit Offline_Sprachdienst(Tempo tempo = Tempo::kNormal) : tempo_(tempo) {}

  // Speaks `text` with a voice of the language `sprache` ("en", "de",
  // "fr", "es", region forms such as "de-DE", "en-GB" or "en_US", and the
  // engine's other language codes) and returns the MP3. A code that
  // selects no voice of its own is a failure; text that gives no audible
  // speech (only punctuation, say) gives a short silence. The text is
  // plain text, never markup.
  Aufnahme Sprachdatei_Erzeugen(std::string_view text,
                                const Sprachkuerzel& sprache) override;
  Tempo Sprechtempo() const override { return tempo_; }

 private:
  Tempo tempo_;
};

// The sample rates of the voices' speech.
inline constexpr int kAbtastrateEnglisch = 16000;  // the English voice
inline constexpr int kAbtastratePico = 16000;      // de, fr, es, it

// The speech for `text` in language `sprache` (a quarter second of silence
// when there is nothing to speak); throws a Fehler as Sprachdatei_Erzeugen
// does. The engines start on first use (once per process; never shut
// down, since they can't be started again): an English, German, French,
// Spanish or Italian run never touches espeak-ng's data unless the text
// has letters of another script. Slowly with Tempo::kLangsam: each engine
// at its own slow speed, the time bound longer to match.
Sprachklang Offline_Sprechen(std::string_view text,
                             const Sprachkuerzel& sprache,
                             Tempo tempo = Tempo::kNormal);

}  // namespace zv
