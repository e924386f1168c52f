/*
 * Tests the voicing pass from the vocabulary file to the saved result: console lines, requests to
 * a fake speech service, recordings in the audio folder and the two sibling files. Most tests
 * share a fixture whose scratch folder is the working folder. Its helpers hand dienst_ to the
 * pass, so a test sets the service's behaviour there before a run and reads the requests from it
 * afterwards. A table of failures checks that the vocabulary file keeps its bytes, and the last
 * test runs the pass on a scripted file system instead of the disk.
 */
#include "voicing/erzeugen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "system/fehler.h"
#include "system/skript_dateisystem.h"
#include "tests/einzellauf.h"
#include "tests/test_protokoll.h"
#include "tests/test_sprachdienst.h"
#include "tests/testhilfen.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// The declaration of the saved form, whatever encoding the input declared: kVierSaetze says UTF-8
// and is still saved under this one.
const std::string kKopf = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";

// The voicing pass in a scratch folder that is the working folder, so that
// relative names behave as on the learner's command line.
class Vertonen : public testing::Test {
 protected:
  void SetUp() override {
    vorher_ = fs::current_path();
    fs::current_path(ordner_.Pfad());
  }
  // The working folder belongs to the whole process; without this step the next test would start
  // in the scratch folder of a finished one.
  void TearDown() override { fs::current_path(vorher_); }

  // Runs the pass, which must fail, and returns the failure's message.
  std::string Fehlermeldung(const std::string& filename) {
    test::Test_Protokoll p;
    try {
      test::Datei_Vertonen(filename, "en", dienst_, p.protokoll);
    } catch (const Fehler& f) {
      return f.what();
    }
    // FAIL() would return without a value, which a function returning a string can't do;
    // ADD_FAILURE() records the failure and goes on.
    ADD_FAILURE() << "kein Fehler für " << filename;
    return {};
  }

  // Runs the pass and returns its console lines.
  std::string Erzeugen(const std::string& filename,
                       const char* sprache = "en") {
    // Only the console lines in p.aus are returned. Notes and the "Fertig" line go to p.fehler, so
    // a test that needs them runs the pass itself.
    test::Test_Protokoll p;
    test::Datei_Vertonen(filename, sprache, dienst_, p.protokoll);
    return p.aus.str();
  }

  test::Arbeitsordner ordner_;
  // Shared by the runs within one test, so aufrufe adds up over them; GoogleTest builds a new
  // fixture, and with it a new service, for the next test.
  test::Test_Sprachdienst dienst_;
  fs::path vorher_;
};

// Two entries that both need a recording. There is no XML declaration in it, so a file that the
// pass had saved would differ from this text.
const char* kZweiSaetze() {
  return "<v><vokabelsatz><sprzwei>a</sprzwei><bemerkung/></vokabelsatz>"
         "<vokabelsatz><sprzwei>b</sprzwei><bemerkung/></vokabelsatz></v>";
}

// One entry of each kind: an empty remark, a remark with a note, an empty text, and a link already
// there. The third has no remark element and still passes, because the pass leaves an entry
// without text before it looks for the remark.
const char* kVierSaetze =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<vokabeln>\n"
    "<vokabelsatz><sprzwei>dog</sprzwei><bemerkung/><stand f=\"1\"/>"
    "</vokabelsatz>\n"
    "<vokabelsatz><sprzwei>cat</sprzwei><bemerkung>Tier</bemerkung>"
    "</vokabelsatz>\n"
    "<vokabelsatz><sprzwei></sprzwei></vokabelsatz>\n"
    "<vokabelsatz><sprzwei>bird</sprzwei><bemerkung>T-mp3/9.mp3</bemerkung>"
    "</vokabelsatz>\n"
    "</vokabeln>\n";

