// The speech service: the one thing the voicing pass needs from outside.
// The online client and the built-in offline voice implement it; tests
// give the pass their own.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zv {

// Receives a service's one-line notes for the error stream (a retry, a
// cache that can't be used).
using Hinweisgeber = std::function<void(std::string_view zeile)>;

class Sprachdienst {
 public:
  virtual ~Sprachdienst() = default;

  // Speaks `text` (UTF-8, not empty) in the language that the code
  // `sprache` names and returns the recording, an MP3 file's bytes. The
  // voicing pass checks them as audio, and stores them; a service never
  // writes files of its own. Throws a Fehler with a German message when
  // that is not possible.
  virtual std::string Sprachdatei_Erzeugen(std::string_view text,
                                           std::string_view sprache) = 0;

  // True when the last recording came from a cache, without a request.
  virtual bool Letzte_Aus_Zwischenspeicher() const { return false; }
};

}  // namespace zv
