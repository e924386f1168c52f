// Reading and writing UTF-8 one character at a time, for the few places
// that look at single characters (a script, a letter's case).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zv {

// The code point that starts at `text[i]`, moving `i` past it. Text that
// is no valid UTF-8 gives some code point, never a read past the end.
inline char32_t Utf8_Zeichen_Lesen(std::string_view text, std::size_t& i) {
  const auto b = static_cast<unsigned char>(text[i]);
  char32_t z = b;
  std::size_t laenge = 1;
  if (b >= 0xF0) {
    laenge = 4;
    z = b & 0x07;
  } else if (b >= 0xE0) {
    laenge = 3;
    z = b & 0x0F;
  } else if (b >= 0xC0) {
    laenge = 2;
    z = b & 0x1F;
  }
  for (std::size_t k = 1; k < laenge && i + k < text.size(); ++k) {
    z = (z << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  }
  i += laenge;
  return z;
}

// Appends code point `z` to `text` in UTF-8.
inline void Utf8_Anhaengen(std::string& text, char32_t z) {
  if (z < 0x80) {
    text += static_cast<char>(z);
  } else if (z < 0x800) {
    text += static_cast<char>(0xC0 | (z >> 6));
    text += static_cast<char>(0x80 | (z & 0x3F));
  } else if (z < 0x10000) {
    text += static_cast<char>(0xE0 | (z >> 12));
    text += static_cast<char>(0x80 | ((z >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (z & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (z >> 18));
    text += static_cast<char>(0x80 | ((z >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((z >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (z & 0x3F));
  }
}

// True for a combining mark (an accent typed after its letter, as some
// keyboards and systems store "ñ"): it belongs to the letter before it.
inline bool Ist_Kombinierend(char32_t z) {
  return (z >= 0x300 && z <= 0x36F) || (z >= 0x1AB0 && z <= 0x1AFF) ||
         (z >= 0x1DC0 && z <= 0x1DFF) || (z >= 0x20D0 && z <= 0x20FF) ||
         (z >= 0xFE20 && z <= 0xFE2F);
}

// The beginning of `text` as a message quotes it: at most `zeichen`
// characters, cut at a character's end and marked with "…" where it goes
// on.
inline std::string Textanfang(std::string_view text, std::size_t zeichen = 60) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < zeichen && i < text.size(); ++n) {
    Utf8_Zeichen_Lesen(text, i);
  }
  if (i >= text.size()) return std::string(text);
  return std::string(text.substr(0, i)) + "…";
}

// `text` with its first letter in upper case where it is a lower-case
// letter of the basic Latin or German alphabet: a cause told after a colon
// as a sentence of its own.
inline std::string Satzanfang(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  } else if (text.starts_with("ä") || text.starts_with("ö") ||
             text.starts_with("ü")) {
    text[1] = static_cast<char>(text[1] - 0x20);  // Ä Ö Ü
  }
  return text;
}

}  // namespace zv
