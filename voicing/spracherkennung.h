// Which language the words of a vocabulary file are in, guessed from all
// of them together before the first request: a whole file voiced in the
// wrong language costs a quarter of an hour and a mending run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "speech/sprachkuerzel.h"

namespace zv {

// What the guess found: the language's ISO 639-1 code, and whether it is
// sure enough to tell the learner (enough text, one language clearly
// ahead, and one of the languages the tool has a German name for). Names,
// numbers, too few words and mixed files are never sure.
struct Sprachvermutung {
  Sprachkuerzel sprache{""};  // empty when no language stood out
  bool sicher = false;
  // The share of the text, in percent, that the guesser found in the
  // chosen language (glosses, names in it).
  int anteil_gewaehlt = 0;
};

// The guess for `texte`, taken together, for a file to be voiced in
// language `gewaehlt` (which counts as a little likelier). What stands in
// brackets (a gloss) is left out.
Sprachvermutung Sprache_Vermuten(const std::vector<std::string_view>& texte,
                                 const Sprachkuerzel& gewaehlt);

// True when `vermutung`, for a file to be voiced in `gewaehlt`, is worth
// telling the learner: sure, another language than the chosen one as far
// as the guesser can tell them apart (not for Norwegian's forms, Chinese
// codes, Ancient Greek or any code the guesser doesn't know), and the
// chosen language holds hardly any of the text (not a file with glosses).
bool Andere_Sprache_Erkannt(const Sprachvermutung& vermutung,
                            const Sprachkuerzel& gewaehlt);

}  // namespace zv
