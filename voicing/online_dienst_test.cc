/*
 * Checks the service in two layers: the splitting and encoding functions on plain strings, then
 * Online_Sprachdienst over HTTP against an Ersatzdienst, which records requests, counts
 * connections and can be told to misbehave. The fixture creates that server for each test, the
 * client is pointed at its Url(), and the tests compare what came back with what the server saw.
 * Failures are judged by a piece of the German message.
 */
#include "voicing/online_dienst.h"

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
  // In the third row (154 characters) the dot at index 40 is the last mark within the first 100,
  // so the first part ends there; the remaining 112 characters are again too many and are cut
  // behind the comma.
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
  // 200 bytes are 100 times the two-byte "ä"; a limit counted in bytes would have given three
  // parts.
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
  // stillstand is shorter than gesamt so that both limits can be reached: silence ends after one
  // second, a slow trickle that keeps resetting the stall limit after three.
  Zeitgrenzen Kurz() {
    Zeitgrenzen g;
    g.verbinden = std::chrono::milliseconds(2000);
    g.stillstand = std::chrono::milliseconds(1000);
    g.gesamt = std::chrono::milliseconds(3000);
    return g;
  }
  Ersatzdienst ersatz_;
};

TEST_F(Online, SpeichertDieAntwortUndSendetDieAnfrageDesDienstes) {
  Online_Sprachdienst dienst(ersatz_.Url(), Kurz());
  EXPECT_EQ(dienst.Sprachdatei_Erzeugen("Grüß dich & tschüs", "de"),
            test::Test_Mp3());
  const auto anfragen = ersatz_.Anfragen();
  ASSERT_EQ(anfragen.size(), 1u);
  // The "&" in the text arrives intact only because it is escaped; bare, it would end the
  // parameter.
  EXPECT_EQ(anfragen[0].text, "Grüß dich & tschüs");
  EXPECT_EQ(anfragen[0].sprache, "de");
  EXPECT_EQ(anfragen[0].total, "1");
  EXPECT_EQ(anfragen[0].idx, "0");
  // 18 characters, though the two "ü" and the "ß" make the text 21 bytes long.
  EXPECT_EQ(anfragen[0].textlen, "18");
}

TEST_F(Online, LangerTextWirdInTeilenAngefragtUndZusammengefuegt) {
  Online_Sprachdienst dienst(ersatz_.Url(), Kurz());
  // 162 characters in all: the cut falls behind the dot and the blank is dropped, leaving parts of
  // 81 and 80 characters.
  const std::string text = std::string(80, 'a') + ". " + std::string(80, 'b');
  EXPECT_EQ(dienst.Sprachdatei_Erzeugen(text, "en"),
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
  // A client built anew for each call would show up here as 20 connections.
  EXPECT_EQ(ersatz_.Verbindungen(), 1u);
}

struct Dienstfehler {
  const char* name;
  Ersatzdienst::Verhalten verhalten;
  const char* meldungsteil;
  // Without this, GoogleTest would print the raw bytes of the struct when a case fails.
  friend void PrintTo(const Dienstfehler& f, std::ostream* o) { *o << f.name; }
};

class Online_Scheitert : public Online,
                         public testing::WithParamInterface<Dienstfehler> {};

TEST_P(Online_Scheitert, MitDeutscherMeldung) {
  ersatz_.Verhalten_Setzen(GetParam().verhalten);
  Online_Sprachdienst dienst(ersatz_.Url(), Kurz());
  try {
    dienst.Sprachdatei_Erzeugen("Wort", "xx");
    // FAIL() returns from the test body and by default throws nothing, so the handler below can't
    // swallow it.
    FAIL() << "kein Fehler";
  } catch (const Fehler& f) {
    EXPECT_NE(std::string(f.what()).find(GetParam().meldungsteil),
              std::string::npos)
        << f.what();
  }
}

// "stillstand" and "troepfeln" expect the same message from two different limits, stillstand and
// gesamt of Kurz(). The names also become test names, so they must be unique and free of blanks
// and hyphens.
INSTANTIATE_TEST_SUITE_P(
    Online, Online_Scheitert,
    testing::Values(
        Dienstfehler{"status500", Ersatzdienst::Verhalten::kStatus500,
                     "Fehler (HTTP 500)"},
        Dienstfehler{"status429", Ersatzdienst::Verhalten::kStatus429,
                     "keine weiteren Anfragen an (HTTP 429). Bitte später"},
        Dienstfehler{"status400", Ersatzdienst::Verhalten::kStatus400,
                     "Wird die Sprache „xx“ unterstützt?"},
        Dienstfehler{"webseite", Ersatzdienst::Verhalten::kWebseite,
                     "statt Audiodaten eine Webseite"},
        Dienstfehler{"abgeschnitten", Ersatzdienst::Verhalten::kAbgeschnitten,
                     "unvollständig"},
        Dienstfehler{"stillstand", Ersatzdienst::Verhalten::kStillstand,
                     "antwortet nicht (Zeitüberschreitung)"},
        // Two bytes a second never stall, but the whole request is bounded.
        Dienstfehler{"troepfeln", Ersatzdienst::Verhalten::kTroepfeln,
                     "antwortet nicht (Zeitüberschreitung)"},
        Dienstfehler{"umleitung_auf_datei",
                     Ersatzdienst::Verhalten::kUmleitungDatei,
                     "weder http noch https"}),
    [](const auto& info) { return info.param.name; });

TEST_F(Online, OhneVerbindungScheitertEsSofort) {
  // A port that was just free: nothing listens there.
  std::string url;
  {
    // The inner block destroys the server before the request is made, while its URL is kept.
    Ersatzdienst weg;
    url = weg.Url();
  }
  Online_Sprachdienst dienst(url, Kurz());
  try {
    dienst.Sprachdatei_Erzeugen("Wort", "en");
    FAIL();
  } catch (const Fehler& f) {
    EXPECT_NE(std::string(f.what()).find("Keine Verbindung zum Sprachdienst"),
              std::string::npos)
        << f.what();
  }
}

TEST_F(Online, NurHttpUndHttpsSindErlaubt) {
  // The constructor stays outside EXPECT_THROW: it is the request that is expected to reject the
  // scheme.
  Online_Sprachdienst dienst("file:///etc/hostname", Kurz());
  EXPECT_THROW(dienst.Sprachdatei_Erzeugen("Wort", "en"), Fehler);
}

}  // namespace
}  // namespace zv
