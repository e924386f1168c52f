#include "installer/suchpfad.h"

#include <vector>

#include "system/utf8.h"

namespace zv {
namespace {

std::vector<std::string_view> Eintraege(std::string_view pfad) {
  std::vector<std::string_view> eintraege;
  for (;;) {
    const std::size_t trenner = pfad.find(';');
    eintraege.push_back(pfad.substr(0, trenner));
    if (trenner == std::string_view::npos) return eintraege;
    pfad.remove_prefix(trenner + 1);
  }
}

// The capital of letter `z` as Windows' comparison without case takes
// it, for the scripts of learners' names: Latin (with its accents and
// umlauts), Greek and Cyrillic. "ß" has none.
char32_t Gross(char32_t z) {
  if (z >= 'a' && z <= 'z') return z - 0x20;
  if (z < 0x80) return z;
  if (z >= 0xE0 && z <= 0xFE && z != 0xF7) return z - 0x20;
  if (z == 0xFF) return 0x178;
  // Latin Extended-A: capitals and small letters in pairs.
  if ((z >= 0x100 && z <= 0x137) || (z >= 0x14A && z <= 0x177)) {
    return z & ~char32_t{1};
  }
  if ((z >= 0x139 && z <= 0x148) || (z >= 0x179 && z <= 0x17E)) {
    return z % 2 == 0 ? z - 1 : z;
  }
  if (z >= 0x3B1 && z <= 0x3C9) return z == 0x3C2 ? 0x3A3 : z - 0x20;
  if (z == 0x3AC) return 0x386;
  if (z >= 0x3AD && z <= 0x3AF) return z - 0x25;
  if (z == 0x3CC) return 0x38C;
  if (z == 0x3CD || z == 0x3CE) return z - 0x3F;
  if (z >= 0x430 && z <= 0x44F) return z - 0x20;
  if (z >= 0x450 && z <= 0x45F) return z - 0x50;
  return z;
}

// `text` (UTF-8) as entries are compared: without blanks and quotes around
// it or a "\" or "/" at its end, "/" as "\", every letter a capital.
std::string Vergleichsform(std::string_view text) {
  const auto rand = [](char c) { return c == ' ' || c == '\t' || c == '"'; };
  while (!text.empty() && rand(text.front())) text.remove_prefix(1);
  while (!text.empty() && rand(text.back())) text.remove_suffix(1);
  while (text.size() > 1 && (text.back() == '\\' || text.back() == '/')) {
    text.remove_suffix(1);
  }
  std::string form;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t z = Utf8_Zeichen_Lesen(text, i);
    Utf8_Anhaengen(form, z == '/' ? char32_t{'\\'} : Gross(z));
  }
  return form;
}

}  // namespace

bool Nennt_Ordner(std::string_view eintrag, std::string_view ordner,
                  const Aufloeser& aufloesen) {
  const std::string form = Vergleichsform(aufloesen(eintrag));
  return !form.empty() && form == Vergleichsform(ordner);
}

std::string Pfad_Mit_Ordner(std::string_view pfad, std::string_view ordner,
                            const Aufloeser& aufloesen) {
  for (std::string_view eintrag : Eintraege(pfad)) {
    if (Nennt_Ordner(eintrag, ordner, aufloesen)) return std::string(pfad);
  }
  std::string neu(pfad);
  if (!neu.empty() && neu.back() != ';') neu += ';';
  neu += ordner;
  return neu;
}

std::string Pfad_Ohne_Ordner(std::string_view pfad, std::string_view ordner,
                             const Aufloeser& aufloesen, bool eigenes_ende) {
  const std::vector<std::string_view> eintraege = Eintraege(pfad);
  std::string neu;
  bool erster = true;
  for (std::string_view eintrag : eintraege) {
    if (Nennt_Ordner(eintrag, ordner, aufloesen)) continue;
    if (!erster) neu += ';';
    neu += eintrag;
    erster = false;
  }
  if (eigenes_ende && !neu.empty() &&
      Nennt_Ordner(eintraege.back(), ordner, aufloesen)) {
    neu += ';';
  }
  return neu;
}

}  // namespace zv
