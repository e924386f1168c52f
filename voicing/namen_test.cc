#include "voicing/namen.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(Namen, LeitenSichVonDenLetztenFuenfZeichenAb) {
  struct Fall {
    const char* filename;
    const char* basis;
  };
  const Fall faelle[] = {
      {"T.vok2", "T"},
      {"Testfile.vok2", "Testfile"},
      {"C:\\Kurs\\T.vok2", "C:\\Kurs\\T"},
      {"Wörter.vok2", "Wörter"},
      {"Tee.väk2", "Tee"},  // characters, not bytes
      {"abcdef", "a"},
      {"abcde", ""},
      {"abc", ""},
      {"", ""},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(Basisname(f.filename), f.basis) << f.filename;
  }
  EXPECT_EQ(Audioordner("C:\\Kurs\\T.vok2"), "C:\\Kurs\\T-mp3");
  EXPECT_EQ(Audiodatei("C:\\Kurs\\T.vok2", 1), "C:\\Kurs\\T-mp3/1.mp3");
  EXPECT_EQ(Audiodatei("abc", 12), "-mp3/12.mp3");
  EXPECT_EQ(Mit_Audio_Datei("T.vok2"), "T mit Audio.vok2");
  EXPECT_EQ(Ohne_Audio_Datei("abc"), " ohne Audio.vok2");
}

TEST(Namen, LinksInBemerkungen) {
  EXPECT_EQ(Mit_Vertonungslink("", "T-mp3/1.mp3"), "T-mp3/1.mp3");
  EXPECT_EQ(Mit_Vertonungslink("Tier", "T-mp3/2.mp3"), "Tier###T-mp3/2.mp3");
  EXPECT_TRUE(Hat_Vertonung("Tier###T-mp3/2.mp3"));
  EXPECT_TRUE(Hat_Vertonung("siehe lied.mp3"));
  EXPECT_FALSE(Hat_Vertonung("lied.MP3"));
  EXPECT_FALSE(Hat_Vertonung("A###B"));
}

}  // namespace
}  // namespace zv