// A remark that mentions ".mp3" without a link keeps its entry from being
// voiced; one note at the end says so, naming the first such entry.
TEST_F(Vertonen, BemerkungMitMp3OhneLinkGibtEinenHinweis) {
  struct Fall {
    std::vector<const char*> bemerkungen;
    const char* hinweis;
  };
  // In the first case "T-mp3/9.mp3" counts as a link by its form, although no such file exists, so
  // only w1 is noted. In the second, w2 and w3 are both noted but just w2 is named. In the third,
  // a link into another folder, "Alt-mp3/3.mp3", is accepted by its form too, and no note appears.
  const Fall faelle[] = {
      {{"siehe lied.mp3", "T-mp3/9.mp3", ""},
       "Hinweis: „w1“ wurde nicht vertont: In der Bemerkung steht „.mp3“, "
       "aber kein Link auf eine Aufnahme. Zum Vertonen „.mp3“ aus der "
       "Bemerkung nehmen.\n"
       "Fertig: 1 Vokabel vertont; 2 ausgelassen.\n"},
      {{"Tier", "a.mp3", "T-mp3/1.mp3 (alt)###Notiz"},
       "Hinweis: 2 Vokabeln wurden nicht vertont, zuerst „w2“: In den "
       "Bemerkungen steht „.mp3“, aber kein Link auf eine Aufnahme. Zum "
       "Vertonen „.mp3“ aus den Bemerkungen nehmen.\n"
       "Fertig: 1 Vokabel vertont; 2 ausgelassen.\n"},
      {{"T-mp3/9.mp3", "Tier###Alt-mp3/3.mp3", "Tier"},
       "Fertig: 1 Vokabel vertont; 2 ausgelassen.\n"},
  };
  for (const Fall& fall : faelle) {
    // Recordings of the previous case would otherwise remain, and whether a remark leads to a
    // recording can depend on which files exist.
    fs::remove_all("T-mp3");
    std::string inhalt = "<v>";
    int wort = 0;
    for (const char* b : fall.bemerkungen) {
      inhalt += "<vokabelsatz><sprzwei>w" + std::to_string(++wort) +
                "</sprzwei><bemerkung>" + b + "</bemerkung></vokabelsatz>";
    }
    test::Schreiben("T.vok2", inhalt + "</v>");
    test::Test_Protokoll p;
    test::Datei_Vertonen("T.vok2", "en", dienst_, p.protokoll);
    EXPECT_EQ(p.fehler.str(), fall.hinweis) << fall.bemerkungen[0];
  }
}

TEST_F(Vertonen, VertontNurSaetzeMitTextOhneLink) {
  test::Schreiben("T.vok2", kVierSaetze);

  // A voiced entry prints its text and old remark before the request, then the old remark again,
  // the new one and an empty line. "None" stands for no text.
  EXPECT_EQ(Erzeugen("T.vok2", "fr"),
            "Ausgabefile: T.vok2\n"
            "dog\nNone\nNone\nT-mp3/1.mp3\n\n"
            "cat\nTier\nTier\nTier###T-mp3/2.mp3\n\n"
            "None\nLeere Vokabel, kein Tonfile erzeugt.\n"
            "bird\nT-mp3/9.mp3\n"
            "Vokabelsatz ausgelassen, weil Sprachdatei vorhanden.\n"
            "Ende\n");

  // ASSERT, not EXPECT: the next line indexes into the list and must not run on an empty one.
  ASSERT_EQ(dienst_.aufrufe.size(), 2u);
  EXPECT_EQ(dienst_.aufrufe[0].sprache, "fr");
  EXPECT_EQ(test::Lesen("T-mp3/1.mp3"), test::Test_Mp3("dog"));
  EXPECT_EQ(test::Lesen("T-mp3/2.mp3"), test::Test_Mp3("cat"));
  // The skipped entry links to 9.mp3, but the pass does not create that file; only the two voiced
  // entries have one.
  EXPECT_EQ(test::Ordnerinhalt("T-mp3"), "1.mp3 2.mp3");

  // Besides the new links, the saved form differs from the input in three ways: the declaration
  // names ISO-8859-1, the self-closed stand element has a separate end tag, and the line break
  // after the root is gone.
  const std::string neu =
      kKopf +
      "<vokabeln>\n"
      "<vokabelsatz><sprzwei>dog</sprzwei><bemerkung>T-mp3/1.mp3</bemerkung>"
      "<stand f=\"1\"></stand></vokabelsatz>\n"
      "<vokabelsatz><sprzwei>cat</sprzwei>"
      "<bemerkung>Tier###T-mp3/2.mp3</bemerkung></vokabelsatz>\n"
      "<vokabelsatz><sprzwei></sprzwei></vokabelsatz>\n"
      "<vokabelsatz><sprzwei>bird</sprzwei><bemerkung>T-mp3/9.mp3</bemerkung>"
      "</vokabelsatz>\n"
      "</vokabeln>";
  EXPECT_EQ(test::Lesen("T mit Audio.vok2"),
            test::Mit_Zeilenumbruch_Der_Plattform(neu));
  EXPECT_EQ(test::Lesen("T.vok2"), test::Mit_Zeilenumbruch_Der_Plattform(neu));
  // This copy is the content from before the run, byte for byte, with no change of line breaks,
  // hence no conversion in the comparison.
  EXPECT_EQ(test::Lesen("T ohne Audio.vok2"), kVierSaetze);
  EXPECT_EQ(test::Ordnerinhalt("."),
            "T mit Audio.vok2 T ohne Audio.vok2 T-mp3 T.vok2");
}

