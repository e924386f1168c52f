#include "voicing/spracherkennung.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zv {
namespace {

// A file's texts from one line of words.
std::vector<std::string> Woerter(const std::string& zeile) {
  std::istringstream ein(zeile);
  std::vector<std::string> woerter;
  for (std::string w; ein >> w;) woerter.push_back(w);
  return woerter;
}

Sprachvermutung Vermuten(const std::vector<std::string>& woerter) {
  return Sprache_Vermuten({woerter.begin(), woerter.end()}, "en");
}

TEST(Spracherkennung, ErkenntDieSpracheEinerGanzenDatei) {
  const std::pair<const char*, std::string> faelle[] = {
      {"en",
       "house garden window kitchen table chair brother sister morning "
       "evening yesterday tomorrow always never because between without "
       "remember forget believe understand travel listen answer borrow "
       "follow carry build choose explain arrive decide weather river"},
      {"fr",
       "maison jardin fenêtre cuisine chaise frère sœur matin soir hier "
       "demain toujours jamais parce entre sans souvenir oublier croire "
       "comprendre voyager écouter réponse emprunter suivre porter "
       "construire choisir expliquer arriver décider temps rivière"},
      {"de",
       "Haus Garten Fenster Küche Tisch Stuhl Bruder Schwester Morgen Abend "
       "gestern morgen immer niemals weil zwischen ohne erinnern vergessen "
       "glauben verstehen reisen zuhören Antwort leihen folgen tragen bauen "
       "wählen erklären ankommen entscheiden Wetter Fluss"},
      {"es",
       "casa jardín ventana cocina mesa silla hermano hermana mañana tarde "
       "ayer siempre nunca porque entre recordar olvidar creer entender "
       "viajar escuchar respuesta prestar seguir llevar construir elegir "
       "explicar llegar decidir tiempo río"},
      {"it",
       "casa giardino finestra cucina tavolo sedia fratello sorella mattina "
       "sera ieri domani sempre mai perché senza ricordare dimenticare "
       "credere capire viaggiare ascoltare risposta prestare seguire "
       "portare costruire scegliere spiegare arrivare decidere tempo fiume"},
  };
  for (const auto& [code, zeile] : faelle) {
    const Sprachvermutung v = Vermuten(Woerter(zeile));
    EXPECT_EQ(v.code, code) << zeile;
    EXPECT_TRUE(v.sicher) << code;
  }
}

// No note where nothing can be told for sure: too few words, names and
// numbers, a file of two languages.
TEST(Spracherkennung, KeineGewissheitOhneGenugEindeutigenText) {
  const std::string faelle[] = {
      "dog cat",
      "Anna Berlin Paris Tom 12 345 Müller Smith 2026 Rom",
      "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20",
      "house garden window kitchen table chair brother sister morning "
      "evening maison jardin fenêtre cuisine chaise frère sœur matin soir "
      "hier Haus Garten Fenster Küche Tisch Stuhl Bruder Schwester Abend",
      "",
  };
  for (const std::string& zeile : faelle) {
    EXPECT_FALSE(Vermuten(Woerter(zeile)).sicher) << zeile;
  }
}

TEST(Spracherkennung, GrundspracheUndName) {
  EXPECT_EQ(Grundsprache("en-GB"), "en");
  EXPECT_EQ(Grundsprache("EN_us"), "en");
  EXPECT_EQ(Grundsprache("fr"), "fr");
  EXPECT_EQ(Sprachname("fr"), "Französisch");
  EXPECT_EQ(Sprachname("en-GB"), "Englisch");
  EXPECT_EQ(Sprachname("xx"), "xx");
}

}  // namespace
}  // namespace zv
