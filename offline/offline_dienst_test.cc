#include "offline/offline_dienst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "offline/akzente.h"
#include "offline/sprechstuecke.h"
#include "speech/mp3.h"
#include "system/fehler.h"
#include "tests/mp3_dekodieren.h"

namespace zv {
namespace {

using test::Dekodieren;
using test::Dekodiert;
using test::Effektivwert;

// English, German, French, Spanish and Italian come from the natural
// voices at their own 16 kHz, every region form too; the other languages
// (Latin among them) from espeak-ng at 22050 Hz.
TEST(Offline_Stimme, SprichtDieSprachenDerHilfeAlsGueltigesMp3) {
  Offline_Sprachdienst dienst;
  const struct {
    const char* sprache;
    const char* text;
    int rate;
  } faelle[] = {
      {"en", "Good morning", kAbtastrateEnglisch},
      {"en-GB", "colour", kAbtastrateEnglisch},
      {"EN_us", "Good morning", kAbtastrateEnglisch},
      {"de", "Guten Morgen", kAbtastratePico},
      {"fr", "Bonjour", kAbtastratePico},
      {"es", "Buenos días", kAbtastratePico},
      {"it", "Buongiorno", kAbtastratePico},
      {"de-AT", "Grüß Gott", kAbtastratePico},
      {"FR_ca", "Bonjour", kAbtastratePico},
      {"la", "Salve, amice", kAbtastrate},
  };
  for (const auto& [sprache, text, rate] : faelle) {
    const std::string mp3 = dienst.Sprachdatei_Erzeugen(text, sprache).mp3;
    EXPECT_TRUE(Mp3_Untersuchen(mp3).gueltig) << sprache;
    const Dekodiert d = Dekodieren(mp3);
    EXPECT_EQ(d.rate, rate) << sprache;
    EXPECT_EQ(d.kanaele, 1) << sprache;
    const double sekunden = static_cast<double>(d.pcm.size()) / rate;
    EXPECT_GT(sekunden, 0.3) << sprache;
    EXPECT_LT(sekunden, 3.0) << sprache;
    EXPECT_GT(Effektivwert(d.pcm), 300.0) << sprache;
    EXPECT_NE(mp3.substr(0, 200).find("Info"), std::string::npos) << sprache;
  }
}

TEST(Offline_Stimme, InfoRahmenGibtDieGenaueLaenge) {
  // Gapless decoding removes the encoder delay and padding that the info
  // frame states: exactly the encoded samples come back.
  for (const char* sprache : {"en", "de", "la"}) {
    const Sprachklang klang = Offline_Sprechen("Good morning", sprache);
    EXPECT_EQ(Dekodieren(Mp3_Kodieren(klang)).pcm.size(), klang.pcm.size());
  }
}

// The natural voices' own pauses at either end are cut to a short one,
// on both sides of the first and last sound above the noise.
TEST(Offline_Stimme, OhneLangeStilleAnDenEnden) {
  for (const auto& [text, sprache] : {std::pair{"dog", "en"},
                                      {"fish", "en"},
                                      {"Good morning", "en"},
                                      {"Haus", "de"},
                                      {"le chat", "fr"}}) {
    const Sprachklang klang = Offline_Sprechen(text, sprache);
    const auto laut = [](std::int16_t s) { return s > 500 || s < -500; };
    const auto anfang = std::find_if(klang.pcm.begin(), klang.pcm.end(), laut) -
                        klang.pcm.begin();
    const auto ende = std::find_if(klang.pcm.rbegin(), klang.pcm.rend(), laut) -
                      klang.pcm.rbegin();
    EXPECT_LE(anfang, klang.abtastrate / 10) << text;
    EXPECT_LE(ende, klang.abtastrate / 5) << text;
  }
}

// The voice for German, French, Spanish and Italian reads its languages'
// own letters (no plain letters in their place: "Käse" is not "Kase"),
// and a stretch of another script through espeak-ng, as English does.
TEST(Offline_Stimme, PicoLiestAkzenteUndFremdeSchriften) {
  const auto laenge = [](const char* text, const char* sprache) {
    return static_cast<double>(Offline_Sprechen(text, sprache).pcm.size());
  };
  const Sprachklang fremd = Offline_Sprechen("Москва", "de");
  EXPECT_EQ(fremd.abtastrate, kAbtastratePico);
  EXPECT_GT(Effektivwert(Dekodieren(Mp3_Kodieren(fremd)).pcm), 300.0);
  EXPECT_GT(laenge("das Wort Москва heißt Moskau", "de"),
            laenge("das Wort heißt Moskau", "de") + kAbtastratePico / 4);
  // An accent typed after its letter (a combining mark, as some systems
  // store "ñ") belongs to that letter: never a stretch of its own that no
  // voice can say.
  for (const char* sprache : {"es", "en"}) {
    for (const char* text : {"Nin\u0303o", "x\u0327\u030c"}) {
      EXPECT_GT(laenge(text, sprache), kAbtastratePico / 4) << sprache;
    }
  }
  // Letter and accent are put together where they make one letter, so
  // the voice says "Niño", not "Nino".
  const std::pair<const char*, const char*> faelle[] = {
      {"e\u0301te\u0301", "été"},
      {"Z\u030C", "Ž"},
      {"x\u0301", "x\u0301"},
      {"\u0301a", "\u0301a"},
      {"n\u0303\u0303", "ñ\u0303"},
      {"ñ", "ñ"},
      {"a", "a"},
      {"", ""},
  };
  for (const auto& [eingabe, erwartet] : faelle) {
    EXPECT_EQ(Akzente_Zusammensetzen(eingabe), erwartet) << eingabe;
  }
  // Switching languages in one run loads the other language's data.
  for (const char* sprache : {"de", "fr", "de", "it", "es"}) {
    EXPECT_GT(laenge("uno due tre", sprache), kAbtastratePico / 2) << sprache;
  }
}

// Letters that the English voice passes over in silence (another script)
// are still spoken, by espeak-ng in the script's language, rather than
// failing as if the voice were damaged; digits of other scripts are read
// as numbers, Latin letters with accents as their plain letters.
TEST(Offline_Stimme, EnglischMitFremdenSchriftzeichenIstHoerbar) {
  for (const char* text : {"日本", "１２３", "١٢٣", "αβγ", "ÆØÅ", "Ñandú"}) {
    const Sprachklang klang = Offline_Sprechen(text, "en");
    EXPECT_EQ(klang.abtastrate, kAbtastrateEnglisch) << text;
    const Dekodiert d = Dekodieren(Mp3_Kodieren(klang));
    EXPECT_GT(Effektivwert(d.pcm), 300.0) << text;
  }
  // A word of another script inside an English text is spoken where it
  // stands, in the same recording: the text is longer by about that word,
  // and its middle is not silent.
  const Sprachklang ohne = Offline_Sprechen("the word means Moscow", "en");
  const Sprachklang mit =
      Offline_Sprechen("the word Москва means Moscow", "en");
  EXPECT_EQ(mit.abtastrate, kAbtastrateEnglisch);
  EXPECT_GT(mit.pcm.size(), ohne.pcm.size() + kAbtastrateEnglisch / 4)
      << ohne.pcm.size() << " " << mit.pcm.size();
  EXPECT_NEAR(static_cast<double>(Offline_Sprechen("café", "en").pcm.size()),
              static_cast<double>(Offline_Sprechen("cafe", "en").pcm.size()),
              kAbtastrateEnglisch / 20.0);
  // Fullwidth digits are read as the number: as long as "123".
  EXPECT_NEAR(static_cast<double>(Offline_Sprechen("１２３", "en").pcm.size()),
              static_cast<double>(Offline_Sprechen("123", "en").pcm.size()),
              kAbtastrateEnglisch / 20.0);
}

// Regions, scripts, variants, private use and a locale's name: each is
// spoken by its base language's voice (the natural voices at their own
// rate, espeak-ng at its own).
TEST(Offline_Stimme, NimmtRegionalformenAn) {
  for (const auto& [code, abtastrate] : {std::pair{"de-DE", kAbtastratePico},
                                         {"en-GB", kAbtastrateEnglisch},
                                         {"en_US", kAbtastrateEnglisch},
                                         {"en-us", kAbtastrateEnglisch},
                                         {"es-419", kAbtastratePico},
                                         {"pt-BR", kAbtastrate},
                                         {"en-gb-x-rp", kAbtastrateEnglisch},
                                         {"de-DE-1996", kAbtastratePico},
                                         {"de_DE.UTF-8", kAbtastratePico},
                                         {"sr-Latn-RS", kAbtastrate},
                                         {"zh-Hant-TW", kAbtastrate}}) {
    const Sprachklang klang = Offline_Sprechen("eins", code);
    EXPECT_FALSE(klang.pcm.empty()) << code;
    EXPECT_EQ(klang.abtastrate, abtastrate) << code;
  }
}

// Slow speech: every language's voice about 1.4 times as long as its
// normal speech, for single words and for a phrase, whole (each word and
// the phrase's end still there) and at the voice's own rate.
TEST(Offline_Stimme, LangsamIstEtwaEinViertelBisEinHalbLaenger) {
  struct Fall {
    const char* sprache;
    const char* wort;
    const char* satz;
  };
  for (const Fall& f : {
           Fall{"en", "window", "Where is the railway station, please?"},
           Fall{"de", "Fenster", "Wo ist bitte der Bahnhof?"},
           Fall{"fr", "fenêtre", "Où est la gare, s'il vous plaît ?"},
           Fall{"es", "ventana", "¿Dónde está la estación, por favor?"},
           Fall{"it", "finestra", "Dov'è la stazione, per favore?"},
           Fall{"la", "fenestra", "Ubi est statio, quaeso?"},
       }) {
    for (const char* text : {f.wort, f.satz}) {
      const Sprachklang normal = Offline_Sprechen(text, f.sprache);
      const Sprachklang langsam =
          Offline_Sprechen(text, f.sprache, Tempo::kLangsam);
      const double verhaeltnis = static_cast<double>(langsam.pcm.size()) /
                                 static_cast<double>(normal.pcm.size());
      EXPECT_EQ(langsam.abtastrate, normal.abtastrate) << f.sprache;
      EXPECT_GE(verhaeltnis, 1.25) << f.sprache << ": " << text;
      EXPECT_LE(verhaeltnis, 1.6) << f.sprache << ": " << text;
      EXPECT_GT(Effektivwert(langsam.pcm), 300.0) << f.sprache << ": " << text;
    }
  }
}

TEST(Offline_Stimme, UnbekannteSpracheScheitertStattStillZuWechseln) {
  Offline_Sprechen("eins", "de");
  for (const char* code : {"xx", "-h", "", "zz-DE"}) {
    try {
      Offline_Sprechen("eins", code);
      ADD_FAILURE() << "kein Fehler für " << code;
    } catch (const Fehler& f) {
      EXPECT_NE(
          std::string(f.what()).find("Für die Sprache „" + std::string(code) +
                                     "“ gibt es keine Offline-Stimme"),
          std::string::npos)
          << f.what();
    }
  }
}

TEST(Offline_Stimme, NichtsZuSprechenGibtEineKurzeStille) {
  Offline_Sprachdienst dienst;
  for (const char* sprache : {"en", "de", "la"}) {
    for (const char* text : {"...", " ", "", "?!"}) {
      const std::string mp3 = dienst.Sprachdatei_Erzeugen(text, sprache).mp3;
      EXPECT_TRUE(Mp3_Untersuchen(mp3).gueltig) << sprache << text;
      const Dekodiert d = Dekodieren(mp3);
      EXPECT_EQ(d.pcm.size(), static_cast<std::size_t>(d.rate / 4))
          << sprache << text;
      EXPECT_EQ(Effektivwert(d.pcm), 0.0) << sprache << text;
    }
  }
}

TEST(Offline_Stimme, TextIstKeinMarkup) {
  // As markup, "<b>" and "<i>" would vanish; as text they are spoken.
  const auto klar = Offline_Sprechen("b i", "en");
  const auto zeichen = Offline_Sprechen("<b> & <i>", "en");
  EXPECT_GT(zeichen.pcm.size(), klar.pcm.size() * 3 / 2);
  // The German voice's engine has markup of its own: as markup, the words
  // would be said five times faster; as text, the tags are spoken too.
  const auto worte = Offline_Sprechen("ja nein ja nein", "de");
  const auto schnell =
      Offline_Sprechen("<speed level=\"500\">ja nein ja nein</speed>", "de");
  EXPECT_GT(schnell.pcm.size(), worte.pcm.size());
}

TEST(Offline_Stimme, LaesstDasLocaleDesProzessesUnveraendert) {
  const std::string vorher = std::setlocale(LC_ALL, nullptr);
  Offline_Sprachdienst dienst;
  Offline_Sprechen("eins", "en");
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), vorher);
}