TEST_F(Vertonen, ZweiterLaufVertontNichtsUndErsetztOhneAudio) {
  test::Schreiben("T.vok2", kVierSaetze);
  Erzeugen("T.vok2");
  const std::string vertont = test::Lesen("T.vok2");

  EXPECT_EQ(Erzeugen("T.vok2"),
            "Ausgabefile: T.vok2\n"
            "dog\nT-mp3/1.mp3\n"
            "Vokabelsatz ausgelassen, weil Sprachdatei vorhanden.\n"
            "cat\nTier###T-mp3/2.mp3\n"
            "Vokabelsatz ausgelassen, weil Sprachdatei vorhanden.\n"
            "None\nLeere Vokabel, kein Tonfile erzeugt.\n"
            "bird\nT-mp3/9.mp3\n"
            "Vokabelsatz ausgelassen, weil Sprachdatei vorhanden.\n"
            "Ende\n");
  EXPECT_EQ(dienst_.aufrufe.size(), 2u);  // only those of the first run
  EXPECT_EQ(test::Lesen("T.vok2"), vertont);
  // The copy without audio holds what stood in the file before the latest run. After the second
  // run that is the content with links, no longer kVierSaetze.
  EXPECT_EQ(test::Lesen("T ohne Audio.vok2"), vertont);
}

// Numbers 1 and 3 are taken, so the search fills the gap first: "a" gets 2, "b" starts at 3 and
// moves on to 4, "c" gets 5. The files already there keep their content.
TEST_F(Vertonen, NimmtDieNaechstenFreienNummern) {
  fs::create_directory("T-mp3");
  test::Schreiben("T-mp3/1.mp3", "alt1");
  test::Schreiben("T-mp3/3.mp3", "alt3");
  test::Schreiben(
      "T.vok2",
      "<v><vokabelsatz><sprzwei>a</sprzwei><bemerkung/></vokabelsatz>"
      "<vokabelsatz><sprzwei>b</sprzwei><bemerkung/></vokabelsatz>"
      "<vokabelsatz><sprzwei>c</sprzwei><bemerkung/></vokabelsatz>"
      "</v>");
  Erzeugen("T.vok2");
  ASSERT_EQ(dienst_.aufrufe.size(), 3u);
  EXPECT_EQ(test::Lesen("T-mp3/2.mp3"), test::Test_Mp3("a"));
  EXPECT_EQ(test::Lesen("T-mp3/4.mp3"), test::Test_Mp3("b"));
  EXPECT_EQ(test::Lesen("T-mp3/5.mp3"), test::Test_Mp3("c"));
  EXPECT_EQ(test::Lesen("T-mp3/1.mp3"), "alt1");
  EXPECT_EQ(test::Lesen("T-mp3/3.mp3"), "alt3");
}

TEST_F(Vertonen, EineInzwischenVergebeneNummerWirdNichtUeberschrieben) {
  // Another program puts its file under the number the pass probed free,
  // while the service speaks: the recording goes to the next number.
  test::Schreiben(
      "T.vok2",
      "<v><vokabelsatz><sprzwei>a</sprzwei><bemerkung/></vokabelsatz></v>");
  // The hook runs while a request is being answered. Aufnahme_Ablegen looks for a number only
  // after the answer, so it finds 1 occupied and stores the recording as 2; the link must name 2
  // as well.
  dienst_.waehrenddessen = [] {
    if (!fs::exists("T-mp3/1.mp3")) {
      fs::create_directory("T-mp3");
      test::Schreiben("T-mp3/1.mp3", "fremd");
    }
  };
  Erzeugen("T.vok2");
  EXPECT_EQ(test::Lesen("T-mp3/1.mp3"), "fremd");
  EXPECT_EQ(test::Lesen("T-mp3/2.mp3"), test::Test_Mp3("a"));
  EXPECT_NE(test::Lesen("T.vok2").find("<bemerkung>T-mp3/2.mp3</bemerkung>"),
            std::string::npos);
}

