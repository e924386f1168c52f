// The check that every recording passes before it is stored and linked:
// whatever a speech service answers, only real MP3 audio reaches the
// audio folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "speech/tempo.h"

namespace zv {

// What a body of bytes turned out to be.
struct Mp3_Befund {
  // True when the body is MP3 audio: after optional ID3v2 tags, a chain of
  // valid MPEG audio frames, each where the previous one's length says,
  // with at least one frame of audio (not only an info frame), up to an
  // optional ID3v1 tag at the end.
  bool gueltig = false;
  // When not valid: what came back, as a German sentence for the learner.
  std::string meldung;
  // The frames, without the tags around them.
  std::size_t audio_anfang = 0, audio_ende = 0;
  // How long the audio frames play, in seconds.
  double sekunden = 0;
};

// Examines `daten` as an MP3 recording.
Mp3_Befund Mp3_Untersuchen(std::string_view daten);

// Throws a Fehler with the Befund's message when `daten` is not MP3 audio.
void Mp3_Pruefen(std::string_view daten);

// The bound on one entry's recording, generous for real words and
// sentences: 32 MB, and 30 seconds plus 3 seconds per character of its
// text; for slow speech (Tempo::kLangsam) kLangsamSpielraum times that.
inline constexpr std::size_t kHoechsteAufnahmegroesse = 32u << 20;
double Hoechste_Aufnahmedauer(std::string_view text,
                              Tempo tempo = Tempo::kNormal);

// Throws a Fehler when the recording `befund` of `text` at `tempo`
// exceeds that bound, or its bytes `groesse` do.
void Aufnahme_Begrenzen(const Mp3_Befund& befund, std::size_t groesse,
                        std::string_view text, Tempo tempo = Tempo::kNormal);

}  // namespace zv
