#include "online/online_dienst.h"

#include <gtest/gtest.h>

#include "system/fehler.h"
#include "tests/ersatzdienst.h"
#include "tests/testhilfen.h"

namespace zv {
namespace {

using test::Ersatzdienst;

TEST(Text_Aufteilen, TeiltAnSatzzeichenDannLeerzeichenDannHart) {
  struct Fall {
    std::string text;
    std::vector<std::string> teile;
  };
  const std::string a40(40, 'a'), b70(70, 'b'), c150(150, 'c');
  const Fall faelle[] = {
      {"  kurz  ", {"  kurz  "}},  // within the limit: unchanged
      {std::string(100, 'x'), {std::string(100, 'x')}},
      {a40 + ". " + b70 + ", " + a40, {a40 + ".", b70 + ",", a40}},
      {a40 + " " + b70, {a40, b70}},
      {c150, {std::string(100, 'c'), std::string(50, 'c')}},
      // Blanks only go to the service as they are, whatever their length.
      {std::string(150, ' '), {std::string(150, ' ')}},
      // Sentence punctuation beyond ASCII (an ideographic full stop).
      {a40 + "\xE3\x80\x82" + b70, {a40 + "\xE3\x80\x82", b70}},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(Text_Aufteilen(f.text), f.teile) << f.text;
  }
  // Hard splits count characters and never cut one apart.
  std::string umlaute;
  for (int i = 0; i < 150; ++i) umlaute += "ä";
  const auto teile = Text_Aufteilen(umlaute);
  ASSERT_EQ(teile.size(), 2u);
  EXPECT_EQ(teile[0].size(), 200u);
  EXPECT_EQ(teile[1].size(), 100u);
}

TEST(Text_Aufteilen, TrenntNieEinZeichenVonSeinenZeichen) {
  // At the hard limit (character 100) stands a character with what belongs
  // to it: the cut goes before the whole cluster.
  const std::string e_akut = "e\xCC\x81";  // e + U+0301
  const std::string familie =
      "\xF0\x9F\x91\xA8\xE2\x80\x8D"
      "\xF0\x9F\x91\xA9";                               // man ZWJ woman
  const std::string herz = "\xE2\x9D\xA4\xEF\xB8\x8F";  // heart + VS16
  for (const std::string& zeichen : {e_akut, familie, herz}) {
    const std::string text = std::string(99, 'x') + zeichen + "yyy";
    const auto teile = Text_Aufteilen(text);
    ASSERT_EQ(teile.size(), 2u) << zeichen;
    EXPECT_EQ(teile[0], std::string(99, 'x')) << zeichen;
    EXPECT_EQ(teile[1], zeichen + "yyy") << zeichen;
  }
}

TEST(Online_Sprachdienst, Url_Kodiert) {
  EXPECT_EQ(Url_Kodiert("a b&c=d/ä?"), "a%20b%26c%3Dd%2F%C3%A4%3F");
}

class Online : public testing::Test {
 protected:
  Zeitgrenzen Kurz() {
    Zeitgrenzen g;
    g.verbinden = std::chrono::milliseconds(2000);
    g.stillstand = std::chrono::milliseconds(1000);
    g.gesamt = std::chrono::milliseconds(3000);
    return g;
  }
  // Retries as in a run, with pauses a hundred times shorter.
  Wiederholung Schnell() {
    Wiederholung w;
    w.erste_pause = std::chrono::milliseconds(10);
    return w;
  }
  Hinweisgeber Mitschreiben() {
    return [this](std::string_view z) { hinweise_.emplace_back(z); };
  }
  std::vector<std::string> hinweise_;
  Ersatzdienst ersatz_;
};

TEST_F(Online, SpeichertDieAntwortUndSendetDieAnfrageDesDienstes) {
  Online_Sprachdienst dienst(ersatz_.Url(), Kurz());
  EXPECT_EQ(dienst.Sprachdatei_Erzeugen("Grüß dich & tschüs", "de").mp3,
            test::Test_Mp3());
  const auto anfragen = ersatz_.Anfragen();
  ASSERT_EQ(anfragen.size(), 1u);
  EXPECT_EQ(anfragen[0].text, "Grüß dich & tschüs");
  EXPECT_EQ(anfragen[0].sprache, "de");
  EXPECT_EQ(anfragen[0].total, "1");
  EXPECT_EQ(anfragen[0].idx, "0");
  EXPECT_EQ(anfragen[0].textlen, "18");
}

// Slow speech is the service's own: every request of a slow service asks
// for it, and none of a normal one.
TEST_F(Online, LangsamFragtNachDerLangsamenStimmeDesDienstes) {
  Online_Sprachdienst langsam(ersatz_.Url(), Kurz(), {}, nullptr,
                              Tempo::kLangsam);
  langsam.Sprachdatei_Erzeugen(
      std::string(80, 'a') + ". " + std::string(80, 'b'), "en");
  Online_Sprachdienst normal(ersatz_.Url(), Kurz());
  normal.Sprachdatei_Erzeugen("cc", "en");
  const auto anfragen = ersatz_.Anfragen();
  ASSERT_EQ(anfragen.size(), 3u);
  EXPECT_EQ(anfragen[0].tempo, "0.24");
  EXPECT_EQ(anfragen[1].tempo, "0.24");
  EXPECT_EQ(anfragen[2].tempo, "");
}

TEST_F(Online, LangerTextWirdInTeilenAngefragtUndZusammengefuegt) {
  Online_Sprachdienst dienst(ersatz_.Url(), Kurz());
  const std::string text = std::string(80, 'a') + ". " + std::string(80, 'b');
  EXPECT_EQ(dienst.Sprachdatei_Erzeugen(text, "en").mp3,
            test::Test_Mp3() + test::Test_Mp3());
  const auto anfragen = ersatz_.Anfragen();
  ASSERT_EQ(anfragen.size(), 2u);
  EXPECT_EQ(anfragen[0].text, std::string(80, 'a') + ".");
  EXPECT_EQ(anfragen[1].idx, "1");
  EXPECT_EQ(anfragen[1].total, "2");
}

TEST_F(Online, AlleAnfragenTeilenSichEineVerbindung) {
  Online_Sprachdienst dienst(ersatz_.Url(), Kurz());
  for (int i = 1; i <= 20; ++i) {
    dienst.Sprachdatei_Erzeugen("Wort", "en");
  }
  EXPECT_EQ(ersatz_.Anfragen().size(), 20u);
  EXPECT_EQ(ersatz_.Verbindungen(), 1u);
}

struct Dienstfehler {
  const char* name;
  Ersatzdienst::Verhalten verhalten;
  const char* meldungsteil;
  // The service can't be used from here for now (the offline voice helps).
  bool nicht_nutzbar;
  friend void PrintTo(const Dienstfehler& f, std::ostream* o) { *o << f.name; }
};

class Online_Scheitert : public Online,
                         public testing::WithParamInterface<Dienstfehler> {};

TEST_P(Online_Scheitert, MitDeutscherMeldung) {
  ersatz_.Verhalten_Setzen(GetParam().verhalten);
  // The message of the last try, without the retries before it.
  Wiederholung einmal;
  einmal.versuche = 1;
  Online_Sprachdienst dienst(ersatz_.Url(), Kurz(), einmal);
  try {
    dienst.Sprachdatei_Erzeugen("Wort", "xx");
    FAIL() << "kein Fehler";
  } catch (const Fehler& f) {
    EXPECT_NE(std::string(f.what()).find(GetParam().meldungsteil),
              std::string::npos)
        << f.what();
    EXPECT_EQ(f.Dienst_Nicht_Nutzbar(), GetParam().nicht_nutzbar);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Online, Online_Scheitert,
    testing::Values(
        Dienstfehler{
            "status500", Ersatzdienst::Verhalten::kStatus500,
            "Störung.\nBitte später noch einmal versuchen. (HTTP\u00A0500)",
            true},
        Dienstfehler{"status429", Ersatzdienst::Verhalten::kStatus429,
                     "keine Anfragen mehr an.\nBitte in einer Stunde", true},
        Dienstfehler{"status400", Ersatzdienst::Verhalten::kStatus400,
                     "kennt die Sprache „xx“ nicht.\nBitte ein Kürzel", false},
        // The usual cause at school: the network's filter.
        Dienstfehler{"status403", Ersatzdienst::Verhalten::kStatus403,
                     "in Schulnetzen sperrt ihn oft ein Filter.\nIn der Schule "
                     "hilft die Lehrkraft weiter",
                     true},
        Dienstfehler{"webseite", Ersatzdienst::Verhalten::kWebseite,
                     "statt einer Aufnahme eine Webseite", true},
        Dienstfehler{"abgeschnitten", Ersatzdienst::Verhalten::kAbgeschnitten,
                     "mitten in einer Antwort getrennt", false},
        Dienstfehler{"stillstand", Ersatzdienst::Verhalten::kStillstand,
                     "antwortet nicht.", true},
        // Two bytes a second never stall, but the whole request is bounded.
        Dienstfehler{"troepfeln", Ersatzdienst::Verhalten::kTroepfeln,
                     "antwortet nicht.", true},
        Dienstfehler{"umleitung_auf_datei",
                     Ersatzdienst::Verhalten::kUmleitungDatei,
                     "weder http noch https", false}),
    [](const auto& info) { return info.param.name; });

TEST_F(Online, VoruebergehendeFehlerWerdenWiederholt) {
  struct Fall {
    const char* name;
    Ersatzdienst::Verhalten verhalten;
    int fehlschlaege;      // answered so before the MP3 comes
    std::size_t anfragen;  // requests made in all
    bool gelingt;
  };
  using V = Ersatzdienst::Verhalten;
  const Fall faelle[] = {
      {"503_zweimal", V::kStatus503, 2, 3, true},
      {"500_dreimal", V::kStatus500, 3, 4, true},
      {"429_viermal", V::kStatus429, 4, 4, false},  // after the last try
      {"abgebrochen", V::kAbgeschnitten, 1, 2, true},
      {"stillstand", V::kStillstand, 1, 2, true},
      // Final at once: a refusal, an answer that is no audio.
      {"400", V::kStatus400, 1, 1, false},
      {"webseite", V::kWebseite, 1, 1, false},
  };
  for (const Fall& f : faelle) {
    Ersatzdienst ersatz;
    ersatz.Verhalten_Setzen(f.verhalten, 1, f.fehlschlaege);
    hinweise_.clear();
    Online_Sprachdienst dienst(ersatz.Url(), Kurz(), Schnell(), Mitschreiben());
    bool gelungen = true;
    try {
      EXPECT_EQ(dienst.Sprachdatei_Erzeugen("Wort", "en").mp3, test::Test_Mp3())
          << f.name;
    } catch (const Fehler&) {
      gelungen = false;
    }
    EXPECT_EQ(gelungen, f.gelingt) << f.name;
    EXPECT_EQ(ersatz.Anfragen().size(), f.anfragen) << f.name;
    EXPECT_EQ(hinweise_.size(), f.anfragen - 1) << f.name;
  }
}

TEST_F(Online, JedeWiederholungIstEineZeile) {
  ersatz_.Verhalten_Setzen(Ersatzdienst::Verhalten::kStatus503, 1, 2);
  Online_Sprachdienst dienst(ersatz_.Url(), Kurz(), Wiederholung{},
                             Mitschreiben());
  const auto start = std::chrono::steady_clock::now();
  dienst.Sprachdatei_Erzeugen("Wort", "en");
  const auto dauer = std::chrono::steady_clock::now() - start;
  // 1 s and 2 s, give or take a fifth.
  EXPECT_GE(dauer, std::chrono::milliseconds(2400));
  EXPECT_LT(dauer, std::chrono::milliseconds(5000));
  ASSERT_EQ(hinweise_.size(), 2u);
  EXPECT_EQ(
      hinweise_[0],
      "Hinweis: Der Sprachdienst hat gerade eine Störung. (HTTP\u00A0503) "
      "Versuch 2 von 4 "
      "in 1 Sekunde.");
  EXPECT_EQ(
      hinweise_[1],
      "Hinweis: Der Sprachdienst hat gerade eine Störung. (HTTP\u00A0503) "
      "Versuch 3 von 4 "
      "in 2 Sekunden.");
}

TEST_F(Online, RetryAfterWirdAbgewartet) {
  ersatz_.Verhalten_Setzen(Ersatzdienst::Verhalten::kStatus429, 1, 1);
  ersatz_.Retry_After_Setzen(2);
  Online_Sprachdienst dienst(ersatz_.Url(), Kurz(), Schnell(), Mitschreiben());
  const auto start = std::chrono::steady_clock::now();
  dienst.Sprachdatei_Erzeugen("Wort", "en");
  EXPECT_GE(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(1900));
  ASSERT_EQ(hinweise_.size(), 1u);
  EXPECT_EQ(hinweise_[0],
            "Hinweis: Der Sprachdienst nimmt von diesem Computer gerade keine "
            "Anfragen mehr an. (HTTP\u00A0429) "
            "Versuch 2 von 4 "
            "in 2 Sekunden.");
}

// A Retry-After too long to count waits the longest pause allowed, not
// the short one of an unreadable value.
TEST_F(Online, RiesigesRetryAfterWartetDieHoechstePause) {
  ersatz_.Verhalten_Setzen(Ersatzdienst::Verhalten::kStatus429, 1, 1);
  ersatz_.Retry_After_Setzen(std::string("1000000000000"));
  Wiederholung w = Schnell();
  w.hoechste_pause = std::chrono::milliseconds(1500);
  Online_Sprachdienst dienst(ersatz_.Url(), Kurz(), w, Mitschreiben());
  const auto start = std::chrono::steady_clock::now();
  dienst.Sprachdatei_Erzeugen("Wort", "en");
  EXPECT_GE(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(1400));
  ASSERT_EQ(hinweise_.size(), 1u);
  EXPECT_EQ(hinweise_[0],
            "Hinweis: Der Sprachdienst nimmt von diesem Computer gerade keine "
            "Anfragen mehr an. (HTTP\u00A0429) "
            "Versuch 2 von 4 "
            "in 2 Sekunden.");
}

TEST_F(Online, OhneVerbindungScheitertEsNachDenWiederholungen) {
  // A port that was just free: nothing listens there.
  std::string url;
  {
    Ersatzdienst weg;
    url = weg.Url();
  }
  Online_Sprachdienst dienst(url, Kurz(), Schnell(), Mitschreiben());
  try {
    dienst.Sprachdatei_Erzeugen("Wort", "en");
    FAIL();
  } catch (const Fehler& f) {
    EXPECT_NE(std::string(f.what()).find("Keine Verbindung zum Sprachdienst."),
              std::string::npos)
        << f.what();
    EXPECT_TRUE(f.Dienst_Nicht_Nutzbar());
  }
  EXPECT_EQ(hinweise_.size(), 3u);
}

TEST_F(Online, NurHttpUndHttpsSindErlaubt) {
  Online_Sprachdienst dienst("file:///etc/hostname", Kurz());
  EXPECT_THROW(dienst.Sprachdatei_Erzeugen("Wort", "en"), Fehler);
}

// A password in a service's address is never written down: the cache's
// key holds the address without the user part, a message shows "***".
TEST(Adresse, ZugangsdatenWerdenNichtAufgeschrieben) {
  struct Fall {
    const char* adresse;
    const char* ohne;
    const char* verdeckt;
  };
  const Fall faelle[] = {
      {"https://lern:Geheim@host/tts", "https://host/tts",
       "https://lern:***@host/tts"},
      {"http://lern@host:8080/tts?a=b", "http://host:8080/tts?a=b",
       "http://lern@host:8080/tts?a=b"},
      {"http://a:b@c@host/x", "http://host/x", "http://a:***@host/x"},
      {"http://host/pfad@nicht/benutzer", "http://host/pfad@nicht/benutzer",
       "http://host/pfad@nicht/benutzer"},
      {"https://host/tts#a@b", "https://host/tts#a@b", "https://host/tts#a@b"},
  };
  for (const Fall& fall : faelle) {
    EXPECT_EQ(Ohne_Zugangsdaten(fall.adresse), fall.ohne) << fall.adresse;
    EXPECT_EQ(Passwort_Verdeckt(fall.adresse), fall.verdeckt) << fall.adresse;
  }
}

}  // namespace
}  // namespace zv
