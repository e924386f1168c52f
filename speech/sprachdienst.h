// The speech service: the one thing the voicing pass needs from outside.
// The online client and the built-in offline voice implement it; tests
// give the pass their own.
//
// Threading: an object is used from one thread at a time.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "speech/sprachkuerzel.h"
#include "speech/tempo.h"

namespace zv {

// Receives a service's one-line notes for the error stream (a retry, a
// cache that can't be used).
using Hinweisgeber = std::function<void(std::string_view zeile)>;

// What a service hands back for one text.
struct Aufnahme {
  std::string mp3;                    // the MP3 file's bytes
  bool aus_zwischenspeicher = false;  // kept from before: no request made
  bool aufbewahrt = false;  // kept for later runs: no request next time
};

class Sprachdienst {
 public:
  virtual ~Sprachdienst() = default;

  // Speaks `text` (UTF-8, not empty) in the language `sprache` names and
  // returns the recording. The voicing pass checks it
  // as audio, and stores it; a service never writes files of its own.
  // Throws a Fehler with a German message when that is not possible.
  virtual Aufnahme Sprachdatei_Erzeugen(std::string_view text,
                                        const Sprachkuerzel& sprache) = 0;

  // How fast this service speaks every text (for the run's last line).
  virtual Tempo Sprechtempo() const { return Tempo::kNormal; }
};

}  // namespace zv
