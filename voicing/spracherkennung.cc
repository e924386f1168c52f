#include "voicing/spracherkennung.h"

#include <cld2/internal/lang_script.h>
#include <cld2/public/compact_lang_det.h>
#include <cld2/public/encodings.h>

#include <algorithm>
#include <array>
#include <cstdio>  // compact_lang_det.h uses FILE without including it
#include <map>
#include <utility>

namespace zv {
namespace {

// A guess counts from this much text on (letters, in bytes), and when one
// language holds this share of it: a mixed file or a few names stay below.
constexpr int kMindestText = 80;
constexpr int kMindestAnteil = 60;
// A chosen language that holds this share of the text is meant: the rest
// are glosses, names or loanwords.
constexpr int kAnteilDerGewaehlten = 40;

// The tool's code for the engine's: a few languages it names by older
// codes.
std::string Code_Des_Erkenners(std::string_view code) {
  if (code == "iw") return "he";
  if (code == "in") return "id";
  // Norwegian's written forms, which the guesser can't tell apart.
  if (code == "nb" || code == "nn") return "no";
  // Galician, which the guesser finds in many Spanish word lists, stands
  // for Spanish here: learners at German schools meet the one, hardly the
  // other.
  if (code == "gl") return "es";
  if (code.starts_with("zh")) return "zh";
  return std::string(code);
}

}  // namespace

Sprachvermutung Sprache_Vermuten(const std::vector<std::string_view>& texte,
                                 const Sprachkuerzel& gewaehlt) {
  // What stands in brackets is a gloss ("le chien (the dog)"), in the
  // learner's language or another: the guess goes by the rest.
  std::string text;
  for (std::string_view t : texte) {
    int tiefe = 0;
    for (char c : t) {
      if (c == '(' || c == '[') {
        ++tiefe;
      } else if ((c == ')' || c == ']') && tiefe > 0) {
        --tiefe;
      } else if (tiefe == 0) {
        text += c;
      }
    }
    text += ' ';
  }
  CLD2::Language sprachen[3];
  int anteile[3] = {0, 0, 0};
  int textbytes = 0;
  bool verlaesslich = false;
  // The chosen language counts as likelier: close neighbours (Spanish
  // words that might be Portuguese) then don't raise a false alarm.
  const std::string& hinweis = gewaehlt.Sprache();
  CLD2::ExtDetectLanguageSummary(text.data(), static_cast<int>(text.size()),
                                 true, nullptr, CLD2::UNKNOWN_ENCODING,
                                 CLD2::GetLanguageFromName(hinweis.c_str()),
                                 sprachen, anteile, &textbytes, &verlaesslich);
  // A language may stand in more than one place (one per script).
  std::map<std::string, int> summe;
  for (int i = 0; i < 3; ++i) {
    if (sprachen[i] == CLD2::UNKNOWN_LANGUAGE) continue;
    summe[Code_Des_Erkenners(CLD2::LanguageCode(sprachen[i]))] += anteile[i];
  }
  Sprachvermutung vermutung;
  int bester = 0;
  std::string bester_code;
  for (const auto& [code, anteil] : summe) {
    if (anteil > bester) {
      bester = anteil;
      bester_code = code;
    }
  }
  vermutung.sprache = Sprachkuerzel(bester_code);
  // Only a language the tool names: one that learners here hardly meet is
  // a doubt, never a note.
  const bool bekannt = Sprachname_Bekannt(bester_code);
  vermutung.sicher =
      bekannt && textbytes >= kMindestText && bester >= kMindestAnteil;
  const auto gewaehlte = summe.find(Code_Des_Erkenners(hinweis));
  if (gewaehlte != summe.end()) vermutung.anteil_gewaehlt = gewaehlte->second;
  return vermutung;
}

bool Andere_Sprache_Erkannt(const Sprachvermutung& vermutung,
                            const Sprachkuerzel& gewaehlt) {
  if (!vermutung.sicher) return false;
  const std::string& grund = gewaehlt.Sprache();
  // Only a language the guesser knows can be told apart from its guess:
  // Ancient Greek ("grc") would look Modern Greek, Mandarin ("cmn") or
  // Cantonese ("yue") Chinese.
  if (CLD2::GetLanguageFromName(grund.c_str()) == CLD2::UNKNOWN_LANGUAGE) {
    return false;
  }
  return Code_Des_Erkenners(grund) != vermutung.sprache.Getippt() &&
         vermutung.anteil_gewaehlt < kAnteilDerGewaehlten;
}

}  // namespace zv