// A language's name where its code belongs is refused the same way in
// either language and letter case, naming the code, never spoken by
// another voice than asked for.
TEST(Offline_Stimme, SprachnamenStattCodesWerdenAbgewiesen) {
  const std::pair<const char*, const char*> faelle[] = {
      {"german", "de"}, {"German", "de"},      {"Deutsch", "de"},
      {"french", "fr"}, {"Französisch", "fr"}, {"ENGLISH", "en"},
  };
  for (const auto& [name, code] : faelle) {
    std::string meldung;
    try {
      Offline_Sprechen("Haus", name);
    } catch (const Fehler& f) {
      meldung = f.what();
    }
    EXPECT_EQ(meldung, "„" + std::string(name) +
                           "“ ist der Name einer Sprache; die Offline-Stimme "
                           "braucht ihr Kürzel, hier „" +
                           code + "“.\nBitte mit „-l " + code +
                           "“ neu starten.");
  }
}

// Latin letters beyond Latin-1 and Latin Extended-A (Romanian ș,
// capital ẞ, Vietnamese, Māori), a modifier letter (Hawaiian ʻ) and
// combining marks are Latin by Unicode's script property: each natural
// voice speaks them as words, about as long as their plain spellings,
// never spelling them letter by letter in another voice.
TEST(Offline_Stimme, LateinischeBuchstabenJederArtSindWoerter) {
  const std::pair<const char*, const char*> woerter[] = {
      {"București", "Bucuresti"},   {"STRAẞE", "STRASSE"},
      {"Tiếng Việt", "Tieng Viet"}, {"Hawaiʻi", "Hawaii"},
      {"Māori", "Maori"},           {"Zürich", "Zu\u0308rich"},
  };
  for (const char* sprache : {"de", "fr", "es", "it", "en"}) {
    for (const auto& [wort, schlicht] : woerter) {
      SCOPED_TRACE(std::string(sprache) + " " + wort);
      const double laenge =
          static_cast<double>(Offline_Sprechen(wort, sprache).pcm.size());
      const double vergleich =
          static_cast<double>(Offline_Sprechen(schlicht, sprache).pcm.size());
      EXPECT_GT(laenge, 0.6 * vergleich);
      EXPECT_LT(laenge, 1.6 * vergleich);
    }
  }
}