TEST_F(Vertonen, InDerZwischenzeitGeaenderteDateiWirdNichtUeberschrieben) {
  // The trainer saves new results while the service speaks the first
  // word: the run ends before the second one.
  test::Schreiben("T.vok2", kZweiSaetze());
  const std::string vom_trainer = std::string(kZweiSaetze()) + "<!-- neu -->";
  // The file is compared before each request, so the change made during the first one is noticed
  // at the second entry. By then 1.mp3 is stored, which is why one recording and one request
  // remain.
  dienst_.waehrenddessen = [&] { test::Schreiben("T.vok2", vom_trainer); };
  EXPECT_NE(Fehlermeldung("T.vok2").find(
                "„T.vok2“ wurde von einem anderen Programm (etwa dem "
                "Vokabeltrainer) geändert"),
            std::string::npos);
  EXPECT_EQ(test::Lesen("T.vok2"), vom_trainer);
  EXPECT_EQ(test::Ordnerinhalt("."), "T-mp3 T.vok2");
  EXPECT_EQ(test::Ordnerinhalt("T-mp3"), "1.mp3");
  EXPECT_EQ(dienst_.aufrufe.size(), 1u);
}

// Two spaces are a text: they are requested and reach the service untrimmed. The second entry is
// left out because its remark mentions ".mp3", which leaves one request.
TEST_F(Vertonen, LeerzeichenTextUndErwaehnteMp3) {
  test::Schreiben(
      "T.vok2",
      "<v><vokabelsatz><sprzwei>  </sprzwei><bemerkung/></vokabelsatz>"
      "<vokabelsatz><sprzwei>x</sprzwei><bemerkung>siehe lied.mp3</bemerkung>"
      "</vokabelsatz></v>");
  Erzeugen("T.vok2");
  ASSERT_EQ(dienst_.aufrufe.size(), 1u);
  EXPECT_EQ(dienst_.aufrufe[0].text, "  ");
}

TEST_F(Vertonen, NurDateienAufVok2) {
  const char* inhalt =
      "<v><vokabelsatz><sprzwei>a</sprzwei><bemerkung/></vokabelsatz></v>";
  // Any letter case of the ending will do.
  test::Schreiben("Gross.VOK2", inhalt);
  Erzeugen("Gross.VOK2");
  EXPECT_EQ(test::Ordnerinhalt("."),
            "Gross mit Audio.vok2 Gross ohne Audio.vok2 Gross-mp3 Gross.VOK2");
  // Taken away so that the last listing shows no audio folder at all unless a refused name had
  // made one.
  fs::remove_all("Gross-mp3");

  // Other names would share folders and backups with other files.
  for (const char* name : {"Lektion1.xml", "abc", "kurs.vok", "x.vok2.bak"}) {
    test::Schreiben(name, inhalt);
    EXPECT_EQ(Fehlermeldung(name),
              "Die Datei „" + std::string(name) +
                  "“ ist keine Vokabeldatei: Der Name einer Vokabeldatei "
                  "endet auf „.vok2“.");
    EXPECT_EQ(test::Lesen(name), inhalt);
    fs::remove(name);
  }
  EXPECT_EQ(test::Ordnerinhalt("."),
            "Gross mit Audio.vok2 Gross ohne Audio.vok2 Gross.VOK2");
  // Still the one request of Gross.VOK2: a refused name never gets as far as the service.
  EXPECT_EQ(dienst_.aufrufe.size(), 1u);
}

