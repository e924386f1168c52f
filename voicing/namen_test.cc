/*
 * Pins down, on strings alone, how names come from a path ending in ".vok2" and how links to
 * recordings enter and leave remarks. The first tests check Dateinamen_Bilden and the single
 * predicates; the later ones chain the steps: Vertonungslink builds a link, Mit_Vertonungslink
 * appends it, Ohne_Vertonungslinks takes it out again and Eigene_Linknummern reads its number. The
 * hard cases are "#" in names, folders and remarks, since "###" is also the separator, and
 * learner's text that merely resembles a link.
 */
#include "voicing/namen.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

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
  // The bare ending is accepted: basisname is then empty, so the audio folder is called "-mp3".
  EXPECT_EQ(Dateinamen_Bilden(".vok2").Audiodatei(1), "-mp3/1.mp3");
  for (const char* name :
       {"abc", "", "Tee.väk2", "T.vok2 ", "T.vok", "T.xml"}) {
    EXPECT_THROW(Dateinamen_Bilden(name), Fehler) << name;
  }
}

TEST(Namen, LinksTragenKeinPraefixLangerWindowsPfade) {
  EXPECT_EQ(Dateinamen_Bilden("\\\\?\\C:\\Kurs\\T.vok2").Vertonungslink(3),
            "C:\\Kurs\\T-mp3/3.mp3");
  // For a network path the prefix is longer: dropping just "\\?\" would leave "UNC\srv\k", so
  // "\\?\UNC\" has to turn into "\\".
  EXPECT_EQ(Dateinamen_Bilden("\\\\?\\UNC\\srv\\k\\T.vok2").Vertonungslink(1),
            "\\\\srv\\k\\T-mp3/1.mp3");
  // Only the link is shortened: Audiodatei keeps the prefix, because Windows needs it to open
  // paths beyond the usual length limit.
  const Dateinamen t = Dateinamen_Bilden("\\\\?\\C:\\Kurs\\T.vok2");
  EXPECT_EQ(t.Audiodatei(3), "\\\\?\\C:\\Kurs\\T-mp3/3.mp3");  // the path
  EXPECT_EQ(t.eigener_name, "T");
  EXPECT_EQ(Dateinamen_Bilden("kurs/#1 Verben.vok2").eigener_name, "#1 Verben");
}

TEST(Namen, LinksInBemerkungen) {
  EXPECT_EQ(Mit_Vertonungslink("", "T-mp3/1.mp3"), "T-mp3/1.mp3");
  EXPECT_EQ(Mit_Vertonungslink("Tier", "T-mp3/2.mp3"), "Tier###T-mp3/2.mp3");
  EXPECT_TRUE(Hat_Vertonung("Tier###T-mp3/2.mp3"));
  // A plain search for ".mp3": a remark that mentions some song counts too, so such an entry is
  // skipped although it holds no link of the file.
  EXPECT_TRUE(Hat_Vertonung("siehe lied.mp3"));
  EXPECT_FALSE(Hat_Vertonung("lied.MP3"));
  EXPECT_FALSE(Hat_Vertonung("A###B"));

  // With a blank in the folder, the link counts only because its name is "T"; the same folder with
  // "L" stands among the non-links below. "-mp3/12.mp3" has another (empty) name and passes
  // because it has no blank.
  for (const char* link : {"T-mp3/1.mp3", "-mp3/12.mp3", "C:\\K\\T-mp3/3.mp3",
                           "Übungen/Wörter-mp3/10.mp3", "./T-mp3/4.mp3",
                           "C:\\Meine Kurse\\T-mp3/5.mp3"}) {
    EXPECT_TRUE(Ist_Vertonungslink(link, "T")) << link;
  }
  for (const char* kein :
       {"lied.mp3", "T-mp3/.mp3", "T-mp3/1.MP3", "T-mp3/1.mp3 ", "T-mp3\\1.mp3",
        "T-mp3/1a.mp3", "dogsong.mp3, Strophe 2", "Merke: T-mp3/2.mp3",
        "Hörbeispiel: Lektion1-mp3/3.mp3", "C:\\Meine Kurse\\L-mp3/5.mp3"}) {
    EXPECT_FALSE(Ist_Vertonungslink(kein, "T")) << kein;
  }
}

