// Which language the words of a vocabulary file are in, guessed from all
// of them together before the first request: a whole file voiced in the
// wrong language costs a quarter of an hour and a mending run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// What the guess found: the language's ISO 639-1 code, and whether it is
// sure enough to tell the learner (enough text, one language clearly
// ahead, and one of the languages the tool has a German name for). Names,
// numbers, too few words and mixed files are never sure.
struct Sprachvermutung {
  std::string code;  // empty when no language stood out
  bool sicher = false;
};

// The guess for `texte`, taken together, for a file to be voiced in
// language `gewaehlt` (which counts as a little likelier).
Sprachvermutung Sprache_Vermuten(const std::vector<std::string_view>& texte,
                                 std::string_view gewaehlt);

// The base language of a code as the tool takes it: "en-GB", "en_us" and
// "EN" are "en".
std::string Grundsprache(std::string_view code);

// The German name of a language ("Französisch"), or the code itself where
// the tool knows no name.
std::string Sprachname(std::string_view code);

}  // namespace zv
