#include "cli/dienstwahl.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "system/dateisystem.h"
#include "system/fehler.h"
#include "tests/ersatzdienst.h"
#include "tests/testhilfen.h"

namespace zv {
namespace {

// Every value of "-s" and what it names; anything else is refused with a
// message that lists them all.
TEST(Dienstwahl, LiestJedenWertVonS) {
  struct Fall {
    const char* name;
    Dienstangabe::Art art;
    Tempo tempo;
  };
  for (const Fall& f : {
           Fall{"online", Dienstangabe::Art::kOnline, Tempo::kNormal},
           Fall{"langsam", Dienstangabe::Art::kOnline, Tempo::kLangsam},
           Fall{"offline", Dienstangabe::Art::kOffline, Tempo::kNormal},
           Fall{"offline-langsam", Dienstangabe::Art::kOffline,
                Tempo::kLangsam},
           Fall{"http://127.0.0.1:8/tts", Dienstangabe::Art::kAdresse,
                Tempo::kNormal},
       }) {
    const Dienstangabe a = Dienst_Lesen(f.name);
    EXPECT_EQ(a.art, f.art) << f.name;
    EXPECT_EQ(a.tempo, f.tempo) << f.name;
  }
  for (const char* falsch : {"Langsam", "slow", "offline langsam", ""}) {
    const std::string meldung =
        test::Fehlermeldung([&] { Dienst_Lesen(falsch); });
    for (const char* wert : {"„online“", "„langsam“", "„offline“",
                             "„offline-langsam“", "http://"}) {
      EXPECT_NE(meldung.find(wert), std::string::npos) << falsch << meldung;
    }
  }
}

// The cache keeps slow and normal recordings apart: a word cached at
// normal speed is asked for again slowly, and then served slowly from the
// cache too.
TEST(Dienstwahl, ZwischenspeicherTrenntDieTempi) {
  test::Arbeitsordner ordner;
  ::setenv("XDG_CACHE_HOME", (ordner.Pfad() / "cache").c_str(), 1);
  test::Ersatzdienst ersatz;
  const auto sprechen = [&](Tempo tempo) {
    const auto dienst = Online_Mit_Zwischenspeicher(
        ersatz.Url(), tempo, nullptr, System_Dateisystem());
    EXPECT_EQ(dienst->Sprechtempo(), tempo);
    dienst->Sprachdatei_Erzeugen("dog", "en");
  };
  sprechen(Tempo::kNormal);
  sprechen(Tempo::kLangsam);
  sprechen(Tempo::kLangsam);
  sprechen(Tempo::kNormal);
  const auto anfragen = ersatz.Anfragen();
  ASSERT_EQ(anfragen.size(), 2u);
  EXPECT_EQ(anfragen[0].tempo, "");
  EXPECT_EQ(anfragen[1].tempo, "0.24");
}

}  // namespace
}  // namespace zv
