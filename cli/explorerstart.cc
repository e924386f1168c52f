#include "cli/explorerstart.h"

#include <algorithm>
#include <array>
#include <utility>

#include "cli/befehlszeile.h"
#include "speech/sprachkuerzel.h"
#include "system/fehler.h"
#include "system/utf8.h"

namespace zv {
namespace {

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

std::string Sprachfrage(std::string_view vorgabe) {
  return "Sprache der Vokabeln (z. B. fr oder Französisch; Eingabetaste: " +
         std::string(vorgabe) + "): ";
}

std::string Sprachfrage_Fuer(std::string_view datei, std::string_view vorgabe) {
  return "Sprache der Vokabeln in „" + std::string(datei) +
         "“ (Eingabetaste: " + std::string(vorgabe) + "): ";
}

Sprachkuerzel Sprache_Erfragen(std::istream& ein, std::ostream& aus,
                               std::string_view vorgabe,
                               std::string_view frage) {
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
    if (antwort.empty()) return Sprachkuerzel(std::string(vorgabe));
    const Sprachkuerzel kuerzel(antwort);
    if (!kuerzel.Benannte_Sprache().empty()) {
      return Sprachkuerzel(kuerzel.Benannte_Sprache());
    }
    const std::string& getippt = antwort;
    if (Ist_Zustimmung_Oder_Ablehnung(getippt)) {
      // "ja" is Japanese and "no" Norwegian by their codes, but a learner
      // who types them answers yes or no.
      aus << "„" << getippt << "“ ist hier keine Sprache";
      if (kuerzel.Bekannt() && kuerzel.Name() != getippt) {
        aus << "; für " << kuerzel.Name() << " bitte „" << kuerzel.Name()
            << "“ eingeben";
      }
      aus << ".\n";
      continue;
    }
    // "FR" and "Fr" mean "fr".
    if (kuerzel.Bekannt()) return Sprachkuerzel(kuerzel.Mit_Region());
    // One line that fits an 80-column window.
    // A pasted paragraph is quoted by its beginning only.
    aus << "„" << Textanfang(getippt, 30)
        << "“ ist unbekannt; bitte z. B. fr oder Französisch eingeben.\n";
  }
}

Sprachkuerzel Sprache_Bestaetigen(std::istream& ein, std::ostream& aus,
                                  std::string_view datei,
                                  const Sprachkuerzel& geraten,
                                  const Sprachkuerzel& gewaehlt) {
  aus << (datei.empty() ? std::string("Die Wörter")
                        : "Die Wörter in „" + std::string(datei) + "“")
      << " sehen nach " << geraten.Name() << " aus, gewählt ist "
      << gewaehlt.Name() << ".\n";
  const std::string frage =
      "In welcher Sprache vertonen? (Eingabetaste: " + geraten.Getippt() +
      ", sonst z. B. " + gewaehlt.Getippt() + "): ";
  Sprachkuerzel sprache = Sprache_Erfragen(ein, aus, geraten.Getippt(), frage);
  Sprache_Ansagen(aus, sprache);
  return sprache;
}

}  // namespace zv
