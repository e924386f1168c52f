/*
 * Checks and translates what a learner types for a language, without any shared state. One
 * function judges whether a text is a listed code, perhaps with a region; the other looks a name
 * up in two tables and gives its code. Neither calls the other or trims its input. Codes match in
 * lower case only, names in either case, because only the name lookup folds letters first.
 */
#include "voicing/sprachcode.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zv {
namespace {

// ISO 639-1, the two-letter language codes.
constexpr std::array<std::string_view, 184> kSprachen = {
    "aa", "ab", "ae", "af", "ak", "am", "an", "ar", "as", "av", "ay", "az",
    "ba", "be", "bg", "bh", "bi", "bm", "bn", "bo", "br", "bs", "ca", "ce",
    "ch", "co", "cr", "cs", "cu", "cv", "cy", "da", "de", "dv", "dz", "ee",
    "el", "en", "eo", "es", "et", "eu", "fa", "ff", "fi", "fj", "fo", "fr",
    "fy", "ga", "gd", "gl", "gn", "gu", "gv", "ha", "he", "hi", "ho", "hr",
    "ht", "hu", "hy", "hz", "ia", "id", "ie", "ig", "ii", "ik", "io", "is",
    "it", "iu", "ja", "jv", "ka", "kg", "ki", "kj", "kk", "kl", "km", "kn",
    "ko", "kr", "ks", "ku", "kv", "kw", "ky", "la", "lb", "lg", "li", "ln",
    "lo", "lt", "lu", "lv", "mg", "mh", "mi", "mk", "ml", "mn", "mr", "ms",
    "mt", "my", "na", "nb", "nd", "ne", "ng", "nl", "nn", "no", "nr", "nv",
    "ny", "oc", "oj", "om", "or", "os", "pa", "pi", "pl", "ps", "pt", "qu",
    "rm", "rn", "ro", "ru", "rw", "sa", "sc", "sd", "se", "sg", "si", "sk",
    "sl", "sm", "sn", "so", "sq", "sr", "ss", "st", "su", "sv", "sw", "ta",
    "te", "tg", "th", "ti", "tk", "tl", "tn", "to", "tr", "ts", "tt", "tw",
    "ty", "ug", "uk", "ur", "uz", "ve", "vi", "vo", "wa", "wo", "xh", "yi",
    "yo", "za", "zh", "zu"};

// German names of the languages learners at German schools meet, in
// lower case.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20>
    kSprachnamen = {{
        {"englisch", "en"},       {"französisch", "fr"},
        {"franzoesisch", "fr"},   {"spanisch", "es"},
        {"italienisch", "it"},    {"latein", "la"},
        {"lateinisch", "la"},     {"russisch", "ru"},
        {"deutsch", "de"},        {"portugiesisch", "pt"},
        {"niederländisch", "nl"}, {"polnisch", "pl"},
        {"türkisch", "tr"},       {"tuerkisch", "tr"},
        {"griechisch", "el"},     {"chinesisch", "zh"},
        {"japanisch", "ja"},      {"schwedisch", "sv"},
        {"dänisch", "da"},        {"norwegisch", "no"},
    }};

// English names of the same languages, in lower case: what a learner or a
// shortcut may type where a code belongs ("-l german").
constexpr std::array<std::pair<std::string_view, std::string_view>, 17>
    kEnglischeNamen = {{
        {"english", "en"},
        {"french", "fr"},
        {"spanish", "es"},
        {"italian", "it"},
        {"latin", "la"},
        {"russian", "ru"},
        {"german", "de"},
        {"portuguese", "pt"},
        {"dutch", "nl"},
        {"polish", "pl"},
        {"turkish", "tr"},
        {"greek", "el"},
        {"chinese", "zh"},
        {"japanese", "ja"},
        {"swedish", "sv"},
        {"danish", "da"},
        {"norwegian", "no"},
    }};

// True for ASCII letters alone, whatever the locale; an umlaut fails on its UTF-8 bytes. An empty
// text passes, so the caller has to check the length itself.
bool Buchstaben(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}

}  // namespace

bool Bekannte_Sprache(std::string_view code) {
  // Cuts at the first separator: "pt_BR" gives "pt". Without one, substr keeps the whole text, the
  // sizes below are equal and no region is checked.
  std::string_view sprache = code.substr(0, code.find_first_of("-_"));
  if (sprache.size() < code.size()) {
    const std::string_view region = code.substr(sprache.size() + 1);
    // The length test also turns away the empty region of "en-", which Buchstaben would accept.
    // All that follows the first separator counts as region, so "zh-Hans-CN" fails: "Hans-CN" has
    // seven characters.
    if (region.size() < 2 || region.size() > 4 || !Buchstaben(region)) {
      return false;
    }
  }
  return std::find(kSprachen.begin(), kSprachen.end(), sprache) !=
         kSprachen.end();
}

std::string Code_Zum_Sprachnamen(std::string_view name) {
  // Lower case for ASCII and the umlauts (Ä Ö Ü: C3 84, C3 96, C3 9C).
  std::string klein(name);
  for (std::size_t i = 0; i < klein.size(); ++i) {
    char& c = klein[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The second byte is touched only where there is one; a lone C3 at the end stays. The small
    // letter lies 0x20 above the capital: Ü, C3 9C, becomes C3 BC, so "TÜRKISCH" matches
    // "türkisch".
    if (c == '\xC3' && i + 1 < klein.size()) {
      char& z = klein[i + 1];
      if (z == '\x84' || z == '\x96' || z == '\x9C')
        z = static_cast<char>(z + 0x20);
    }
  }
  for (const auto& [sprachname, code] : kSprachnamen) {
    if (klein == sprachname) return std::string(code);
  }
  for (const auto& [sprachname, code] : kEnglischeNamen) {
    if (klein == sprachname) return std::string(code);
  }
  // A code such as "fr" ends here too, since the tables hold names only.
  return {};
}

}  // namespace zv
