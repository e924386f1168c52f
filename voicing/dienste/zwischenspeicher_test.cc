#include "voicing/dienste/zwischenspeicher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/test_sprachdienst.h"
#include "tests/testhilfen.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

class Zwischenspeichern : public testing::Test {
 protected:
  // A cached service over a test service that counts its calls.
  std::unique_ptr<Zwischengespeicherter_Dienst> Dienst(
      const std::string& name = "http://dienst",
      unsigned long long hoechstens = kZwischenspeicherGroesse) {
    auto innen = std::make_unique<test::Test_Sprachdienst>();
    innen_ = innen.get();
    return std::make_unique<Zwischengespeicherter_Dienst>(
        std::move(innen), name,
        std::make_unique<Zwischenspeicher>(
            ordner_ / "cache", hoechstens,
            [this](std::string_view z) { hinweise_.emplace_back(z); }));
  }
  std::vector<fs::path> Eintraege() {
    std::vector<fs::path> e;
    for (const auto& d : fs::directory_iterator(ordner_.Pfad() / "cache")) {
      e.push_back(d.path());
    }
    return e;
  }

  test::Arbeitsordner ordner_;
  test::Test_Sprachdienst* innen_ = nullptr;
  std::vector<std::string> hinweise_;
};

TEST_F(Zwischenspeichern, DerselbeTextWirdNurEinmalAngefragt) {
  auto dienst = Dienst();
  const Aufnahme erste = dienst->Sprachdatei_Erzeugen("dog", "en");
  EXPECT_EQ(erste.mp3, test::Test_Mp3("dog"));
  EXPECT_FALSE(erste.aus_zwischenspeicher);
  const Aufnahme zweite = dienst->Sprachdatei_Erzeugen("dog", "en");
  EXPECT_EQ(zweite.mp3, test::Test_Mp3("dog"));
  EXPECT_TRUE(zweite.aus_zwischenspeicher);
  EXPECT_EQ(innen_->aufrufe.size(), 1u);

  // Another language, another text or another service is another entry.
  dienst->Sprachdatei_Erzeugen("dog", "fr");
  dienst->Sprachdatei_Erzeugen("dog ", "en");
  EXPECT_EQ(innen_->aufrufe.size(), 3u);
  auto anderer = Dienst("http://anderer");
  anderer->Sprachdatei_Erzeugen("dog", "en");
  EXPECT_EQ(innen_->aufrufe.size(), 1u);

  // A new run (a new object) finds what earlier runs kept.
  auto neu = Dienst();
  neu->Sprachdatei_Erzeugen("dog", "fr");
  EXPECT_TRUE(innen_->aufrufe.empty());
  EXPECT_TRUE(hinweise_.empty());
}

TEST_F(Zwischenspeichern, FehlerUndKeineAudiodatenWerdenNichtGespeichert) {
  auto dienst = Dienst();
  innen_->antwort = "<html>Captcha</html>";
  dienst->Sprachdatei_Erzeugen("dog", "en");  // the pass rejects it later
  innen_->antwort.reset();
  EXPECT_EQ(dienst->Sprachdatei_Erzeugen("dog", "en").mp3,
            test::Test_Mp3("dog"));
  EXPECT_EQ(innen_->aufrufe.size(), 2u);
}

// Only exactly what was stored is served: an entry cut where the audio
// still looks whole (after a frame, before the tag), or with one byte
// changed, is asked anew like one that is plainly broken.
TEST_F(Zwischenspeichern, BeschaedigteEintraegeWerdenNieGeliefert) {
  Dienst()->Sprachdatei_Erzeugen("dog", "en");
  ASSERT_EQ(Eintraege().size(), 1u);
  const fs::path eintrag = Eintraege()[0];
  const std::string heil = test::Lesen(eintrag);
  std::string gekippt = heil;
  gekippt[heil.size() - 300] ^= 0x01;
  for (const std::string& kaputt :
       {heil.substr(0, heil.size() - 200), std::string(), std::string("xyz"),
        heil.substr(0, 40), heil.substr(0, heil.size() - 128), gekippt}) {
    test::Schreiben(eintrag, kaputt);
    auto dienst = Dienst();
    EXPECT_EQ(dienst->Sprachdatei_Erzeugen("dog", "en").mp3,
              test::Test_Mp3("dog"));
    EXPECT_EQ(innen_->aufrufe.size(), 1u);  // asked anew
    EXPECT_EQ(test::Lesen(eintrag), heil);  // and kept sound again
  }
  EXPECT_EQ(hinweise_.size(), 6u);
  EXPECT_NE(hinweise_[0].find("beschädigter Eintrag"), std::string::npos);
}

