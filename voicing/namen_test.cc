#include "voicing/namen.h"

#include <gtest/gtest.h>

#include "system/fehler.h"

namespace zv {
namespace {

TEST(Namen, ErsetzenDieEndungVok2) {
  const Dateinamen t = Dateinamen_Bilden("C:\\Kurs\\T.vok2");
  EXPECT_EQ(t.basisname, "C:\\Kurs\\T");
  EXPECT_EQ(t.audioordner, "C:\\Kurs\\T-mp3");
  EXPECT_EQ(t.Audiodatei(1), "C:\\Kurs\\T-mp3/1.mp3");
  EXPECT_EQ(t.mit_audio, "C:\\Kurs\\T mit Audio.vok2");
  EXPECT_EQ(t.ohne_audio, "C:\\Kurs\\T ohne Audio.vok2");
  EXPECT_EQ(Dateinamen_Bilden("Wörter.Vok2").Audiodatei(12),
            "Wörter-mp3/12.mp3");
  EXPECT_EQ(Dateinamen_Bilden(".vok2").Audiodatei(1), "-mp3/1.mp3");
  for (const char* name :
       {"abc", "", "Tee.väk2", "T.vok2 ", "T.vok", "T.xml"}) {
    EXPECT_THROW(Dateinamen_Bilden(name), Fehler) << name;
  }
}

TEST(Namen, LinksInBemerkungen) {
  EXPECT_EQ(Mit_Vertonungslink("", "T-mp3/1.mp3"), "T-mp3/1.mp3");
  EXPECT_EQ(Mit_Vertonungslink("Tier", "T-mp3/2.mp3"), "Tier###T-mp3/2.mp3");
  EXPECT_TRUE(Hat_Vertonung("Tier###T-mp3/2.mp3"));
  EXPECT_TRUE(Hat_Vertonung("siehe lied.mp3"));
  EXPECT_FALSE(Hat_Vertonung("lied.MP3"));
  EXPECT_FALSE(Hat_Vertonung("A###B"));

  for (const char* link : {"T-mp3/1.mp3", "-mp3/12.mp3", "C:\\K\\T-mp3/3.mp3",
                           "Übungen/Wörter-mp3/10.mp3"}) {
    EXPECT_TRUE(Ist_Vertonungslink(link)) << link;
  }
  for (const char* kein :
       {"lied.mp3", "T-mp3/.mp3", "T-mp3/1.MP3", "T-mp3/1.mp3 ", "T-mp3\\1.mp3",
        "T-mp3/1a.mp3", "dogsong.mp3, Strophe 2"}) {
    EXPECT_FALSE(Ist_Vertonungslink(kein)) << kein;
  }
}

TEST(Namen, VertonenUndEntfernenGibtJedeBemerkungZurueck) {
  // Names with "#" next to the separator: only the file's own folder tells
  // where its link begins.
  for (const char* name :
       {"Kurs/T.vok2", "#1 Verben.vok2", "Kurs###1.vok2", "##.vok2"}) {
    const Dateinamen namen = Dateinamen_Bilden(name);
    for (const char* bemerkung :
         {"Tier", "siehe lied.mp3", "Plural ### dogs", "A###", "###", "#",
          "x##", "a.mp3###b", "Lied: dogsong.mp3, Strophe 2",
          "T-mp3/1.mp3 (alt)"}) {
      const std::string vertont =
          Mit_Vertonungslink(bemerkung, namen.Audiodatei(7));
      const Bemerkung_Ohne_Links ohne =
          Ohne_Vertonungslinks(vertont, namen.audioordner);
      EXPECT_TRUE(ohne.geaendert) << bemerkung;
      EXPECT_EQ(ohne.text, bemerkung) << vertont;
    }
  }
  EXPECT_EQ(Ohne_Vertonungslinks("T-mp3/1.mp3").text, "");
  EXPECT_EQ(Ohne_Vertonungslinks("#1-mp3/1.mp3", "#1-mp3").text, "");
  EXPECT_EQ(
      Ohne_Vertonungslinks("Tier####1-mp3/2.mp3####1-mp3/7.mp3", "#1-mp3").text,
      "Tier");
  // Links of a file that was renamed since, and of other files.
  EXPECT_EQ(Ohne_Vertonungslinks("Tier###T-mp3/7.mp3", "Neu-mp3").text, "Tier");
  EXPECT_EQ(Ohne_Vertonungslinks("Tier###AT-mp3/7.mp3", "T-mp3").text, "Tier");
  EXPECT_FALSE(Ohne_Vertonungslinks("A###B", "T-mp3").geaendert);
  EXPECT_FALSE(Ohne_Vertonungslinks("T-mp3/1.mp3 (alt)", "T-mp3").geaendert);
}

}  // namespace
}  // namespace zv