// Texts pasted without their blanks, or of nonsense letters: every voice
// speaks them whole (a longer text never gives a shorter recording than
// its beginning) and within its bound.
TEST(Offline_Stimme, FeindlicheTexteWerdenGanzGesprochen) {
  const std::string satz =
      "LepetitprinceestunromanecritparAntoinedeSaintExuperyquiracontelhisto"
      "iredunenfantvenuduneautreplaneteetquirencontreunaviateurperdudansle"
      "desertduSaharaapresunepannedesonavionetilsdeviennentamispendantquelq"
      "uesjoursavantquelepetitprincenerepartverssaplanete";
  std::string zufall;
  unsigned zustand = 12345;
  for (int i = 0; i < 600; ++i) {
    zustand = zustand * 1103515245u + 12345u;
    zufall += static_cast<char>('a' + (zustand >> 16) % 26);
  }
  for (const char* sprache : {"de", "fr", "en", "la"}) {
    for (const std::string& text : {satz, zufall}) {
      SCOPED_TRACE(std::string(sprache) + " " + text.substr(0, 20));
      const auto ganz = Offline_Sprechen(text, sprache).pcm.size();
      const auto anfang =
          Offline_Sprechen(text.substr(0, 200), sprache).pcm.size();
      EXPECT_GT(ganz, anfang);
    }
  }
}

