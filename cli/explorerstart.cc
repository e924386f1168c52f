#include "cli/explorerstart.h"

#include <algorithm>
#include <array>
#include <utility>

#include "system/fehler.h"
#include "system/utf8.h"
#include "voicing/spracherkennung.h"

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

// Answers to a yes-or-no question, in the languages learners here write
// them, in lower case; some are language codes as well.
constexpr std::array<std::string_view, 18> kJaNein = {
    "ja",   "j",   "jo", "jep", "nein", "ne",  "n",  "no", "ok",
    "okay", "yes", "y",  "si",  "oui",  "non", "da", "nö", "jawohl"};

bool Ist_Zustimmung_Oder_Ablehnung(std::string_view antwort) {
  std::string klein(antwort);
  for (char& c : klein) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return std::find(kJaNein.begin(), kJaNein.end(), klein) != kJaNein.end();
}

bool Buchstaben(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}

}  // namespace

bool Von_Explorer_Gestartet(const Konsolenlage& lage) {
  return lage.prozesse == 1 && lage.ausgabe_ist_konsole;
}

bool Kann_Fragen(const Konsolenlage& lage) {
  return lage.prozesse == 1 && lage.eingabe_ist_konsole &&
         lage.ausgabe_ist_konsole && lage.fenster_sichtbar;
}

std::optional<Auftrag> Explorerauftrag_Lesen(
    const std::vector<std::string>& argumente) {
  Auftrag auftrag;
  auftrag.art = Auftrag::Art::kVertonen;
  auftrag.im_eigenen_ordner = true;
  std::size_t i = 1;
  // "-r" from the right-click command, or several files dropped onto a
  // shortcut that carries it: every file is cleaned.
  if (argumente.size() >= 3 && argumente[1] == "-r") {
    auftrag.art = Auftrag::Art::kLinksEntfernen;
    i = 2;
  } else if (i + 1 < argumente.size() && argumente[i] == "-l") {
    auftrag.sprache = argumente[i + 1];
    i += 2;
  }
  // A shortcut for the built-in voice may have "-s" alone.
  if (auftrag.art == Auftrag::Art::kVertonen && i + 1 < argumente.size() &&
      argumente[i] == "-s") {
    auftrag.dienst = argumente[i + 1];
    i += 2;
  }
  for (; i < argumente.size(); ++i) {
    if (argumente[i].empty() || argumente[i].front() == '-') return {};
    auftrag.dateien.push_back(argumente[i]);
  }
  if (auftrag.dateien.empty()) return {};
  return auftrag;
}

bool Bekannte_Sprache(std::string_view code) {
  std::string_view sprache = code.substr(0, code.find_first_of("-_"));
  if (sprache.size() < code.size()) {
    const std::string_view region = code.substr(sprache.size() + 1);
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
    if (c == '\xC3' && i + 1 < klein.size()) {
      char& z = klein[i + 1];
      if (z == '\x84' || z == '\x96' || z == '\x9C')
        z = static_cast<char>(z + 0x20);
    }
  }
  for (const auto& [sprachname, code] : kSprachnamen) {
    if (klein == sprachname) return std::string(code);
  }
  return {};
}

std::string Sprachfrage(std::string_view vorgabe) {
  return "Sprache der Vokabeln (z. B. fr oder Französisch; Eingabetaste: " +
         std::string(vorgabe) + "): ";
}

std::string Sprache_Erfragen(std::istream& ein, std::ostream& aus,
                             std::string_view vorgabe, std::string_view frage) {
  const std::string gestellt =
      frage.empty() ? Sprachfrage(vorgabe) : std::string(frage);
  for (;;) {
    aus << gestellt << std::flush;
    std::string antwort;
    if (!std::getline(ein, antwort)) {
      // Ctrl-Z, or a window closed: nobody answers any more.
      aus << '\n' << std::flush;
      throw Fehler(
          "Keine Sprache gewählt (Eingabe beendet); es wurde nichts "
          "verändert.");
    }
    const auto blank = [](char c) {
      return c == ' ' || c == '\t' || c == '\r';
    };
    while (!antwort.empty() && blank(antwort.back())) antwort.pop_back();
    antwort.erase(0, std::find_if_not(antwort.begin(), antwort.end(), blank) -
                         antwort.begin());
    if (antwort.empty()) return std::string(vorgabe);
    const std::string code = Code_Zum_Sprachnamen(antwort);
    if (!code.empty()) return code;
    // "FR" and "Fr" mean "fr".
    for (std::size_t i = 0;
         i < antwort.size() && antwort[i] != '-' && antwort[i] != '_'; ++i) {
      if (antwort[i] >= 'A' && antwort[i] <= 'Z') antwort[i] += 'a' - 'A';
    }
    if (Ist_Zustimmung_Oder_Ablehnung(antwort)) {
      // "ja" is Japanese and "no" Norwegian by their codes, but a learner
      // who types them answers yes or no.
      aus << "„" << antwort << "“ ist hier keine Sprache";
      const std::string name = Sprachname(antwort);
      if (Bekannte_Sprache(antwort) && name != antwort) {
        aus << "; für " << name << " bitte „" << name << "“ eingeben";
      }
      aus << ".\n";
      continue;
    }
    if (Bekannte_Sprache(antwort)) return antwort;
    // One line that fits an 80-column window.
    // A pasted paragraph is quoted by its beginning only.
    aus << "„" << Textanfang(antwort, 30)
        << "“ ist unbekannt; bitte z. B. fr oder Französisch eingeben.\n";
  }
}

std::string Sprache_Bestaetigen(std::istream& ein, std::ostream& aus,
                                std::string_view geraten,
                                std::string_view gewaehlt) {
  aus << "Die Wörter sehen nach " << Sprachname(geraten) << " aus, gewählt ist "
      << Sprachname(gewaehlt) << ".\n";
  const std::string frage =
      "In welcher Sprache vertonen? (Eingabetaste: " + std::string(geraten) +
      ", sonst z. B. " + std::string(gewaehlt) + "): ";
  std::string sprache = Sprache_Erfragen(ein, aus, geraten, frage);
  aus << "Sprache wird: " << sprache << '\n';
  return sprache;
}

}  // namespace zv
