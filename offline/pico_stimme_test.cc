/*
 * Checks the voice from its embedded files up to speech. The first test maps language codes to
 * data names, the second unpacks one embedded file whole and in damaged forms, and the third
 * starts engines on damaged data and then one on good data. Damage is made on copies, so one good
 * original serves all cases of a test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "offline/pico_daten.h"
#include "offline/pico_daten_eingebettet.h"
#include "offline/pico_motor.h"
#include "system/fehler.h"

namespace zv {
namespace {

// An empty result means the voice does not take the code. Near misses matter here: "deu" and "dex"
// must not match by their first two letters, nor "de-" with nothing after the hyphen.
TEST(Pico_Sprache, WaehltDieDatenDerVierSprachenUndIhrerRegionalformen) {
  const std::pair<const char*, const char*> faelle[] = {
      {"de", "de-DE"},    {"DE", "de-DE"},    {"de-AT", "de-DE"},
      {"de_ch", "de-DE"}, {"fr-CA", "fr-FR"}, {"es-419", "es-ES"},
      {"it", "it-IT"},    {"en", ""},         {"la", ""},
      {"d", ""},          {"deu", ""},        {"de-", ""},
      {"", ""},           {"dex", ""},        {"pt-BR", ""},
  };
  for (const auto& [code, daten] : faelle) {
    EXPECT_EQ(Pico_Sprache(code), daten) << code;
  }
}

// An unknown name records a failure but still returns an empty string, so the caller must check
// the size before using the bytes.
std::string Eingebettet(std::string_view name) {
  for (const Eingebettete_Datei& datei : Eingebettete_Pico_Dateien()) {
    if (datei.name == name) return std::string(datei.inhalt);
  }
  ADD_FAILURE() << name << " ist nicht eingebettet";
  return {};
}

// A damaged copy of the compressed data is found by its checksum and
// length, wherever the damage is.
TEST(Pico_Daten, BeschaedigteKopieWirdErkannt) {
  const std::string gz = Eingebettet("de-DE_ta.bin");
  // Ends the test here on missing data, since the cases below index into the string and subtract
  // from its size.
  ASSERT_GT(gz.size(), 1000u);
  EXPECT_GT(Gzip_Entpacken(gz).size(), gz.size());
  const struct {
    const char* name;
    std::function<std::string(std::string)> schaden;
  } faelle[] = {
      {"halb", [](std::string s) { return s.substr(0, s.size() / 2); }},
      {"ohne Prüfsumme",
       [](std::string s) { return s.substr(0, s.size() - 8); }},
      {"ein Bit in der Mitte",
       [](std::string s) {
         s[s.size() / 2] ^= 0x01;
         return s;
       }},
      {"falsche Länge",
       [](std::string s) {
         // Gzip ends with the unpacked length, low byte first. This flips a bit of its top byte,
         // so the length is off by 16777216 while data and checksum still agree.
         s[s.size() - 1] ^= 0x01;
         return s;
       }},
      {"angehängt", [](std::string s) { return s + "x"; }},
      {"leer", [](std::string) { return std::string(); }},
  };
  for (const auto& fall : faelle) {
    EXPECT_THROW(Gzip_Entpacken(fall.schaden(gz)), Fehler) << fall.name;
  }
}

// The engine runs in its sandbox: damaged language data, whether the
// engine notices it on loading or runs into it while speaking (reading
// outside its memory, dividing by zero), ends in a Fehler, never in a
// crash of the process; a new engine afterwards speaks as before.
TEST(Pico_Motor, BeschaedigteSprachdatenGebenEinenFehler) {
  const std::vector<Pico_Datei> heil = Pico_Sprachdaten("de-DE");
  ASSERT_EQ(heil.size(), 2u);
  const auto verstreut = [](std::string s) {
    // Changes bytes 1000, 1997, 2994 and so on, leaving the start of the file as it was.
    for (std::size_t i = 1000; i < s.size(); i += 997) s[i] ^= 0x5a;
    return s;
  };
  const struct {
    const char* name;
    std::string ta, sg;
  } faelle[] = {
      {"Textanalyse halb", heil[0].inhalt.substr(0, heil[0].inhalt.size() / 2),
       heil[1].inhalt},
      {"Signaldaten halb", heil[0].inhalt,
       heil[1].inhalt.substr(0, heil[1].inhalt.size() / 2)},
      {"Signaldaten leer", heil[0].inhalt, ""},
      {"Signaldaten Unsinn", heil[0].inhalt,
       std::string(heil[1].inhalt.size(), 'x')},
      {"Textanalyse verstreut beschädigt", verstreut(heil[0].inhalt),
       heil[1].inhalt},
      {"Signaldaten verstreut beschädigt", heil[0].inhalt,
       verstreut(heil[1].inhalt)},
  };
  for (const auto& fall : faelle) {
    try {
      // Start and speech share one try block because damage may show in either. The engine is gone
      // before the next case begins, which keeps to one engine at a time.
      Pico_Motor motor({{heil[0].name, fall.ta}, {heil[1].name, fall.sg}});
      motor.Sprechen("Guten Tag, wie geht es Ihnen?");
      ADD_FAILURE() << fall.name << ": kein Fehler";
    } catch (const Fehler& f) {
      EXPECT_NE(std::string(f.what()).find("Offline-Stimme"), std::string::npos)
          << fall.name << ": " << f.what();
    }
  }
  Pico_Motor motor(heil);
  EXPECT_TRUE(motor.Heil());
  // More than 8000 samples, half a second, with the silence at the ends still included.
  EXPECT_GT(motor.Sprechen("Guten Tag").pcm.size(),
            static_cast<std::size_t>(Pico_Motor::kAbtastrate / 2));
}

}  // namespace
}  // namespace zv
