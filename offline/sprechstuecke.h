// What keeps every offline engine on texts of any length and shape: the
// text fed in pieces each engine speaks whole, and a bound on the time
// that speaking one text may take, which the engines' own loops ask.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "speech/tempo.h"

namespace zv {

// `text` cut into pieces of at most `hoechstens` characters, at blanks; a
// word (a run without blanks) longer than `wortlaenge` characters, which
// the engines would cut short or take minutes over, into pieces of that
// many, a letter never parted from the accents that follow it. Spoken in
// order, the pieces say the whole text; a text without words is its own
// one piece. Words of real texts (up to 48 letters) stay whole.
std::vector<std::string> In_Sprechstuecke(std::string_view text,
                                          std::size_t hoechstens = 200,
                                          std::size_t wortlaenge = 48);

// The bound on the time for speaking one text, on this thread, while the
// object lives: a few seconds plus an allowance per character, far above
// what any ordinary text takes. The engines' loops ask Abgelaufen() and
// stop.
class Sprechfrist {
 public:
  // Slow speech (Tempo::kLangsam) gets more time: the engines work
  // longer for longer speech.
  explicit Sprechfrist(std::string_view text, Tempo tempo = Tempo::kNormal);
  ~Sprechfrist();
  Sprechfrist(const Sprechfrist&) = delete;
  Sprechfrist& operator=(const Sprechfrist&) = delete;

  // True when the bound of the text being spoken on this thread has
  // passed; false where none is set.
  static bool Abgelaufen();

  // The bound in whole seconds, for the message.
  long long Sekunden() const;

  // The base and the allowance per character (for tests: a tiny bound).
  static void Grenzen_Setzen(std::chrono::milliseconds basis,
                             std::chrono::milliseconds je_zeichen);

 private:
  std::chrono::steady_clock::duration dauer_;
};

}  // namespace zv