// What "-r" leaves of a remark: a link part goes only when it is one as a
// whole; every word the learner wrote stays.
TEST(Namen, EntfernenLaesstJedesWortDesLernenden) {
  struct Fall {
    const char* datei;
    const char* vorher;
    const char* nachher;
  };
  // In "Tier####1 Verben-mp3/2.mp3" the first three "#" separate and the fourth begins the name.
  // Cutting at the last three would leave "1 Verben-mp3/2.mp3", which has a blank and another
  // name, so nothing would be removed. "AT-mp3/7.mp3" isn't a link of T's own and goes by the rule
  // for links without a blank.
  for (const Fall& f : std::initializer_list<Fall>{
           {"T.vok2", "T-mp3/1.mp3", ""},
           {"T.vok2", "Tier###T-mp3/2.mp3###T-mp3/7.mp3", "Tier"},
           {"T.vok2", "###T-mp3/3.mp3", ""},
           {"T.vok2", "A###B", "A###B"},
           {"T.vok2", "siehe lied.mp3", "siehe lied.mp3"},
           {"T.vok2", "Hörbeispiel: Lektion1-mp3/3.mp3",
            "Hörbeispiel: Lektion1-mp3/3.mp3"},
           {"T.vok2", "Merke: T-mp3/2.mp3", "Merke: T-mp3/2.mp3"},
           {"T.vok2", "unregelmäßig###Tipp: Lieder-mp3/4.mp3",
            "unregelmäßig###Tipp: Lieder-mp3/4.mp3"},
           {"T.vok2", "Tier###Lektion1-mp3/3.mp3", "Tier"},
           {"T.vok2", "Tier###AT-mp3/7.mp3", "Tier"},
           {"T.vok2", "Tier###./T-mp3/2.mp3", "Tier"},
           {"T.vok2", "Tier###C:\\Meine Kurse\\T-mp3/2.mp3", "Tier"},
           {"kurs/T.vok2", "Tier###T-mp3/2.mp3", "Tier"},
           {"#1 Verben.vok2", "Tier####1 Verben-mp3/2.mp3", "Tier"},
           {"#1 Verben.vok2", "#1 Verben-mp3/1.mp3", ""},
           {"./#T.vok2", "Tier####T-mp3/1.mp3###kurs/#T-mp3/2.mp3", "Tier"},
       }) {
    const Dateinamen namen = Dateinamen_Bilden(f.datei);
    EXPECT_EQ(Ohne_Vertonungslinks(f.vorher, namen).text, f.nachher)
        << f.datei << ": " << f.vorher;
  }
}

// Voicing writes the link as the file was typed; "-r" by any spelling of
// the same file gives every remark back byte for byte.
TEST(Namen, VertonenUndEntfernenGibtJedeBemerkungZurueck) {
  // Each inner list spells one file in several ways, and each pair of spellings from it is tried:
  // one to write the link, one to remove it.
  const std::vector<std::vector<const char*>> schreibweisen = {
      {"T.vok2", "./T.vok2", "kurs/T.vok2", "C:\\Kurse\\T.vok2"},
      {"#1 Verben.vok2", "./#1 Verben.vok2", "/home/a b/#1 Verben.vok2"},
      {"Kurs###1.vok2", "x/Kurs###1.vok2"},
      {"##.vok2", "./##.vok2"},
  };
  for (const auto& namen : schreibweisen) {
    for (const char* vertont_als : namen) {
      for (const char* entfernt_als : namen) {
        // Remarks ending in "#" run into the separator: "x##" becomes "x#####T-mp3/7.mp3", and
        // just the last three "#" may go with the link. A remark that is itself a bare link is
        // absent, because removal would take it out as well.
        for (const char* bemerkung :
             {"Tier", "siehe lied.mp3", "Plural ### dogs", "A###", "###", "#",
              "x##", "a.mp3###b", "Lied: dogsong.mp3, Strophe 2",
              "T-mp3/1.mp3 (alt)", "Merke: T-mp3/2.mp3",
              "Hörbeispiel: Lektion 1-mp3/3.mp3"}) {
          const std::string vertont = Mit_Vertonungslink(
              bemerkung, Dateinamen_Bilden(vertont_als).Vertonungslink(7));
          const Bemerkung_Ohne_Links ohne =
              Ohne_Vertonungslinks(vertont, Dateinamen_Bilden(entfernt_als));
          EXPECT_TRUE(ohne.geaendert) << bemerkung;
          EXPECT_EQ(ohne.text, bemerkung)
              << vertont << " entfernt als " << entfernt_als;
        }
      }
    }
  }
  const Dateinamen t = Dateinamen_Bilden("T.vok2");
  EXPECT_FALSE(Ohne_Vertonungslinks("A###B", t).geaendert);
  EXPECT_FALSE(Ohne_Vertonungslinks("T-mp3/1.mp3 (alt)", t).geaendert);
}