// A text is cut into pieces at blanks, and a word too long for the
// engines into pieces of letters, accents kept with their letters;
// nothing is lost or added but blanks.
TEST(Sprechstuecke, TeilenVerliertKeinenBuchstaben) {
  const auto ohne_leerraum = [](std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
  };
  struct Fall {
    std::string text;
    std::vector<std::string> stuecke;
  };
  const Fall faelle[] = {
      {"dog", {"dog"}},
      {"  ", {"  "}},
      {"a  b\tc", {"a b c"}},
      {"abcdefgh", {"abcd", "efgh"}},
      {"abcde\u0301fgh", {"abcd", "e\u0301fg", "h"}},
      {"ab cd ef", {"ab cd", "ef"}},
  };
  for (const Fall& fall : faelle) {
    EXPECT_EQ(In_Sprechstuecke(fall.text, 5, 4), fall.stuecke) << fall.text;
  }
  const std::string lang(5000, 'a');
  std::string zusammen;
  for (const std::string& s : In_Sprechstuecke(lang)) {
    EXPECT_LE(s.size(), 200u);
    zusammen += s;
  }
  EXPECT_EQ(ohne_leerraum(zusammen), lang);
}

// At the bound, the recording fails with a short German message instead
// of going on; the next text is spoken as before.
TEST(Offline_Stimme, ZeitgrenzeBeendetDasSprechen) {
  for (const char* sprache : {"de", "en", "la"}) {
    SCOPED_TRACE(sprache);
    Sprechfrist::Grenzen_Setzen(std::chrono::milliseconds(0),
                                std::chrono::milliseconds(0));
    std::string meldung;
    try {
      Offline_Sprechen("ein ganz gewöhnlicher Satz", sprache);
    } catch (const Fehler& f) {
      meldung = f.what();
    }
    Sprechfrist::Grenzen_Setzen(std::chrono::milliseconds(5000),
                                std::chrono::milliseconds(20));
    EXPECT_NE(meldung.find("nicht fertig geworden und hat aufgehört"),
              std::string::npos)
        << meldung;
    EXPECT_GT(Offline_Sprechen("ein Satz", sprache).pcm.size(), 1000u);
  }
}

}  // namespace
}  // namespace zv
