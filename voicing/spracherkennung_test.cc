/*
 * Runs word lists through the real language guesser and checks which language it finds, whether it
 * is sure, and whether that is worth a note. Each list is written as one line, split at white
 * space into texts and handed over as views, so the strings have to outlive the call. The first
 * two tests keep English as the chosen language; the third varies it, since the note depends on
 * both. The expectations rest on the library's language data and on the thresholds beside the
 * guess.
 */
#include "voicing/spracherkennung.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zv {
namespace {

// A file's texts from one line of words.
std::vector<std::string> Woerter(const std::string& zeile) {
  std::istringstream ein(zeile);
  std::vector<std::string> woerter;
  // Extraction skips runs of white space, so an empty line gives no words and the guess is made on
  // an empty text.
  for (std::string w; ein >> w;) woerter.push_back(w);
  return woerter;
}

Sprachvermutung Vermuten(const std::vector<std::string>& woerter) {
  // English is the hint for each list passed here, so the French, German, Spanish and Italian ones
  // have to win against it. The braces build a vector of views into `woerter`, not copies of the
  // words.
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
    EXPECT_EQ(v.sprache.Getippt(), code) << zeile;
    EXPECT_TRUE(v.sicher) << code;
  }
}

// No note where nothing can be told for sure: too few words, names and
// numbers, a file of two languages.
TEST(Spracherkennung, KeineGewissheitOhneGenugEindeutigenText) {
  // Four of these are shorter than the 80 bytes of kMindestText and fail on length. The list of
  // English, French and German words is long enough, so there the leading share has to stay under
  // 60 percent.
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

// Whether a guess is worth a note: a file plainly in another language,
// yes; a chosen language the guesser can't tell from its guess (Ancient
// Greek, Norwegian's forms, Chinese codes, codes it doesn't know), or one
// that still holds a fair share of the text (glosses), no.
TEST(Spracherkennung, HinweisNurWoDieSpracheSicherEineAndereIst) {
  const std::string franzoesisch =
      "maison jardin fenêtre cuisine chaise frère sœur matin soir hier "
      "demain toujours jamais parce entre sans souvenir oublier croire "
      "comprendre voyager écouter réponse emprunter suivre porter";
  std::string mit_glossen;
  for (const auto& [fr, en] : std::vector<std::pair<const char*, const char*>>{
           {"le chien", "the dog"},
           {"la maison", "the house"},
           {"le jardin", "the garden"},
           {"la fenêtre", "the window"},
           {"la cuisine", "the kitchen"},
           {"le frère", "the brother"},
           {"la sœur", "the sister"},
           {"le matin", "the morning"},
           {"demain", "tomorrow"},
           {"toujours", "always"},
           {"comprendre", "to understand"},
           {"voyager", "to travel"}}) {
    // Woerter later splits inside the brackets, and Sprache_Vermuten counts bracket depth from
    // zero for each text: of "(the dog)", "(the" is dropped but "dog)" leaves its word behind. The
    // guess thus sees French with some English in it.
    mit_glossen += std::string(fr) + " (" + en + ") ";
  }
  const std::string griechisch =
      "ἄνθρωπος λόγος θάλασσα πόλεμος ἀγαθός καλός ψυχή ἀρετή σοφία "
      "ἀλήθεια δίκη νόμος φύσις ἔργον χρόνος θεός οἶκος ἡμέρα νύξ πατήρ";
  const std::string norwegisch =
      "hus hage vindu kjøkken bord stol bror søster morgen kveld i går i "
      "morgen alltid aldri fordi mellom uten huske glemme tro forstå reise";
  const std::string chinesisch =
      "房子 花园 窗户 厨房 桌子 椅子 哥哥 姐姐 早上 晚上 昨天 明天 总是 从来 "
      "因为 之间 没有 记得 忘记 相信 理解 旅行 听 回答 借 跟随 带 建造 选择";
  const std::string lateinisch =
      "agricola aqua amicus bellum dominus femina filius gladius hortus "
      "insula magister nauta oppidum poeta puella regina servus silva "
      "templum terra verbum via vita laudare amare videre";
  struct Fall {
    const std::string& text;
    const char* gewaehlt;
    bool hinweis;
  };
  // Some texts come up under several codes, so that the choice alone explains the result: the
  // French words raise a note against "en" but none against "xx", the Greek ones raise one against
  // "en" but none against "grc".
  const Fall faelle[] = {
      {franzoesisch, "en", true},     {franzoesisch, "fr", false},
      {franzoesisch, "fr-CA", false}, {mit_glossen, "fr", false},
      {mit_glossen, "en", true},      {griechisch, "grc", false},
      {griechisch, "en", true},       {norwegisch, "nb", false},
      {norwegisch, "nn", false},      {chinesisch, "cmn", false},
      {chinesisch, "yue", false},     {chinesisch, "zh-TW", false},
      {lateinisch, "la", false},      {franzoesisch, "xx", false},
  };
  for (const Fall& f : faelle) {
    const std::vector<std::string> woerter = Woerter(f.text);
    // The guess and the check below need the same chosen language: the first measures that
    // language's share, the second holds it against the limit of 40 percent. `woerter` has a name
    // because both iterators must come from one vector.
    const Sprachvermutung v =
        Sprache_Vermuten({woerter.begin(), woerter.end()}, f.gewaehlt);
    EXPECT_EQ(Andere_Sprache_Erkannt(v, f.gewaehlt), f.hinweis)
        << f.gewaehlt << " " << v.sprache.Getippt() << " " << v.anteil_gewaehlt
        << ": " << f.text.substr(0, 30);
  }
}

}  // namespace
}  // namespace zv