// Links are built from the file name as it was given, so an absolute path yields
// "<folder>/T-mp3/1.mp3" where "T.vok2" alone yields "T-mp3/1.mp3".
TEST_F(Vertonen, AbsoluterPfadGibtAbsoluteLinks) {
  const std::string datei = ordner_ / "T.vok2";
  test::Schreiben(datei,
                  "<v><vokabelsatz><sprzwei>a</sprzwei><bemerkung/>"
                  "</vokabelsatz></v>");
  Erzeugen(datei);
  EXPECT_NE(test::Lesen(datei).find("<bemerkung>" + (ordner_ / "T-mp3/1.mp3") +
                                    "</bemerkung>"),
            std::string::npos);
}

// Each failure ends the pass with a Fehler and leaves the vocabulary file
// as it was, with no sibling files.
struct Fehlerfall {
  const char* name;
  const char* inhalt;
  // The request, counted from 1, from which the service fails; 0 means that it does not fail.
  int dienst_scheitert_ab;
  // Runs after the vocabulary file is written and before the pass; null where the case needs no
  // preparation.
  void (*vorbereiten)();
  const char* meldungsteil;
  friend void PrintTo(const Fehlerfall& f, std::ostream* o) { *o << f.name; }
};

// WithParamInterface adds only the parameter, since Vertonen already brings testing::Test and the
// change of working folder.
class Vertonen_Scheitert : public Vertonen,
                           public testing::WithParamInterface<Fehlerfall> {};

TEST_P(Vertonen_Scheitert, LaesstDieVokabeldateiUnberuehrt) {
  const Fehlerfall& fall = GetParam();
  test::Schreiben("T.vok2", fall.inhalt);
  if (fall.vorbereiten) fall.vorbereiten();
  test::Test_Sprachdienst dienst(fall.dienst_scheitert_ab);
  test::Test_Protokoll p;
  try {
    test::Datei_Vertonen("T.vok2", "en", dienst, p.protokoll);
    FAIL() << "kein Fehler";
  } catch (const Fehler& f) {
    EXPECT_NE(std::string(f.what()).find(fall.meldungsteil), std::string::npos)
        << f.what();
  }
  EXPECT_EQ(test::Lesen("T.vok2"), fall.inhalt);
  // Neither sibling may exist: each of these failures comes before the save begins.
  EXPECT_FALSE(fs::exists("T mit Audio.vok2"));
  EXPECT_FALSE(fs::exists("T ohne Audio.vok2"));
}

// In "dienst" the first entry is voiced, but its link exists only in memory when the second fails.
// In "audiodatei_ist_ordner" a folder occupies the name 1.mp3: it is not a file, so the number
// counts as free, and the failed write ends the run instead of moving on to 2.
INSTANTIATE_TEST_SUITE_P(
    Vertonen, Vertonen_Scheitert,
    testing::Values(
        Fehlerfall{"dienst", kZweiSaetze(), 2, nullptr,
                   "Der Sprachdienst ist nicht erreichbar.\nAngehalten bei "
                   "Vokabel 2 von 2; die Vokabeldatei ist unverändert."},
        Fehlerfall{"ohne_sprzwei",
                   "<v><vokabelsatz><bemerkung/></vokabelsatz></v>", 0, nullptr,
                   "Bei Vokabel 1 fehlt die Angabe „sprzwei“"},
        Fehlerfall{"ohne_bemerkung",
                   "<v><vokabelsatz><sprzwei>a</sprzwei></vokabelsatz></v>", 0,
                   nullptr, "Bei Vokabel 1 fehlt die Angabe „bemerkung“"},
        Fehlerfall{"kaputtes_xml", "<v><vokabelsatz></v>", 0, nullptr,
                   "„T.vok2“ kann nicht gelesen werden: Zeile 1"},
        Fehlerfall{"ordner_ist_datei", kZweiSaetze(), 0,
                   [] { test::Schreiben("T-mp3", ""); },
                   "Der Ordner „T-mp3“ kann nicht angelegt werden"},
        Fehlerfall{"audiodatei_ist_ordner", kZweiSaetze(), 0,
                   [] { fs::create_directories("T-mp3/1.mp3"); },
                   "„T-mp3/1.mp3“ kann nicht geschrieben werden"}),
    [](const auto& info) { return info.param.name; });

