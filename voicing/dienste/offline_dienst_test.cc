/*
 * Runs the real engine and encoder in this process and judges the result by decoding the MP3
 * again, not by comparing stored bytes. Some tests take the whole path from text to MP3 through
 * Sprachdatei_Erzeugen; others call Offline_Sprechen directly to look at the samples or at the
 * Fehler.
 */
#include "voicing/dienste/offline_dienst.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "system/fehler.h"
#include "tests/mp3_dekodieren.h"
#include "voicing/mp3.h"

namespace zv {
namespace {

using test::Dekodieren;
using test::Dekodiert;
using test::Effektivwert;

TEST(Offline_Stimme, SprichtDieVierSprachenDerHilfeAlsGueltigesMp3) {
  Offline_Sprachdienst dienst;
  const std::pair<const char*, const char*> faelle[] = {
      {"en", "Good morning"},
      {"de", "Guten Morgen"},
      {"fr", "Bonjour"},
      {"es", "Buenos días"},
  };
  for (const auto& [sprache, text] : faelle) {
    const std::string mp3 = dienst.Sprachdatei_Erzeugen(text, sprache).mp3;
    EXPECT_TRUE(Mp3_Untersuchen(mp3).gueltig) << sprache;
    const Dekodiert d = Dekodieren(mp3);
    EXPECT_EQ(d.rate, kAbtastrate) << sprache;
    EXPECT_EQ(d.kanaele, 1) << sprache;
    const double sekunden = static_cast<double>(d.pcm.size()) / kAbtastrate;
    // Wide bounds that catch empty, silent or runaway output, not a poor pronunciation: 0.3 s is
    // 6615 samples, 3.0 s is 66150.
    EXPECT_GT(sekunden, 0.3) << sprache;
    EXPECT_LT(sekunden, 3.0) << sprache;
    EXPECT_GT(Effektivwert(d.pcm), 300.0) << sprache;
    // LAME marks the info frame of a CBR file with "Info" (a VBR file has "Xing"); it lies within
    // the first frame, hence the search near the start only.
    EXPECT_NE(mp3.substr(0, 200).find("Info"), std::string::npos) << sprache;
  }
}

TEST(Offline_Stimme, InfoRahmenGibtDieGenaueLaenge) {
  // Gapless decoding removes the encoder delay and padding that the info
  // frame states: exactly the encoded samples come back.
  const std::vector<std::int16_t> pcm = Offline_Sprechen("Good morning", "en");
  EXPECT_EQ(Dekodieren(Mp3_Kodieren(pcm)).pcm.size(), pcm.size());
}

TEST(Offline_Stimme, NimmtRegionalformenAn) {
  for (const char* code : {"de-DE", "en-GB", "en_US", "en-us", "es-419"}) {
    EXPECT_FALSE(Offline_Sprechen("eins", code).empty()) << code;
  }
}

TEST(Offline_Stimme, UnbekannteSpracheScheitertStattStillZuWechseln) {
  // A successful German voice first: if an unknown code silently kept the voice in use, the loop
  // below would get speech and reach ADD_FAILURE.
  Offline_Sprechen("eins", "de");
  for (const char* code : {"xx", "-h", "", "zz-DE"}) {
    try {
      Offline_Sprechen("eins", code);
      ADD_FAILURE() << "kein Fehler für " << code;
    } catch (const Fehler& f) {
      EXPECT_NE(std::string(f.what()).find("keine Stimme für die Sprache „" +
                                           std::string(code) + "“"),
                std::string::npos)
          << f.what();
    }
  }
}

TEST(Offline_Stimme, NichtsZuSprechenGibtEineKurzeStille) {
  Offline_Sprachdienst dienst;
  for (const char* text : {"...", " ", "", "?!"}) {
    const std::string mp3 = dienst.Sprachdatei_Erzeugen(text, "en").mp3;
    EXPECT_TRUE(Mp3_Untersuchen(mp3).gueltig) << text;
    const Dekodiert d = Dekodieren(mp3);
    // Integer division makes the quarter second 5512 samples. The count is exact only because
    // decoding strips the encoder's delay and padding.
    EXPECT_EQ(d.pcm.size(), static_cast<std::size_t>(kAbtastrate / 4)) << text;
    EXPECT_EQ(Effektivwert(d.pcm), 0.0) << text;
  }
}

TEST(Offline_Stimme, TextIstKeinMarkup) {
  // As markup, "<b>" and "<i>" would vanish; as text they are spoken.
  const auto klar = Offline_Sprechen("b i", "en");
  const auto zeichen = Offline_Sprechen("<b> & <i>", "en");
  EXPECT_GT(zeichen.size(), klar.size() * 2);
}

TEST(Offline_Stimme, LaesstDasLocaleDesProzessesUnveraendert) {
  // Copied into a string, since a later setlocale call may overwrite the storage behind the
  // returned pointer.
  const std::string vorher = std::setlocale(LC_ALL, nullptr);
  Offline_Sprachdienst dienst;
  Offline_Sprechen("eins", "en");
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), vorher);
}

}  // namespace
}  // namespace zv
