// What Unicode itself says of a character, as the offline voices need it:
// the script it belongs to (Scripts.txt), whether it is a letter or a
// digit, and for a Latin letter with accents its plain letter. The tables
// are made from Unicode's own files when the program is configured
// (unicode_tabellen.cmake).
#pragma once

#include <string_view>

namespace zv {

struct Zeichenart {
  // Unicode's name of the script: "Latin", "Cyrillic", "Han", …; "Common"
  // and "Inherited" for what goes with any script (digits, punctuation,
  // marks, modifier letters such as ʻ); "Unknown" where Unicode assigns
  // none.
  std::string_view schrift = "Unknown";
  bool sprechbar = false;  // a letter or a decimal digit
};

// The script and kind of `z`.
Zeichenart Zeichenart_Von(char32_t z);

// True for the characters that go with the letters around them, whatever
// their script: Common, Inherited and unassigned ones.
bool Schriftneutral(const Zeichenart& art);

// The plain letter of the Latin letter `z` with accents ("ș" gives 's',
// "Ệ" 'E'), from its Unicode name; 0 where it has none.
char Grundbuchstabe(char32_t z);

}  // namespace zv
