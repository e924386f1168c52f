/*
 * Looks through one line for the last "&" or "<" that can't be markup and words the advice for it.
 * The search tests each sign by what follows it; the word around the sign is then cut out, and a
 * corrected copy of that word is made by adding a missing ";" or by writing the sign out.
 * Everything works on bytes of the line, and no state is kept between calls.
 */
#include "vocab/handzeichen.h"

#include <array>

namespace zv {
namespace {

bool Ziffer(char c) { return c >= '0' && c <= '9'; }
bool Hexziffer(char c) {
  return Ziffer(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Bytes from 0x80 on count as letters, so that a "<" before a UTF-8 "ä" is taken for the start of
// a tag.
bool Namensanfang(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         c == ':' || static_cast<unsigned char>(c) >= 0x80;
}
// The angle brackets separate too, so that in "<b>R&B</b>" the word is "R&B" without its tags.
bool Trenner(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '<' ||
         c == '>';
}

constexpr std::array<std::string_view, 5> kVordefiniert = {"amp", "lt", "gt",
                                                           "quot", "apos"};

// True when the "&" at `i` starts a reference the file may hold.
bool Gueltiger_Verweis(std::string_view t, std::size_t i) {
  std::string_view rest = t.substr(i + 1);
  for (std::string_view name : kVordefiniert) {
    if (rest.starts_with(name) && rest.substr(name.size()).starts_with(";")) {
      return true;
    }
  }
  if (!rest.starts_with("#")) return false;
  const bool hex = rest.starts_with("#x");
  std::size_t k = hex ? 2 : 1;
  const std::size_t anfang = k;
  while (k < rest.size() && (hex ? Hexziffer(rest[k]) : Ziffer(rest[k]))) ++k;
  // Needs at least one digit and the ";": "&#65;" passes with k at 3, while "&#;" and "&#65"
  // don't. Only the form counts, not the number.
  return k > anfang && k < rest.size() && rest[k] == ';';
}

// The predefined name that follows the "&" at `i` without its ";" ("&lt"
// typed for "&lt;"); empty where none does.
std::string_view Name_Ohne_Semikolon(std::string_view t, std::size_t i) {
  std::string_view rest = t.substr(i + 1);
  for (std::string_view name : kVordefiniert) {
    // The name has to end at a separator or at the line's end: "&lt b" gives "lt", "&lte" gives
    // nothing.
    if (rest.starts_with(name) &&
        (rest.size() == name.size() || Trenner(rest[name.size()]))) {
      return name;
    }
  }
  return {};
}

// The end of the word that begins at `i`, and the beginning of the one
// that ends at `i` (exclusive).
std::size_t Wortende(std::string_view t, std::size_t i) {
  while (i < t.size() && !Trenner(t[i])) ++i;
  return i;
}
std::size_t Wortanfang(std::string_view t, std::size_t i) {
  while (i > 0 && !Trenner(t[i - 1])) --i;
  return i;
}

}  // namespace

std::optional<Handzeichen> Handzeichen_Finden(std::string_view zeile,
                                              std::size_t bis) {
  std::optional<std::size_t> fund;
  for (std::size_t i = 0; i < zeile.size() && i <= bis; ++i) {
    if (zeile[i] == '&' && !Gueltiger_Verweis(zeile, i)) fund = i;
    if (zeile[i] == '<' &&
        !(i + 1 < zeile.size() &&
          (Namensanfang(zeile[i + 1]) || zeile[i + 1] == '/' ||
           zeile[i + 1] == '!' || zeile[i + 1] == '?'))) {
      fund = i;
    }
  }
  if (!fund) return std::nullopt;
  const std::size_t i = *fund;
  // The word the sign stands in; a sign standing alone ("salt & pepper")
  // with the words on either side.
  std::size_t anfang = Wortanfang(zeile, i);
  // Begins behind the sign, because a "<" is itself a separator and would end the word at once.
  std::size_t ende = Wortende(zeile, i + 1);
  // In "a < b" the sign is at 2, so anfang is 2 and ende 3. Stepping over the blanks finds "a" and
  // "b", which widens the range to 0 and 5. A tag or the line's edge on one side leaves that side
  // as it is.
  if (anfang == i && ende == i + 1) {
    std::size_t links = i;
    while (links > 0 && zeile[links - 1] == ' ') --links;
    if (links > 0 && !Trenner(zeile[links - 1]))
      anfang = Wortanfang(zeile, links);
    std::size_t rechts = i + 1;
    while (rechts < zeile.size() && zeile[rechts] == ' ') ++rechts;
    if (rechts < zeile.size() && !Trenner(zeile[rechts])) {
      ende = Wortende(zeile, rechts);
    }
  }
  Handzeichen h;
  h.stelle = i;
  h.wort = std::string(zeile.substr(anfang, ende - anfang));
  const std::size_t im_wort = i - anfang;
  h.ersatz = h.wort;
  if (const std::string_view name = Name_Ohne_Semikolon(zeile, i);
      zeile[i] == '&' && !name.empty()) {
    // For "a&amp b" the word is "a&amp" and im_wort is 1, so the ";" goes in at 1 + 1 + 3 = 5.
    h.ersatz.insert(im_wort + 1 + name.size(), ";");
    const std::string verweis = "&" + std::string(name);
    h.rat = "in „" + h.wort + "“ fehlt " +
            (h.wort == verweis ? "" : "nach „" + verweis + "“ ") +
            "das „;“, also „" + h.ersatz + "“";
    return h;
  }
  const char* geschrieben = zeile[i] == '&' ? "&amp;" : "&lt;";
  h.ersatz.replace(im_wort, 1, geschrieben);
  h.rat = std::string("das „") + zeile[i] + "“ in „" + h.wort +
          "“ muss in einer Vokabeldatei als „" + geschrieben +
          "“ stehen, also „" + h.ersatz + "“";
  return h;
}

}  // namespace zv
