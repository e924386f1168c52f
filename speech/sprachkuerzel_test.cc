/*
 * Pins how typed language texts are read, by running the Sprachkuerzel constructor over a table of
 * inputs and comparing what each accessor returns. A second test covers the German name, the
 * joined code and equality, which build on the parsed parts.
 */
#include "speech/sprachkuerzel.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Every form a learner types or a command carries, to what it names.
TEST(Sprachkuerzel, LiestCodesUndNamen) {
  struct Fall {
    const char* getippt;
    const char* sprache;
    const char* region;
    // Needs two letters found in the ISO table: "grc" and "xx" have a code's form and keep their
    // base language, yet stay false.
    bool bekannt;
    // Names are looked up only after the code form fails, so a row never fills both this and
    // `sprache`.
    const char* benannt;
  };
  for (const Fall& f : {
           Fall{"de", "de", "", true, ""},
           Fall{"DE", "de", "", true, ""},
           Fall{"de-DE", "de", "DE", true, ""},
           Fall{"de_de", "de", "DE", true, ""},
           Fall{"pt-BR", "pt", "BR", true, ""},
           Fall{"es-419", "es", "419", true, ""},
           Fall{"zh-hans-cn", "zh", "Hans-CN", true, ""},
           Fall{"grc", "grc", "", false, ""},
           // Variants, extensions and private use name the base language
           // and region; a locale's name its code.
           Fall{"en-gb-x-rp", "en", "GB", true, ""},
           Fall{"de-DE-1996", "de", "DE", true, ""},
           Fall{"sr-Latn-RS", "sr", "Latn-RS", true, ""},
           Fall{"zh-Hant-TW", "zh", "Hant-TW", true, ""},
           Fall{"en-x-rp", "en", "", true, ""},
           Fall{"zh-yue-HK", "zh", "HK", true, ""},
           Fall{"de_DE.UTF-8", "de", "DE", true, ""},
           Fall{"fr_FR@euro", "fr", "FR", true, ""},
           Fall{"en-x", "", "", false, ""},
           Fall{"xx", "xx", "", false, ""},
           Fall{"Deutsch", "", "", false, "de"},
           Fall{"german", "", "", false, "de"},
           Fall{"GERMAN", "", "", false, "de"},
           Fall{"Französisch", "", "", false, "fr"},
           Fall{"franzoesisch", "", "", false, "fr"},
           Fall{"FRANZÖSISCH", "", "", false, "fr"},
           Fall{"french", "", "", false, "fr"},
           Fall{"Tschechisch", "", "", false, "cs"},
           Fall{"Türkisch", "", "", false, "tr"},
           Fall{"tuerkisch", "", "", false, "tr"},
           Fall{"Klingonisch", "", "", false, ""},
           Fall{"de-", "", "", false, ""},
           Fall{"en-G", "", "", false, ""},
           Fall{"fr?", "", "", false, ""},
           Fall{"d", "", "", false, ""},
           Fall{"", "", "", false, ""},
           Fall{"de-DE; rm", "", "", false, ""},
       }) {
    const Sprachkuerzel k(f.getippt);
    EXPECT_EQ(k.Getippt(), f.getippt);
    EXPECT_EQ(k.Sprache(), f.sprache) << f.getippt;
    // In "en-gb-x-rp" the single "x" claims what follows; otherwise "rp" would pass as a region
    // and give "GB-RP". "yue" and "1996" are skipped because their length and first character fit
    // neither script nor region.
    EXPECT_EQ(k.Region(), f.region) << f.getippt;
    EXPECT_EQ(k.Bekannt(), f.bekannt) << f.getippt;
    EXPECT_EQ(k.Benannte_Sprache(), f.benannt) << f.getippt;
  }
}

TEST(Sprachkuerzel, NameUndGleichheit) {
  EXPECT_EQ(Sprachkuerzel("fr").Name(), "Französisch");
  EXPECT_EQ(Sprachkuerzel("en-GB").Name(), "Englisch");
  EXPECT_EQ(Sprachkuerzel("xx").Name(), "xx");
  // Without a base language, Name() returns the typed text and ignores Benannte_Sprache().
  EXPECT_EQ(Sprachkuerzel("Deutsch").Name(), "Deutsch");
  EXPECT_EQ(Sprachkuerzel("en_gb").Mit_Region(), "en-GB");
  EXPECT_EQ(Sprachkuerzel("de-DE"), Sprachkuerzel("de_de"));
  EXPECT_FALSE(Sprachkuerzel("de") == Sprachkuerzel("de-AT"));
  // An empty base language on the left makes the typed texts decide, so a name never equals its
  // code.
  EXPECT_FALSE(Sprachkuerzel("Deutsch") == Sprachkuerzel("de"));
}

}  // namespace
}  // namespace zv
