/*
 * Looks characters up in generated tables by binary search. Both tables must be sorted by
 * character, and a miss gives a default value, not an error.
 */
#include "offline/schriften.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace zv {
namespace {

// Both ends belong to the range; `schrift` is an index into kSchriften.
struct Zeichenbereich {
  char32_t von, bis;
  std::uint8_t schrift;
  bool sprechbar;
};

struct Grundbuchstabe_Eintrag {
  char32_t zeichen;
  char buchstabe;
};

#include "unicode_tabellen.inc"

}  // namespace

Zeichenart Zeichenart_Von(char32_t z) {
  const auto* ende = std::end(kZeichenbereiche);
  const auto* b = std::upper_bound(
      std::begin(kZeichenbereiche), ende, z,
      [](char32_t wert, const Zeichenbereich& r) { return wert < r.von; });
  // The search finds the first range starting after `z`, so only the one before it can hold `z`.
  // Without one, or in a gap between ranges, the script stays "Unknown".
  if (b == std::begin(kZeichenbereiche)) return {};
  --b;
  if (z > b->bis) return {};
  return {kSchriften[b->schrift], b->sprechbar};
}

bool Schriftneutral(const Zeichenart& art) {
  return art.schrift == "Common" || art.schrift == "Inherited" ||
         art.schrift == "Unknown";
}

char Grundbuchstabe(char32_t z) {
  const auto* ende = std::end(kGrundbuchstaben);
  const auto* e =
      std::lower_bound(std::begin(kGrundbuchstaben), ende, z,
                       [](const Grundbuchstabe_Eintrag& g, char32_t wert) {
                         return g.zeichen < wert;
                       });
  return e != ende && e->zeichen == z ? e->buchstabe : '\0';
}

}  // namespace zv
