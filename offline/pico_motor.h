// The speech engine of the offline voice for German, French, Spanish and
// Italian, set up with one language. The engine is WebAssembly translated
// to C at build time and runs in a sandbox of its own: its memory is one
// block of this process that it can't reach beyond, and the only files it
// can open are the language files it was given, read-only. A fault inside
// it (damaged data, a bug) stops it cleanly instead of the process.
//
// Not thread-safe: the translated engine keeps process-wide state, so at
// most one Pico_Motor may be in use at any time (pico_stimme.h holds the
// lock).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "offline/sprachklang.h"
#include "speech/tempo.h"

namespace zv {

// A language file as the engine opens it.
struct Pico_Datei {
  std::string name;    // as the engine's language data names it
  std::string inhalt;  // its bytes
};

class Pico_Motor {
 public:
  // The engine's sample rate.
  static constexpr int kAbtastrate = 16000;

  // Starts the engine with the text analysis and the signal files of one
  // language (in this order). Throws a Fehler when the engine rejects
  // them; its message names the engine's own reason and ends without
  // advice, which the caller adds.
  explicit Pico_Motor(std::vector<Pico_Datei> dateien);
  ~Pico_Motor();
  Pico_Motor(const Pico_Motor&) = delete;
  Pico_Motor& operator=(const Pico_Motor&) = delete;

  // What the engine says for `text` (read as plain text: markup and
  // control characters are spoken as blanks), with the silence it puts at
  // either end as it comes. Throws a Fehler when the engine fails; after
  // a fault inside the engine, Heil() is false and every further call
  // throws. Slowly (Tempo::kLangsam), the engine's own speed is lowered.
  Sprachklang Sprechen(std::string_view text, Tempo tempo = Tempo::kNormal);

  // False once the engine has faulted: the caller starts a new one.
  bool Heil() const;

  // The sandbox, where the engine is (pico_motor.cc).
  struct Zustand;

 private:
  std::unique_ptr<Zustand> zustand_;
};

}  // namespace zv