// A folder part with "#" or "###" in it: voicing and "-r" by the same
// spelling give every remark back byte for byte (the link as this
// spelling writes it is one part, not cut at a "###" inside it).
TEST(Namen, RautenImOrdnerteilBleibenBeimLink) {
  // Cut at each "###", "A###B###Kurs###alt/T-mp3/3.mp3" would lose just "alt/T-mp3/3.mp3" and keep
  // a stray "Kurs"; the link as written has to be found first.
  for (const char* datei : {"#2 Englisch/Lektion.vok2", "Kurs###alt/T.vok2",
                            "a#/##/#T.vok2", "C:\\Kurse\\###\\T.vok2"}) {
    const Dateinamen namen = Dateinamen_Bilden(datei);
    for (const char* bemerkung :
         {"", "Tier", "x#", "A###B", "Tier###", "#", "###", "Merke: #"}) {
      const std::string vertont =
          Mit_Vertonungslink(bemerkung, namen.Vertonungslink(3));
      const Bemerkung_Ohne_Links ohne = Ohne_Vertonungslinks(vertont, namen);
      EXPECT_TRUE(ohne.geaendert) << datei << ": " << vertont;
      EXPECT_EQ(ohne.text, bemerkung) << datei << ": " << vertont;
      EXPECT_EQ(Eigene_Linknummern(vertont, namen),
                (std::vector<unsigned long>{3}))
          << datei << ": " << vertont;
    }
  }
}

// The numbers a file's remarks link to in its own folder, from any
// spelling of its name and wherever the link stands among the learner's
// words: a new word must never take one. Links of other files take none.
TEST(Namen, EigeneLinknummern) {
  const Dateinamen t = Dateinamen_Bilden("T.vok2");
  // The search is wider than removal: "Merke: T-mp3/1.mp3" stays in the remark under "-r" yet
  // blocks number 1. Numbers come in the order of the text, and one too large for unsigned long
  // yields no entry.
  const std::pair<const char*, std::vector<unsigned long>> faelle[] = {
      {"Tier###T-mp3/2.mp3###./T-mp3/11.mp3", {2, 11}},
      {"C:\\K\\T-mp3/5.mp3", {5}},
      {"Merke: T-mp3/1.mp3", {1}},
      {"Hörbeispiel: T-mp3/2.mp3", {2}},
      {"T-mp3/3.mp3 (von Anna gesprochen)", {3}},
      {"siehe T-mp3/4.mp3 und T-mp3/5.mp3", {4, 5}},
      {"Tier###Merke: T-mp3/6.mp3", {6}},
      {"T-mp3/7.mp3, T-mp3/8.mp3", {7, 8}},
      {"T-mp3/9.mp3\nweiter", {9}},
      {" T-mp3/10.mp3", {10}},
      {"Tier", {}},
      {"L-mp3/2.mp3", {}},
      {"T-mp3/x.mp3", {}},
      {"T-mp3/2.MP3", {}},
      {"T-mp3/99999999999999999999999.mp3", {}},
      {"siehe lied.mp3", {}},
  };
  for (const auto& [bemerkung, nummern] : faelle) {
    EXPECT_EQ(Eigene_Linknummern(bemerkung, t), nummern) << bemerkung;
  }
  EXPECT_EQ(Eigene_Linknummern("#T-mp3/3.mp3", Dateinamen_Bilden("#T.vok2")),
            (std::vector<unsigned long>{3}));
}

}  // namespace
}  // namespace zv
