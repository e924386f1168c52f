#include "speech/sprachkuerzel.h"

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

// The languages the tool names in German: the ones learners at German
// schools meet. What it prints it also takes as an answer.
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kNamen =
    {{
        {"en", "Englisch"},       {"fr", "Französisch"},
        {"es", "Spanisch"},       {"it", "Italienisch"},
        {"la", "Latein"},         {"ru", "Russisch"},
        {"de", "Deutsch"},        {"pt", "Portugiesisch"},
        {"nl", "Niederländisch"}, {"pl", "Polnisch"},
        {"tr", "Türkisch"},       {"el", "Griechisch"},
        {"zh", "Chinesisch"},     {"ja", "Japanisch"},
        {"sv", "Schwedisch"},     {"da", "Dänisch"},
        {"no", "Norwegisch"},     {"fi", "Finnisch"},
        {"cs", "Tschechisch"},    {"uk", "Ukrainisch"},
    }};

// Other names a learner or a shortcut may type where a code belongs, in
// lower case with umlauts written out: English names ("-l german") and a
// German form.
constexpr std::array<std::pair<std::string_view, std::string_view>, 21>
    kAndereNamen = {{
        {"lateinisch", "la"}, {"english", "en"}, {"french", "fr"},
        {"spanish", "es"},    {"italian", "it"}, {"latin", "la"},
        {"russian", "ru"},    {"german", "de"},  {"portuguese", "pt"},
        {"dutch", "nl"},      {"polish", "pl"},  {"turkish", "tr"},
        {"greek", "el"},      {"chinese", "zh"}, {"japanese", "ja"},
        {"swedish", "sv"},    {"danish", "da"},  {"norwegian", "no"},
        {"finnish", "fi"},    {"czech", "cs"},   {"ukrainian", "uk"},
    }};

// `text` in lower case, for ASCII and the umlauts, with the umlauts and ß
// written out ("Französisch" and "FRANZOESISCH": "franzoesisch").
std::string Vergleichsform(std::string_view text) {
  std::string form;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= 'A' && c <= 'Z') {
      form += static_cast<char>(c - 'A' + 'a');
    } else if (c == '\xC3' && i + 1 < text.size()) {
      switch (text[++i]) {
        case '\x84':
        case '\xA4': form += "ae"; break;
        case '\x96':
        case '\xB6': form += "oe"; break;
        case '\x9C':
        case '\xBC': form += "ue"; break;
        case '\x9F': form += "ss"; break;
        default: form += c; form += text[i];
      }
    } else {
      form += c;
    }
  }
  return form;
}

bool Buchstaben_Oder_Ziffern(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9');
  });
}

}  // namespace

Sprachkuerzel::Sprachkuerzel(std::string getippt)
    : getippt_(std::move(getippt)) {
  // A code: two or three letters, then subtags of letters or digits
  // after "-" or "_": a script ("Hans"), a region ("GB", "419"), variants
  // ("1996", "fonipa"), and after a single letter an extension or a
  // private use ("x-rp"). Only the script and the region are kept beside
  // the language: the rest refines a voice the tool doesn't choose by.
  std::string_view rest = getippt_;
  // A locale's name ("de_DE.UTF-8", "de_DE@euro"): the code before its
  // character set or modifier.
  if (const std::size_t schnitt = rest.find_first_of(".@");
      schnitt != std::string_view::npos && schnitt + 1 < rest.size() &&
      std::all_of(rest.begin() + schnitt + 1, rest.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
               c == '@';
      })) {
    rest = rest.substr(0, schnitt);
  }
  std::string sprache, region;
  bool form = true;
  // After a singleton: the subtags that follow belong to it; at least
  // one must.
  bool erweiterung = false, erweiterung_leer = false;
  for (bool erstes = true; form; erstes = false) {
    const std::size_t ende = rest.find_first_of("-_");
    const std::string_view teil = rest.substr(0, ende);
    const bool ziffer_vorn = !teil.empty() && teil[0] >= '0' && teil[0] <= '9';
    if (erstes) {
      form = teil.size() >= 2 && teil.size() <= 3 &&
             std::all_of(teil.begin(), teil.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
             });
      sprache = Vergleichsform(teil);
    } else if (!Buchstaben_Oder_Ziffern(teil) || teil.empty() ||
               teil.size() > 8) {
      form = false;
    } else if (erweiterung) {
      erweiterung_leer = false;
    } else if (teil.size() == 1) {
      erweiterung = erweiterung_leer = true;
    } else if ((teil.size() == 4 && !ziffer_vorn) || teil.size() == 2 ||
               (teil.size() == 3 && ziffer_vorn)) {
      if (!region.empty()) region += '-';
      // Regions in upper case, scripts as "Hans".
      std::string t(teil);
      for (std::size_t i = 0; i < t.size(); ++i) {
        char& c = t[i];
        const bool gross = t.size() != 4 || i == 0;
        if (gross && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (!gross && c >= 'A' && c <= 'Z')
          c = static_cast<char>(c - 'A' + 'a');
      }
      region += t;
    }
    if (ende == std::string_view::npos) break;
    rest = rest.substr(ende + 1);
  }
  if (erweiterung_leer) form = false;
  if (form) {
    sprache_ = std::move(sprache);
    region_ = std::move(region);
    bekannt_ = sprache_.size() == 2 &&
               std::find(kSprachen.begin(), kSprachen.end(), sprache_) !=
                   kSprachen.end();
    return;
  }
  const std::string vergleich = Vergleichsform(getippt_);
  for (const auto& [code, name] : kNamen) {
    if (vergleich == Vergleichsform(name)) benannt_ = code;
  }
  for (const auto& [name, code] : kAndereNamen) {
    if (vergleich == name) benannt_ = code;
  }
}

std::string Sprachkuerzel::Name() const {
  return sprache_.empty() ? getippt_ : Sprachname(sprache_);
}

std::string Sprachname(std::string_view code) {
  for (const auto& [kuerzel, name] : kNamen) {
    if (code == kuerzel) return std::string(name);
  }
  return std::string(code);
}

bool Sprachname_Bekannt(std::string_view code) {
  return std::any_of(kNamen.begin(), kNamen.end(),
                     [&](const auto& e) { return e.first == code; });
}

}  // namespace zv
