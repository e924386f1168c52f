#include "speech/mp3.h"

#include <gtest/gtest.h>

#include "system/fehler.h"
#include "tests/testhilfen.h"

namespace zv {
namespace {

// One frame: MPEG-2 Layer III, 32 kbit/s, 24000 Hz, mono, as the public
// service answers (96 bytes).
std::string Rahmen_Mpeg2() {
  std::string r(96, '\0');
  r[0] = '\xFF';
  r[1] = '\xF3';
  r[2] = '\x44';
  r[3] = '\xC4';
  return r;
}

std::string Id3v2(std::size_t groesse) {
  std::string tag = "ID3\x03";
  tag += '\0';
  tag += '\0';
  for (int k = 3; k >= 0; --k)
    tag += static_cast<char>((groesse >> (7 * k)) & 0x7F);
  return tag + std::string(groesse, 'x');
}

// A LAME/Xing info frame alone: a valid frame, but no audio.
std::string Nur_Info_Rahmen() {
  std::string r = test::Test_Mp3().substr(0, 417);
  r.replace(4 + 32, 4, "Info");
  return r;
}

TEST(Mp3, PrueftJedenRahmenUndSagtWasKam) {
  struct Fall {
    const char* name;
    std::string daten;
    const char* meldungsteil;  // empty: valid MP3
  };
  const std::string mp3 = test::Test_Mp3();
  const Fall faelle[] = {
      {"mpeg1", mp3, ""},
      {"mpeg2_wie_der_dienst", Rahmen_Mpeg2() + Rahmen_Mpeg2(), ""},
      {"mit_id3v2", Id3v2(300) + mp3, ""},
      {"mit_id3v1", test::Test_Mp3("dog"), ""},
      {"info_und_audio", Nur_Info_Rahmen() + mp3, ""},
      {"leer", "", "eine leere Antwort"},
      {"nur_id3_kennung", "ID3", "ein abgeschnittenes ID3-Tag"},
      {"id3_ohne_audio", Id3v2(50), "nur ein ID3-Tag ohne Audiodaten"},
      {"id3_zu_kurz", Id3v2(50).substr(0, 30), "abgeschnittenes ID3-Tag"},
      {"nur_info_rahmen", Nur_Info_Rahmen(),
       "nur einen Info-Rahmen ohne Audiodaten"},
      {"rahmen_dann_webseite", mp3.substr(0, 417) + "<html>Captcha</html>",
       "1 MP3-Rahmen, danach eine Webseite)"},
      {"rahmen_dann_muell", mp3 + "xyz",
       "4 MP3-Rahmen, danach 3 Bytes ohne Audiodaten, Anfang: „xyz“)"},
      {"rahmen_dann_ein_byte", mp3 + "x",
       "4 MP3-Rahmen, danach 1 Byte ohne Audiodaten, Anfang: „x“)"},
      {"zufall_mit_sync", std::string("\xFF\xFB\x90\x64", 4) + "abc",
       "unvollständige Aufnahme"},
      {"abgeschnitten", mp3.substr(0, 1000), "unvollständige Aufnahme"},
      {"webseite", "  <!DOCTYPE html><html>Bitte bestätigen</html>",
       "eine Webseite"},
      {"text", "Too Many Requests",
       "17 Bytes, die keine MP3-Audiodaten sind, Anfang: „Too Many "
       "Requests“)"},
      {"binaer", std::string("\x00\x01\x02\xFF", 4),
       "Anfang: Bytes 00 01 02 FF)"},
      {"reservierte_version", std::string("\xFF\xEB\x90\x64", 4) + mp3,
       "keine MP3-Audiodaten"},
  };
  for (const Fall& f : faelle) {
    const Mp3_Befund b = Mp3_Untersuchen(f.daten);
    if (std::string(f.meldungsteil).empty()) {
      EXPECT_TRUE(b.gueltig) << f.name << ": " << b.meldung;
      EXPECT_NO_THROW(Mp3_Pruefen(f.daten)) << f.name;
      continue;
    }
    EXPECT_FALSE(b.gueltig) << f.name;
    EXPECT_NE(b.meldung.find(f.meldungsteil), std::string::npos)
        << f.name << ": " << b.meldung;
    EXPECT_THROW(Mp3_Pruefen(f.daten), Fehler) << f.name;
  }
}

TEST(Mp3, NenntDieRahmenOhneTags) {
  const std::string mp3 = test::Test_Mp3();
  const std::string mit_tags =
      Id3v2(20) + mp3 + std::string(128, 'T').replace(0, 3, "TAG");
  const Mp3_Befund b = Mp3_Untersuchen(mit_tags);
  ASSERT_TRUE(b.gueltig) << b.meldung;
  EXPECT_EQ(mit_tags.substr(b.audio_anfang, b.audio_ende - b.audio_anfang),
            mp3);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// "TAG" at 128 bytes from the end is the trailing tag only where the
// frames end there; inside the last frame it is just audio.
TEST(Mp3, TagNurWoDieRahmenEnden) {
  std::string audio = test::Test_Mp3();
  audio.replace(audio.size() - 128, 3, "TAG");
  EXPECT_TRUE(Mp3_Untersuchen(audio).gueltig);
  EXPECT_EQ(Mp3_Untersuchen(audio).audio_ende, audio.size());
  const std::string mit_tag = test::Test_Mp3("dog");
  EXPECT_TRUE(Mp3_Untersuchen(mit_tag).gueltig);
  EXPECT_EQ(Mp3_Untersuchen(mit_tag).audio_ende, mit_tag.size() - 128);
  // A tag cut short after the frames is no tag.
  EXPECT_FALSE(Mp3_Untersuchen(mit_tag.substr(0, mit_tag.size() - 1)).gueltig);
}

// A recording far too long for its text, or too large, is refused
// whatever the service answers: a few seconds per character plus a
// margin, 32 MB at most.
TEST(Mp3, AufnahmeBleibtInIhrerGrenze) {
  // MPEG-1 layer 3, 32 kbit/s, 44.1 kHz, mono: 104 bytes, 1152 samples.
  std::string rahmen("\xFF\xFB\x10\xC4", 4);
  rahmen.resize(104, '\0');
  const auto aufnahme = [&](double sekunden) {
    std::string mp3;
    const auto anzahl = static_cast<std::size_t>(sekunden * 44100 / 1152);
    for (std::size_t i = 0; i < anzahl; ++i) mp3 += rahmen;
    return mp3;
  };
  struct Fall {
    double sekunden;
    const char* text;
    bool erlaubt;
  };
  const std::string hundert(100, 'a');
  for (const Fall& fall :
       {Fall{2, "dog", true}, Fall{38, "dog", true}, Fall{41, "dog", false},
        Fall{300, hundert.c_str(), true}, Fall{3 * 3600, "dog", false}}) {
    const std::string mp3 = aufnahme(fall.sekunden);
    const Mp3_Befund befund = Mp3_Untersuchen(mp3);
    ASSERT_TRUE(befund.gueltig);
    EXPECT_NEAR(befund.sekunden, fall.sekunden, 0.1);
    bool erlaubt = true;
    try {
      Aufnahme_Begrenzen(befund, mp3.size(), fall.text);
    } catch (const Fehler& f) {
      erlaubt = false;
      EXPECT_NE(std::string(f.what()).find("viel zu lang"), std::string::npos);
    }
    EXPECT_EQ(erlaubt, fall.erlaubt) << fall.sekunden;
  }
  EXPECT_THROW(Aufnahme_Begrenzen(Mp3_Befund{}, (32u << 20) + 1, "dog"),
               Fehler);
}

}  // namespace
}  // namespace zv
