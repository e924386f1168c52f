// The speech service: the one thing the voicing pass needs from outside.
// The online client and the built-in offline voice implement it; tests
// give the pass their own.
#pragma once

#include <string_view>

namespace zv {

class Sprachdienst {
 public:
  virtual ~Sprachdienst() = default;

  // Speaks `text` (UTF-8, not empty) in the language that the code
  // `sprache` names and stores the audio as an MP3 file at `zielpfad`,
  // creating or replacing it. The file appears there only when complete;
  // it need not be on disk yet (the pass calls Auf_Platte_Bringen before
  // it saves links to it), so Sicherung::kSpaeter serves.
  // Throws a Fehler with a German message when that is not possible.
  virtual void Sprachdatei_Erzeugen(std::string_view text,
                                    std::string_view sprache,
                                    std::string_view zielpfad) = 0;
};

}  // namespace zv
