#include "cli/explorerstart.h"

#include <algorithm>
#include <array>
#include <utility>

#include "cli/befehlszeile.h"
#include "speech/sprachkuerzel.h"
#include "system/fehler.h"
#include "system/statuszeile.h"
#include "system/utf8.h"

namespace zv {
namespace {

// Answers to a yes-or-no question, in the languages learners here write
// them, in lower case; some are language codes as well ("ja" Japanese,
// "no" Norwegian), but a learner who types them answers yes or no.
constexpr std::array<std::string_view, 11> kJa = {
    "ja", "j", "jo", "jep", "jawohl", "ok", "okay", "yes", "y", "oui", "yep"};
constexpr std::array<std::string_view, 6> kNein = {"nein", "ne", "n",
                                                   "no",   "nö", "non"};
// Yes in other languages, and codes of languages a learner may want:
// asked again.
constexpr std::array<std::string_view, 2> kUnklar = {"si", "da"};

std::string Klein(std::string_view antwort) {
  std::string klein(antwort);
  for (char& c : klein) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return klein;
}

template <std::size_t N>
bool Unter(const std::array<std::string_view, N>& woerter,
           std::string_view antwort) {
  return std::find(woerter.begin(), woerter.end(), Klein(antwort)) !=
         woerter.end();
}

// `text` broken between words to fit `breite` columns (0: as it is); a
// question's blank before the answer stays at the end of its last line.
std::string Eingepasst(std::string_view text, std::size_t breite) {
  if (breite == 0) return std::string(text);
  const bool offen = text.ends_with(' ');
  if (offen) text.remove_suffix(1);
  // One column short of the edge: a console moves on to the next line
  // when the last one is written.
  std::string ergebnis = Umbrochen(text, breite > 1 ? breite - 1 : breite);
  return offen ? ergebnis + ' ' : ergebnis;
}

// "Spanisch (es)": a language as a learner reads it.
std::string Genannt(const Sprachkuerzel& sprache) {
  return sprache.Bekannt() && sprache.Name() != sprache.Getippt()
             ? sprache.Name() + " (" + sprache.Getippt() + ")"
             : sprache.Getippt();
}

// The choices that fit the question `angebot` stands for, for the reply
// to an answer that was none of them.
std::string Moeglichkeiten(const Sprachangebot& angebot) {
  if (angebot.bisher) {
    return "Bitte „ja“ für " + Genannt(angebot.vorgabe) + " oder „nein“ für " +
           Genannt(*angebot.bisher) + " eingeben.";
  }
  const char* beispiel = angebot.vorgabe.Sprache() == "fr"
                             ? "en oder Englisch"
                             : "fr oder Französisch";
  return "Bitte die Eingabetaste drücken für " + Genannt(angebot.vorgabe) +
         ", oder eine andere Sprache eingeben, z.\u00A0B. " + beispiel + ".";
}

}  // namespace

bool Von_Explorer_Gestartet(const Konsolenlage& lage) {
  return lage.prozesse == 1 && lage.ausgabe_ist_konsole;
}

bool Kann_Fragen(const Konsolenlage& lage) {
  return lage.prozesse == 1 && lage.eingabe_ist_konsole &&
         lage.ausgabe_ist_konsole && lage.fenster_sichtbar;
}

std::string Sprachfrage(std::string_view vorgabe) {
  return "Sprache der Vokabeln (z.\u00A0B. fr oder Französisch; "
         "Eingabetaste: " +
         std::string(vorgabe) + "): ";
}

std::string Sprachfrage_Fuer(std::string_view datei, std::string_view vorgabe) {
  return "„" + std::string(datei) +
         "“:\nSprache der Vokabeln (Eingabetaste: " + std::string(vorgabe) +
         "): ";
}

Sprachkuerzel Sprache_Erfragen(std::istream& ein, std::ostream& aus,
                               std::size_t breite, std::string_view frage,
                               const Sprachangebot& angebot) {
  const auto zeile = [&](const std::string& text) {
    aus << Eingepasst(text, breite) << '\n';
  };
  // Asked again after a reply: its last line only.
  std::string_view gestellt = frage;
  for (;; gestellt = frage.substr(frage.rfind('\n') + 1)) {
    aus << Eingepasst(gestellt, breite) << std::flush;
    std::string antwort;
    if (!std::getline(ein, antwort)) {
      // Ctrl-Z, or a window closed: nobody answers any more.
      aus << '\n' << std::flush;
      throw Fehler(
          "Abgebrochen, ohne eine Sprache zu wählen (die Eingabe wurde "
          "beendet). Es wurde nichts verändert.",
          Fehler::Art::kEndgueltig, Fehler::Ursache::kAbgebrochen);
    }
    const auto blank = [](char c) {
      return c == ' ' || c == '\t' || c == '\r';
    };
    while (!antwort.empty() && blank(antwort.back())) antwort.pop_back();
    antwort.erase(0, std::find_if_not(antwort.begin(), antwort.end(), blank) -
                         antwort.begin());
    if (antwort.empty()) return angebot.vorgabe;
    if (Unter(kJa, antwort)) {
      zeile("„" + antwort + "“: also " + Genannt(angebot.vorgabe) + ".");
      return angebot.vorgabe;
    }
    if (Unter(kNein, antwort)) {
      if (angebot.bisher) {
        zeile("„" + antwort + "“: also bleibt es bei " +
              Genannt(*angebot.bisher) + ".");
        return *angebot.bisher;
      }
      zeile("Welche Sprache dann? " + Moeglichkeiten(angebot));
      continue;
    }
    const Sprachkuerzel kuerzel(antwort);
    if (!kuerzel.Benannte_Sprache().empty()) {
      return Sprachkuerzel(kuerzel.Benannte_Sprache());
    }
    if (Unter(kUnklar, antwort)) {
      // "si" and "da" are yes in other languages, and codes as well.
      zeile("Ist „" + antwort + "“ ein Ja? " + Moeglichkeiten(angebot) +
            " Für " + kuerzel.Name() + " bitte „" + kuerzel.Name() +
            "“ eingeben.");
      continue;
    }
    // "FR" and "Fr" mean "fr".
    if (kuerzel.Bekannt()) return Sprachkuerzel(kuerzel.Mit_Region());
    // A pasted paragraph is quoted by its beginning only.
    zeile("„" + Textanfang(antwort, 20) + "“ kennt das Programm nicht. " +
          Moeglichkeiten(angebot));
  }
}

Sprachkuerzel Sprache_Bestaetigen(std::istream& ein, std::ostream& aus,
                                  std::size_t breite, std::string_view datei,
                                  const Sprachkuerzel& geraten,
                                  const Sprachkuerzel& gewaehlt) {
  const std::string frage =
      (datei.empty() ? std::string() : "„" + std::string(datei) + "“:\n") +
      "Die Wörter sehen nach " + geraten.Name() + " aus, gewählt ist " +
      gewaehlt.Name() +
      ".\nIn welcher Sprache vertonen? (Eingabetaste oder "
      "„ja“: " +
      geraten.Getippt() + ", „nein“: " + gewaehlt.Getippt() + "): ";
  return Sprache_Erfragen(ein, aus, breite, frage, {geraten, gewaehlt});
}

}  // namespace zv
