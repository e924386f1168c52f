/*
 * Builds benchmark input purely from counters and fixed word tables, with no randomness, so equal
 * arguments give equal results on every run. Vokabeldatei joins a whole XML vocabulary file in
 * memory and leaves writing it to the caller. Woerter hands out plain words for measuring speech
 * on its own. Both walk their tables by index modulo length, so any number of entries can be asked
 * for, including none.
 */
#include "bench/vokabeldatei.h"

#include <map>

namespace zv::bench {
namespace {

// 12 German texts against 14 English ones: the pairs match in meaning only for the first 12
// entries, then drift apart and repeat after 84.
const char* kDeutsch[] = {"der Hund",    "die Katze",     "der Käse",
                          "die Straße",  "grüßen",        "schön",
                          "das Mädchen", "über",          "die Brücke",
                          "fröhlich",    "das Frühstück", "heiß"};
const char* kEnglisch[] = {"dog",
                           "cat",
                           "cheese",
                           "street",
                           "to greet",
                           "beautiful",
                           "girl",
                           "about",
                           "bridge",
                           "cheerful",
                           "breakfast",
                           "hot",
                           "I would like a coffee, please.",
                           "Where is the station?"};

}  // namespace

std::string Vokabeldatei(std::size_t eintraege, bool verlinkt) {
  std::string s =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<vokabeldatei version=\"2.0\">\n"
      "  <kopf><titel>Englisch</titel><spracheeins>Deutsch</spracheeins>"
      "<sprachezwei>Englisch</sprachezwei></kopf>\n";
  // Room for about 320 bytes per entry, so the string needn't be copied again and again while it
  // grows. It is no limit.
  s.reserve(eintraege * 320 + 200);
  for (std::size_t i = 0; i < eintraege; ++i) {
    const std::string nr = std::to_string(i + 1);
    // Lessons hold 50 entries: i = 49 is still in lesson 1, i = 50 opens lesson 2.
    s += "  <vokabelsatz nummer=\"" + nr + "\" lektion=\"" +
         std::to_string(i / 50 + 1) + "\">\n";
    s += "    <spreins>";
    s += kDeutsch[i % std::size(kDeutsch)];
    s += "</spreins>\n    <sprzwei>";
    s += kEnglisch[i % std::size(kEnglisch)];
    // The number keeps the texts distinct: "dog" returns at i = 14, but as "dog 15" instead of
    // "dog 1".
    s += " " + nr + "</sprzwei>\n    <bemerkung>";
    if (i % 3 == 0) s += "Lieblingswort, schwierig: Aussprache üben";
    // Where a remark is present, "###" divides it from the link: entry 1 ends in
    // "üben###T-mp3/1.mp3", while entry 2 holds just "T-mp3/2.mp3".
    if (verlinkt)
      s += (i % 3 == 0 ? "###" : "") + std::string("T-mp3/") + nr + ".mp3";
    s += "</bemerkung>\n";
    // The remainders vary the results from entry to entry. The day runs from 10 to 29, so it has
    // two digits and exists in the month.
    s += "    <lernstand fach=\"" + std::to_string(i % 6) + "\" richtig=\"" +
         std::to_string(i % 17) + "\" falsch=\"" + std::to_string(i % 5) +
         "\" zuletzt=\"2026-11-" + std::to_string(10 + i % 20) + "\"/>\n";
    s += "  </vokabelsatz>\n";
  }
  s += "</vokabeldatei>\n";
  return s;
}

std::vector<std::string> Woerter(const std::string& sprache,
                                 std::size_t anzahl) {
  static const std::map<std::string, std::vector<std::string>> kWoerter = {
      {"en",
       {"dog", "cat", "cheese", "street", "beautiful", "breakfast", "bridge",
        "to greet", "cheerful", "Where is the station?", "thank you", "window",
        "library", "umbrella", "yesterday"}},
      {"de",
       {"Hund", "Katze", "Käse", "Straße", "schön", "Frühstück", "Brücke",
        "grüßen", "fröhlich", "Wo ist der Bahnhof?", "danke", "Fenster",
        "Bibliothek", "Regenschirm", "gestern"}},
      {"fr",
       {"chien", "chat", "fromage", "rue", "beau", "petit-déjeuner", "pont",
        "saluer", "joyeux", "Où est la gare ?", "merci", "fenêtre",
        "bibliothèque", "parapluie", "hier"}},
      {"es",
       {"perro", "gato", "queso", "calle", "hermoso", "desayuno", "puente",
        "saludar", "alegre", "¿Dónde está la estación?", "gracias", "ventana",
        "biblioteca", "paraguas", "ayer"}},
      {"it",
       {"cane", "gatto", "formaggio", "strada", "bello", "colazione", "ponte",
        "salutare", "allegro", "Dov'è la stazione?", "grazie", "finestra",
        "biblioteca", "ombrello", "ieri"}},
      {"la",
       {"canis", "feles", "caseus", "via", "pulcher", "ientaculum", "pons",
        "salutare", "laetus", "Ubi est statio?", "gratias", "fenestra",
        "bibliotheca", "umbraculum", "heri"}},
  };
  // An unknown language code throws std::out_of_range here.
  const auto& liste = kWoerter.at(sprache);
  std::vector<std::string> woerter;
  // Each language has 15 texts, so 300 words speak each of them 20 times.
  for (std::size_t i = 0; i < anzahl; ++i)
    woerter.push_back(liste[i % liste.size()]);
  return woerter;
}

}  // namespace zv::bench