// An entry of an earlier form of the cache is a miss like any other.
TEST_F(Zwischenspeichern, EintragFruehererFormIstEinFehlgriff) {
  Dienst()->Sprachdatei_Erzeugen("dog", "en");
  const fs::path eintrag = Eintraege()[0];
  test::Schreiben(
      eintrag, "Zelvarin-Vertonung Aufnahme 1\n3\ndog" + test::Test_Mp3("alt"));
  auto dienst = Dienst();
  EXPECT_EQ(dienst->Sprachdatei_Erzeugen("dog", "en").mp3,
            test::Test_Mp3("dog"));
  EXPECT_EQ(innen_->aufrufe.size(), 1u);
  EXPECT_TRUE(hinweise_.empty());
}

TEST_F(Zwischenspeichern, UnbenutzbarerOrdnerIstNurEinHinweis) {
  // A file where the cache folder should be.
  test::Schreiben(ordner_ / "cache", "kein Ordner");
  auto dienst = Dienst();
  for (const char* text : {"a", "b", "c"}) {
    EXPECT_EQ(dienst->Sprachdatei_Erzeugen(text, "en").mp3,
              test::Test_Mp3(text));
  }
  ASSERT_EQ(hinweise_.size(), 1u);
  EXPECT_NE(hinweise_[0].find("Hinweis: Der Zwischenspeicher für Aufnahmen "
                              "kann nicht benutzt werden"),
            std::string::npos)
      << hinweise_[0];
  EXPECT_NE(hinweise_[0].find("es geht ohne ihn weiter."), std::string::npos);
}

TEST_F(Zwischenspeichern, BleibtBegrenztUndBehaeltDasZuletztGenutzte) {
  const std::size_t eintrag = test::Test_Mp3("x").size() + 60;
  auto dienst = Dienst("http://dienst", 10 * eintrag);
  // Eight entries written an hour ago, a second apart (file times may
  // have whole seconds only).
  const auto vorher = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (int i = 0; i < 8; ++i) {
    const std::vector<fs::path> bisher =
        i == 0 ? std::vector<fs::path>{} : Eintraege();
    dienst->Sprachdatei_Erzeugen("wort" + std::to_string(i), "en");
    for (const fs::path& e : Eintraege()) {
      if (std::find(bisher.begin(), bisher.end(), e) == bisher.end()) {
        fs::last_write_time(e, vorher + std::chrono::seconds(i));
      }
    }
  }
  dienst->Sprachdatei_Erzeugen("wort0", "en");  // used again: kept
  for (int i = 8; i < 14; ++i) {
    dienst->Sprachdatei_Erzeugen("wort" + std::to_string(i), "en");
  }
  std::uintmax_t belegt = 0;
  for (const fs::path& e : Eintraege()) belegt += fs::file_size(e);
  EXPECT_LE(belegt, 10 * eintrag);
  innen_->aufrufe.clear();
  dienst->Sprachdatei_Erzeugen("wort0", "en");
  dienst->Sprachdatei_Erzeugen("wort13", "en");
  EXPECT_TRUE(innen_->aufrufe.empty());
  dienst->Sprachdatei_Erzeugen("wort1", "en");  // the oldest went first
  EXPECT_EQ(innen_->aufrufe.size(), 1u);
}

}  // namespace
}  // namespace zv