TEST_F(Vertonen, FehlschlagBehaeltFertigeAufnahmen) {
  test::Schreiben("T.vok2", kZweiSaetze());
  test::Test_Sprachdienst dienst(2);
  test::Test_Protokoll p;
  EXPECT_THROW(test::Datei_Vertonen("T.vok2", "en", dienst, p.protokoll),
               Fehler);
  // A recording is stored as soon as it arrives, not at the end, so the first one outlives the
  // failure of the second.
  EXPECT_EQ(test::Ordnerinhalt("T-mp3"), "1.mp3");
  // The lines stop after the text and old remark of "b", which are printed before the request;
  // "Ende" belongs to a finished save and does not appear.
  EXPECT_EQ(p.aus.str(),
            "Ausgabefile: T.vok2\na\nNone\nNone\nT-mp3/1.mp3\n\nb\nNone\n");
}

// XML allows no character references in element names, so this name has no way into the saved
// form. It stands after the entry, so an empty request list shows that the whole document was
// checked first.
TEST_F(Vertonen, WasNichtGespeichertWerdenKannScheitertVorDerErstenAnfrage) {
  // A name that ISO-8859-1 can't hold: found before the service is paid.
  const std::string inhalt =
      "<v><vokabelsatz><sprzwei>a</sprzwei><bemerkung/></vokabelsatz>"
      "<\xCE\xA9/></v>";
  test::Schreiben("T.vok2", inhalt);
  EXPECT_NE(Fehlermeldung("T.vok2").find(
                "„T mit Audio.vok2“ kann nicht gespeichert werden: der Name "
                "„\xCE\xA9“ enthält ein Zeichen"),
            std::string::npos);
  EXPECT_TRUE(dienst_.aufrufe.empty());
  EXPECT_EQ(test::Lesen("T.vok2"), inhalt);
}

// A failure over a long text quotes only its beginning, once; the entry's
// number to find it by, and that the file is as it was, follow.
TEST_F(Vertonen, LangerTextWirdNurAngefangenZitiert) {
  const std::string lang(5000, 'a');
  test::Schreiben("T.vok2",
                  "<v><vokabelsatz><sprzwei>b</sprzwei><bemerkung/>"
                  "</vokabelsatz><vokabelsatz><sprzwei>" +
                      lang + "</sprzwei><bemerkung/></vokabelsatz></v>");
  test::Test_Sprachdienst dienst(2);
  // The cause kText makes the stop message name the word. The first request succeeds and the
  // second gets this failure.
  dienst.fehler = Fehler("Der Sprachdienst lehnt den Text ab.",
                         Fehler::Art::kEndgueltig, Fehler::Ursache::kText);
  // Fehlermeldung always runs with dienst_, so the prepared service has to take its place.
  dienst_ = std::move(dienst);
  // The text is cut after 60 of its 5000 letters. No sentence about recordings kept for the next
  // start follows, although "b" was voiced: this service reports none as cached or kept.
  EXPECT_EQ(Fehlermeldung("T.vok2"),
            "„" + lang.substr(0, 60) +
                "…“ konnte nicht vertont werden. Der Sprachdienst lehnt den "
                "Text ab.\nAngehalten bei Vokabel 2 von 2; die "
                "Vokabeldatei ist unverändert.");
}

