/*
 * Tests the link removal pass on real files in a scratch folder. One test puts a table of remark
 * forms into a single file and compares console lines, saved bytes and folder content after one
 * run. The others make the run fail and check that the file keeps its bytes and that nothing is
 * left beside it.
 */
#include "voicing/entfernen.h"

#include <gtest/gtest.h>

#include "system/fehler.h"
#include "tests/einzellauf.h"
#include "tests/test_protokoll.h"
#include "tests/testhilfen.h"
#include "vocab/lesen.h"

namespace zv {
namespace {

// The declaration that the saved file begins with; the input below has none and gets it all the
// same.
const std::string kKopf = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";

std::string Satz(const char* bemerkung) {
  return std::string("<vokabelsatz><sprzwei>x</sprzwei>") + bemerkung +
         "</vokabelsatz>";
}

// The table's entries share one file and one run, so the expected console lines are simply joined
// in table order, and one wrong entry shows up as a difference in the whole text.
TEST(Links_Entfernen, BehandeltJedeBemerkungNachIhrerForm) {
  struct Fall {
    const char* vorher;  // the remark element as it stands in the file
    const char* nachher;
    // "None" stands for a remark without text. An extra empty line follows where a link was taken
    // out of a remark that contained "###"; a bare link such as "T-mp3/1.mp3" is removed without
    // one.
    const char* zeilen;  // console lines for this entry
  };
  const Fall faelle[] = {
      {"<bemerkung/>", "<bemerkung></bemerkung>", "None\n"},
      {"<bemerkung>Tier</bemerkung>", "<bemerkung>Tier</bemerkung>", "Tier\n"},
      {"<bemerkung>T-mp3/1.mp3</bemerkung>", "<bemerkung></bemerkung>",
       "T-mp3/1.mp3\n"},
      {"<bemerkung>Tier###T-mp3/2.mp3</bemerkung>",
       "<bemerkung>Tier</bemerkung>", "Tier###T-mp3/2.mp3\n\n"},
      {"<bemerkung>Tier###T-mp3/2.mp3###T-mp3/7.mp3</bemerkung>",
       "<bemerkung>Tier</bemerkung>", "Tier###T-mp3/2.mp3###T-mp3/7.mp3\n\n"},
      {"<bemerkung>###T-mp3/3.mp3</bemerkung>", "<bemerkung></bemerkung>",
       "###T-mp3/3.mp3\n\n"},
      {"<bemerkung>A###B</bemerkung>", "<bemerkung>A###B</bemerkung>",
       "A###B\n"},
      // Only what voicing writes is a link; the learner's ".mp3" stays.
      {"<bemerkung>siehe lied.mp3</bemerkung>",
       "<bemerkung>siehe lied.mp3</bemerkung>", "siehe lied.mp3\n"},
      {"<bemerkung>Lied: dogsong.mp3, Strophe 2</bemerkung>",
       "<bemerkung>Lied: dogsong.mp3, Strophe 2</bemerkung>",
       "Lied: dogsong.mp3, Strophe 2\n"},
      {"<bemerkung>a.mp3###b</bemerkung>", "<bemerkung>a.mp3###b</bemerkung>",
       "a.mp3###b\n"},
      {"<bemerkung>Tier###T-mp3/.mp3###T-mp3/1.MP3</bemerkung>",
       "<bemerkung>Tier###T-mp3/.mp3###T-mp3/1.MP3</bemerkung>",
       "Tier###T-mp3/.mp3###T-mp3/1.MP3\n"},
      // Every link part goes, wherever it stands; the rest stays whole.
      {"<bemerkung>Plural ### dogs###T-mp3/1.mp3</bemerkung>",
       "<bemerkung>Plural ### dogs</bemerkung>",
       "Plural ### dogs###T-mp3/1.mp3\n\n"},
      {"<bemerkung>T-mp3/1.mp3###Notiz</bemerkung>",
       "<bemerkung>Notiz</bemerkung>", "T-mp3/1.mp3###Notiz\n\n"},
      {"<bemerkung>x#####T-mp3/1.mp3</bemerkung>", "<bemerkung>x##</bemerkung>",
       "x#####T-mp3/1.mp3\n\n"},
      {"<bemerkung>C:\\Kurs\\T-mp3/12.mp3</bemerkung>",
       "<bemerkung></bemerkung>", "C:\\Kurs\\T-mp3/12.mp3\n"},
  };
  test::Arbeitsordner ordner;
  const std::string datei = ordner / "T.vok2";
  // The comment before the root is in the input only: the save does not keep it.
  std::string vorher = "<!-- Kommentar --><v>", nachher = kKopf + "<v>", zeilen;
  for (const Fall& f : faelle) {
    vorher += Satz(f.vorher);
    nachher += Satz(f.nachher);
    zeilen += f.zeilen;
  }
  // The UTF-8 letter comes back as the numeric reference &#228; in the saved form.
  vorher += "<k>K\xC3\xA4se</k></v>";
  nachher += "<k>K&#228;se</k></v>";
  test::Schreiben(datei, vorher);
  // A plain file stands where the audio folder would be. The removal must neither need a folder
  // there nor touch what has that name.
  test::Schreiben(ordner / "T-mp3", "bleibt");

  test::Test_Protokoll p;
  test::Links_Entfernen(datei, p.protokoll);
  EXPECT_EQ(p.aus.str(), zeilen + "Ende\n");
  EXPECT_EQ(test::Lesen(datei), test::Mit_Zeilenumbruch_Der_Plattform(nachher));
  // Just the two names from before the run: no backup, lock or temporary file may remain.
  EXPECT_EQ(test::Ordnerinhalt(ordner.Pfad()), "T-mp3 T.vok2");
}

struct Fehlerfall {
  const char* name;
  const char* inhalt;
  const char* meldungsteil;
  // GoogleTest finds this friend by the argument's type and prints the case name in place of the
  // raw bytes of the struct.
  friend void PrintTo(const Fehlerfall& f, std::ostream* o) { *o << f.name; }
};

class Links_Entfernen_Scheitert : public testing::TestWithParam<Fehlerfall> {};

TEST_P(Links_Entfernen_Scheitert, LaesstDieDateiByteGleich) {
  test::Arbeitsordner ordner;
  const std::string datei = ordner / "T.vok2";
  test::Schreiben(datei, GetParam().inhalt);
  test::Test_Protokoll p;
  try {
    test::Links_Entfernen(datei, p.protokoll);
    FAIL() << "kein Fehler";
  } catch (const Fehler& f) {
    EXPECT_NE(std::string(f.what()).find(GetParam().meldungsteil),
              std::string::npos)
        << f.what();
  }
  // The inputs carry no XML declaration, so even a save that changed no remark would be noticed
  // here.
  EXPECT_EQ(test::Lesen(datei), GetParam().inhalt);
  EXPECT_EQ(test::Ordnerinhalt(ordner.Pfad()), "T.vok2");
}

// In the first case the faulty entry is the second, so the run fails with one entry already
// handled; its work must not reach the file.
INSTANTIATE_TEST_SUITE_P(
    Links_Entfernen, Links_Entfernen_Scheitert,
    testing::Values(
        Fehlerfall{"ohne_bemerkung",
                   "<v><vokabelsatz><bemerkung>a###b.mp3</bemerkung>"
                   "</vokabelsatz><vokabelsatz/></v>",
                   "Bei Vokabel 2 fehlt die Angabe „bemerkung“"},
        Fehlerfall{"kaputtes_xml", "<v><vokabelsatz>", "Zeile 1"},
        // Read fine, but the name can't be written in the saved form.
        Fehlerfall{"nicht_speicherbar",
                   "<v><\xCE\xB1/><vokabelsatz><bemerkung>a###b.mp3"
                   "</bemerkung></vokabelsatz></v>",
                   "T.vok2“ kann nicht gespeichert werden: der Name"}),
    [](const auto& info) { return info.param.name; });

TEST(Links_Entfernen, FehlendeDateiIstEinFehler) {
  test::Arbeitsordner ordner;
  test::Test_Protokoll p;
  EXPECT_THROW(test::Links_Entfernen(ordner / "fehlt.vok2", p.protokoll),
               Fehler);
  // Opening a file that does not exist must not create it or leave a lock behind.
  EXPECT_EQ(test::Ordnerinhalt(ordner.Pfad()), "");
}

}  // namespace
}  // namespace zv
