#include "online/zwischenspeicher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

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
            System_Dateisystem(), ordner_ / "cache", hoechstens,
            [this](std::string_view z) { hinweise_.emplace_back(z); }));
  }
  std::vector<fs::path> Eintraege() {
    std::vector<fs::path> e;
    // (The file of the runs' turn at the service is no entry.)
    for (const auto& d : fs::directory_iterator(ordner_.Pfad() / "cache")) {
      if (d.path().extension() == ".aufnahme") e.push_back(d.path());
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
  // The cause on a line of its own, a sentence, not nested in the note.
  EXPECT_NE(hinweise_[0].find("es geht ohne ihn weiter.\n"), std::string::npos)
      << hinweise_[0];
  EXPECT_TRUE(hinweise_[0].ends_with(".")) << hinweise_[0];
  EXPECT_EQ(hinweise_[0].find("weiter.\n("), std::string::npos) << hinweise_[0];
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

#ifndef _WIN32
// The folder and its entries are the user's alone, whatever the umask;
// what stands under an entry's name and is no regular file (a pipe that
// would block, a link to an endless device or to a file of the learner's)
// is no entry: the text is asked for, and the run never waits or grows.
TEST_F(Zwischenspeichern, NurEigeneGewoehnlicheEintraege) {
  const mode_t umask_vorher = ::umask(022);
  auto dienst = Dienst();
  dienst->Sprachdatei_Erzeugen("dog", "en");
  ::umask(umask_vorher);
  const fs::path ordner = ordner_.Pfad() / "cache";
  EXPECT_EQ(fs::status(ordner).permissions(), fs::perms::owner_all);
  ASSERT_EQ(Eintraege().size(), 1u);
  const fs::path eintrag = Eintraege()[0];
  EXPECT_EQ(fs::status(eintrag).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);

  const std::vector<std::pair<const char*, std::function<void()>>> faelle = {
      {"Pipe", [&] { ASSERT_EQ(::mkfifo(eintrag.c_str(), 0600), 0); }},
      {"Verknüpfung auf /dev/zero",
       [&] { fs::create_symlink("/dev/zero", eintrag); }},
      {"Verknüpfung auf eine Datei",
       [&] {
         test::Schreiben(ordner_.Pfad() / "privat.txt", "geheim");
         fs::create_symlink(ordner_.Pfad() / "privat.txt", eintrag);
       }},
  };
  for (const auto& [wie, pflanzen] : faelle) {
    SCOPED_TRACE(wie);
    fs::remove(eintrag);
    pflanzen();
    innen_->aufrufe.clear();
    const Aufnahme a = dienst->Sprachdatei_Erzeugen("dog", "en");
    EXPECT_EQ(innen_->aufrufe.size(), 1u);
    EXPECT_EQ(a.mp3, test::Test_Mp3("dog"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(eintrag)));
  }
  EXPECT_EQ(test::Lesen(ordner_.Pfad() / "privat.txt"), "geheim");
}

// A cache folder that another user made, that others may write to, or
// that is another user's link is not used: one note, and every text is
// asked for. Run as root (CI), "another user" is a uid given to it.
TEST_F(Zwischenspeichern, FremderOrdnerWirdNichtBenutzt) {
  const fs::path ordner = ordner_.Pfad() / "cache";
  const std::vector<std::pair<const char*, std::function<bool()>>> faelle = {
      {"für alle beschreibbar",
       [&] {
         fs::create_directory(ordner);
         fs::permissions(ordner, fs::perms::all);
         return true;
       }},
      {"gehört einem anderen",
       [&] {
         fs::create_directory(ordner);
         return ::geteuid() == 0 && ::chown(ordner.c_str(), 4242, 4242) == 0;
       }},
      {"Verknüpfung eines anderen",
       [&] {
         fs::create_directory(ordner_.Pfad() / "woanders");
         fs::create_symlink(ordner_.Pfad() / "woanders", ordner);
         return ::geteuid() == 0 && ::lchown(ordner.c_str(), 4242, 4242) == 0;
       }},
  };
  for (const auto& [wie, anlegen] : faelle) {
    SCOPED_TRACE(wie);
    fs::remove_all(ordner);
    if (!anlegen()) continue;  // not root: no other user to be
    // Another user's entry, planted where the key's entry would be.
    hinweise_.clear();
    auto dienst = Dienst();
    dienst->Sprachdatei_Erzeugen("dog", "en");
    dienst->Sprachdatei_Erzeugen("dog", "en");
    EXPECT_EQ(innen_->aufrufe.size(), 2u);
    ASSERT_EQ(hinweise_.size(), 1u);
    EXPECT_NE(hinweise_[0].find("kann nicht benutzt werden"),
              std::string::npos);
    EXPECT_TRUE(fs::is_empty(fs::canonical(ordner)));
  }
}

// A cache below folders that don't exist yet (XDG_CACHE_HOME named anew):
// every folder the program makes is this user's alone; one that stood
// keeps its bits.
TEST_F(Zwischenspeichern, NeueOrdnerNurFuerDenBenutzer) {
  const fs::path oben = ordner_.Pfad() / "xdg";
  fs::create_directory(oben);
  fs::permissions(oben, fs::perms::owner_all | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  Zwischengespeicherter_Dienst dienst(
      std::make_unique<test::Test_Sprachdienst>(), "http://dienst",
      std::make_unique<Zwischenspeicher>(
          System_Dateisystem(), (oben / "neu" / "tiefer" / "cache").string(),
          kZwischenspeicherGroesse, [](std::string_view) {}));
  dienst.Sprachdatei_Erzeugen("dog", "en");
  for (const fs::path& p : {oben / "neu", oben / "neu" / "tiefer",
                            oben / "neu" / "tiefer" / "cache"}) {
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all,
              fs::perms::owner_all)
        << p;
  }
  EXPECT_EQ(fs::status(oben).permissions() & fs::perms::all,
            fs::perms::owner_all | fs::perms::group_read |
                fs::perms::group_exec | fs::perms::others_read |
                fs::perms::others_exec);
}
#endif

}  // namespace
}  // namespace zv