TEST_F(Vertonen, KeineAudiodatenWerdenWederGespeichertNochVerlinkt) {
  test::Schreiben("T.vok2", kZweiSaetze());
  // Just the first three bytes of an ID3 tag header, too short to be a tag, let alone a recording.
  dienst_.antwort = "ID3";
  EXPECT_EQ(Fehlermeldung("T.vok2"),
            "Der Sprachdienst hat statt einer Aufnahme etwas Unbrauchbares "
            "geschickt.\nBitte später noch einmal versuchen. (keine gültige "
            "MP3, sondern ein abgeschnittenes ID3-Tag)\nAngehalten bei "
            "Vokabel 1 von 2; die Vokabeldatei ist unverändert.");
  // The folder is there but empty: the folder is made before the file is read, and the answer is
  // checked before anything is stored.
  EXPECT_EQ(test::Ordnerinhalt("T-mp3"), "");
  EXPECT_EQ(test::Lesen("T.vok2"), kZweiSaetze());
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// An entry without a remark element fails once its text is shown, as the
// lines of every entry begin with its text.
TEST(Vertonen_Zeilen, SatzOhneBemerkungZeigtSeinenTextVorDemFehler) {
  // Without the fixture the working folder is not the scratch folder, so the file is named by its
  // full path, and the expected lines and link carry that path too.
  test::Arbeitsordner ordner;
  const std::string datei = ordner / "T.vok2";
  test::Schreiben(datei,
                  "<v><vokabelsatz><sprzwei>a</sprzwei><bemerkung/>"
                  "</vokabelsatz><vokabelsatz><sprzwei>b</sprzwei>"
                  "</vokabelsatz></v>");
  test::Test_Sprachdienst dienst;
  test::Test_Protokoll p;
  EXPECT_THROW(test::Datei_Vertonen(datei, "en", dienst, p.protokoll), Fehler);
  // The division binds tighter than the plus, so the path to "T" is built first and "-mp3/1.mp3"
  // is then appended to it. For "b" only the text appears, with no line for a remark.
  EXPECT_EQ(p.aus.str(), "Ausgabefile: " + datei + "\na\nNone\nNone\n" +
                             ordner / "T" + "-mp3/1.mp3\n\nb\n");
}

// The whole pass on the scripted file system: the audio folder is made
// before the file is read (that one level only), so a file that can't be
// read leaves it made; a file in its place ends the run there; the
// recordings and the saves go through the file system the run is given.
TEST(Vertonen_Auf_Skript, AudioordnerVorDemLesen) {
  struct Fall {
    const char* wie;
    std::string inhalt;
    bool datei_im_weg;
    const char* fehler;  // "" where the run succeeds
    bool ordner_danach;
  };
  const Fall faelle[] = {
      {"gelingt", kZweiSaetze(), false, "", true},
      {"unlesbar", "<v><vokabelsatz></v>", false,
       "„Kurs/T.vok2“ kann nicht gelesen werden: Zeile 1", true},
      {"Datei im Weg", kZweiSaetze(), true,
       "Der Ordner „Kurs/T-mp3“ kann nicht angelegt werden: Es gibt schon "
       "eine Datei dieses Namens.",
       false},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.wie);
    // A new file system for each case, so that neither files nor folders carry over.
    test::Skript_Dateisystem s;
    // Only the parent folder is given; "Kurs/T-mp3" has to come from the pass itself.
    s.ordner.insert("Kurs");
    s.Speichern("Kurs/T.vok2", fall.inhalt);
    if (fall.datei_im_weg) s.Speichern("Kurs/T-mp3", "");
    test::Test_Sprachdienst dienst;
    test::Test_Protokoll p;
    std::string fehler;
    try {
      test::Datei_Vertonen("Kurs/T.vok2", "en", dienst, p.protokoll, s);
    } catch (const Fehler& f) {
      fehler = f.what();
    }
    // Searching for "" succeeds at position 0 in any string, so for the successful case this line
    // proves nothing; the comparison of fehler with "" further down does.
    EXPECT_NE(fehler.find(fall.fehler), std::string::npos) << fehler;
    EXPECT_EQ(s.ordner.contains("Kurs/T-mp3"), fall.ordner_danach);
    if (*fall.fehler != '\0') {
      EXPECT_EQ(s.dateien["Kurs/T.vok2"], fall.inhalt);
      // Both failing cases end before the service is asked for anything.
      EXPECT_TRUE(dienst.aufrufe.empty());
      continue;
    }
    EXPECT_EQ(fehler, "");
    EXPECT_TRUE(s.dateien.contains("Kurs/T-mp3/1.mp3"));
    EXPECT_TRUE(s.dateien.contains("Kurs/T-mp3/2.mp3"));
    EXPECT_EQ(s.dateien["Kurs/T ohne Audio.vok2"], kZweiSaetze());
    EXPECT_NE(s.dateien["Kurs/T.vok2"].find("Kurs/T-mp3/2.mp3"),
              std::string::npos);
    // After a successful run the file and its with-audio sibling hold the same content.
    EXPECT_EQ(s.dateien["Kurs/T.vok2"], s.dateien["Kurs/T mit Audio.vok2"]);
    // No temporary file of the saves may be left once the run has succeeded.
    EXPECT_TRUE(s.Temporaere().empty());
  }
}

}  // namespace
}  // namespace zv
