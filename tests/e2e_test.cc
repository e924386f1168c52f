// End-to-end tests: the built program, run as a learner runs it, against
// the stand-in speech service.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>

#include "tests/ersatzdienst.h"
#include "tests/mp3_dekodieren.h"
#include "tests/prozess.h"
#include "tests/testhilfen.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::Ersatzdienst;
using test::Lesen;
using test::Schreiben;

const std::string kStart = "Start0\nProgrammstart\n";

std::string Hilfetext() {
  const char* quellen = std::getenv("ZV_QUELLEN");
  return Lesen(fs::path(quellen ? quellen : ".") / "tests/daten/hilfe.txt");
}

class Programm : public testing::Test {
 protected:
  test::Lauf Starten(const std::vector<std::string>& argumente) {
    return test::Ausfuehren(argumente, ordner_.Pfad().string());
  }
  fs::path Im_Ordner(const std::string& name) { return ordner_.Pfad() / name; }

  test::Arbeitsordner ordner_;
  Ersatzdienst ersatz_;
};

TEST_F(Programm, ZeigtDieHilfeByteGenau) {
  const test::Lauf lauf = Starten({});
  EXPECT_EQ(lauf.status, 0);
  EXPECT_EQ(lauf.aus, kStart + Hilfetext());
  EXPECT_EQ(lauf.fehler, "");
}

TEST_F(Programm, AntwortetAufFehlgebrauchMitDerHilfe) {
  Schreiben(Im_Ordner("T.vok2"), "<v/>");
  struct Fall {
    std::vector<std::string> argumente;
    std::string vorher;  // lines before the help
  };
  const Fall faelle[] = {
      {{"-h", "T.vok2"}, ""},
      {{"-l", "fr", "fehlt.vok2"}, "Sprache wird: fr\n"},
      {{"-l", "fr", "-r", "T.vok2"}, "Sprache wird: fr\n"},
      {{"-r"}, ""},
      {{"-H", "T.vok2"}, ""},
      {{"."}, ""},
  };
  for (const Fall& f : faelle) {
    const test::Lauf lauf = Starten(f.argumente);
    EXPECT_EQ(lauf.status, 0) << f.argumente[0];
    EXPECT_EQ(lauf.aus, kStart + f.vorher + Hilfetext()) << f.argumente[0];
  }
  EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), "<v/>");
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), "T.vok2");
}

TEST_F(Programm, MinusLOhneSpracheIstEinFehler) {
  const test::Lauf lauf = Starten({"-l"});
  EXPECT_EQ(lauf.status, 1);
  EXPECT_EQ(lauf.aus, kStart);
  EXPECT_NE(lauf.fehler.find("Fehler: Nach „-l“ fehlt die Sprache"),
            std::string::npos)
      << lauf.fehler;
}

const char* kVierSaetze =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
    "<!-- vom Trainer -->\n"
    "<vokabeln>\n"
    "  <vokabelsatz><sprzwei>dog</sprzwei><bemerkung/></vokabelsatz>\n"
    "  <vokabelsatz><sprzwei>cat</sprzwei><bemerkung>Tier</bemerkung>"
    "</vokabelsatz>\n"
    "  <vokabelsatz><sprzwei/><bemerkung/></vokabelsatz>\n"
    "  <vokabelsatz><sprzwei>K\xE4se</sprzwei><bemerkung>T-mp3/9.mp3"
    "</bemerkung><stand fach=\"2\"/></vokabelsatz>\n"
    "</vokabeln>\n";

// The lines of voicing kVierSaetze again after a run and "-r": "-r" also
// took the link of "Käse" away.
const char* kNachMinusRNeuVertont =
    "Ausgabefile: T.vok2\n"
    "dog\nNone\nNone\nT-mp3/3.mp3\n\n"
    "cat\nTier\nTier\nTier###T-mp3/4.mp3\n\n"
    "None\nLeere Vokabel, kein Tonfile erzeugt.\n"
    "Käse\nNone\nNone\nT-mp3/5.mp3\n\n"
    "Ende\n";

TEST_F(Programm, VertontEineDateiUeberEineVerbindung) {
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  const test::Lauf lauf = Starten({"-l", "fr", "-s", ersatz_.Url(), "T.vok2"});
  EXPECT_EQ(lauf.status, 0) << lauf.fehler;
  EXPECT_EQ(lauf.aus, kStart +
                          "Sprache wird: fr\n"
                          "Ausgabefile: T.vok2\n"
                          "dog\nNone\nNone\nT-mp3/1.mp3\n\n"
                          "cat\nTier\nTier\nTier###T-mp3/2.mp3\n\n"
                          "None\nLeere Vokabel, kein Tonfile erzeugt.\n"
                          "Käse\nT-mp3/9.mp3\n"
                          "Vokabelsatz ausgelassen, weil Sprachdatei "
                          "vorhanden.\n"
                          "Ende\n");
  // The last line says what was done.
  EXPECT_EQ(lauf.fehler, "Fertig: 2 Vokabeln vertont; 2 ausgelassen.\n");
  EXPECT_EQ(Lesen(Im_Ordner("T-mp3/1.mp3")), test::Test_Mp3());
  EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("T-mp3")), "1.mp3 2.mp3");
  EXPECT_EQ(Lesen(Im_Ordner("T ohne Audio.vok2")), kVierSaetze);
  const std::string vertont = Lesen(Im_Ordner("T.vok2"));
  EXPECT_EQ(Lesen(Im_Ordner("T mit Audio.vok2")), vertont);
  EXPECT_NE(vertont.find("<bemerkung>Tier###T-mp3/2.mp3</bemerkung>"),
            std::string::npos);
  EXPECT_NE(vertont.find("<sprzwei>K&#228;se</sprzwei>"), std::string::npos);

  const auto anfragen = ersatz_.Anfragen();
  ASSERT_EQ(anfragen.size(), 2u);
  EXPECT_EQ(anfragen[0].text, "dog");
  EXPECT_EQ(anfragen[1].sprache, "fr");
  EXPECT_EQ(ersatz_.Verbindungen(), 1u);
}

struct Dienstfehler {
  const char* name;
  Ersatzdienst::Verhalten verhalten;
  const char* meldungsteil;
  // Followed by the advice to use the offline voice.
  bool offline_rat;
  // The word is named as the cause (not for a failure of the service).
  bool nennt_wort;
  friend void PrintTo(const Dienstfehler& f, std::ostream* o) { *o << f.name; }
};

class Programm_Dienstfehler : public Programm,
                              public testing::WithParamInterface<Dienstfehler> {
};

TEST_P(Programm_Dienstfehler, EndetMitStatusEinsUndUnberuehrterDatei) {
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  // The second request fails: the first recording stays, complete.
  ersatz_.Verhalten_Setzen(GetParam().verhalten, 2);
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"});
  EXPECT_EQ(lauf.status, 1);
  EXPECT_EQ(lauf.fehler.find("Fehler: „cat“ konnte nicht vertont werden. ") !=
                std::string::npos,
            GetParam().nennt_wort)
      << lauf.fehler;
  EXPECT_NE(lauf.fehler.find(GetParam().meldungsteil), std::string::npos)
      << lauf.fehler;
  EXPECT_NE(lauf.fehler.find("\nAngehalten bei Vokabel 2 von 4; die "
                             "Vokabeldatei ist unverändert. Die eine schon "
                             "gesprochene Vokabel wird beim nächsten Start "
                             "nicht noch einmal angefragt.\n"),
            std::string::npos)
      << lauf.fehler;
#ifdef ZV_OFFLINE_STIMME
  EXPECT_EQ(
      lauf.fehler.find("\nHinweis: Ohne Internet spricht die "
                       "Offline-Stimme: „-s offline“") != std::string::npos,
      GetParam().offline_rat)
      << lauf.fehler;
#endif
  EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), kVierSaetze);
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), "T-mp3 T.vok2");
  EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("T-mp3")), "1.mp3");
  EXPECT_EQ(Lesen(Im_Ordner("T-mp3/1.mp3")), test::Test_Mp3());
  // Lines printed before the failure stay printed.
  EXPECT_NE(lauf.aus.find("cat\nTier\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Programm, Programm_Dienstfehler,
    testing::Values(
        Dienstfehler{"status500", Ersatzdienst::Verhalten::kStatus500,
                     "(HTTP\u00A0500)", true, false},
        Dienstfehler{"status429", Ersatzdienst::Verhalten::kStatus429,
                     "(HTTP\u00A0429)", true, false},
        Dienstfehler{"status400", Ersatzdienst::Verhalten::kStatus400,
                     "lehnt die Anfrage ab. (HTTP\u00A0400)", false, true},
        Dienstfehler{"webseite", Ersatzdienst::Verhalten::kWebseite, "Webseite",
                     true, false},
        Dienstfehler{"abgeschnitten", Ersatzdienst::Verhalten::kAbgeschnitten,
                     "mitten in einer Antwort getrennt", false, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(Programm, UnbekannterDienstEndetVorDemDurchgang) {
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  const test::Lauf lauf = Starten({"-s", "irgendwas", "T.vok2"});
  EXPECT_EQ(lauf.status, 1);
  EXPECT_EQ(lauf.aus, kStart);
  EXPECT_NE(lauf.fehler.find("Unbekannter Sprachdienst „irgendwas“"),
            std::string::npos);
  EXPECT_NE(lauf.fehler.find("„offline-langsam“"), std::string::npos)
      << lauf.fehler;
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), "T.vok2");
}

// A learner who practised in "T mit Audio.vok2" after voicing, and then
// voices T.vok2 again: nothing is voiced or changed, the message names
// both files; following its advice for the practised file keeps every
// result and voices the new word.
TEST_F(Programm, GeuebteKopieWirdNichtUeberschrieben) {
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  ASSERT_EQ(Starten({"-s", ersatz_.Url(), "T.vok2"}).status, 0);
  const auto spaeter = [&](const char* name, int sekunden) {
    fs::last_write_time(Im_Ordner(name), fs::last_write_time(Im_Ordner(name)) +
                                             std::chrono::seconds(sekunden));
  };
  // A new word in the file, then practice in the copy with the audio.
  std::string neu = Lesen(Im_Ordner("T.vok2"));
  neu.insert(neu.find("</vokabeln>"),
             "<vokabelsatz><sprzwei>bird</sprzwei><bemerkung/></vokabelsatz>");
  Schreiben(Im_Ordner("T.vok2"), neu);
  spaeter("T.vok2", 2);
  std::string geuebt = Lesen(Im_Ordner("T mit Audio.vok2"));
  geuebt.insert(geuebt.find("<sprzwei>dog"), "<lernstand fach=\"4\"/>");
  Schreiben(Im_Ordner("T mit Audio.vok2"), geuebt);
  spaeter("T mit Audio.vok2", 4);
  const std::string ohne = Lesen(Im_Ordner("T ohne Audio.vok2"));

  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"});
  EXPECT_EQ(lauf.status, 1);
  EXPECT_NE(lauf.fehler.find("In „T mit Audio.vok2“ wurde nach dem letzten "
                             "Vertonen geübt"),
            std::string::npos)
      << lauf.fehler;
  EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), neu);
  EXPECT_EQ(Lesen(Im_Ordner("T mit Audio.vok2")), geuebt);
  EXPECT_EQ(Lesen(Im_Ordner("T ohne Audio.vok2")), ohne);
  EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("T-mp3")), "1.mp3 2.mp3");

  // "Weiter mit „T mit Audio.vok2“": delete T.vok2, rename, voice again.
  fs::remove(Im_Ordner("T.vok2"));
  fs::rename(Im_Ordner("T mit Audio.vok2"), Im_Ordner("T.vok2"));
  ASSERT_EQ(Starten({"-s", ersatz_.Url(), "T.vok2"}).status, 0);
  EXPECT_NE(Lesen(Im_Ordner("T.vok2")).find("<lernstand fach=\"4\">"),
            std::string::npos);
}

TEST_F(Programm, KaputteDateiWirdMitNamenZeileUndSpalteGemeldet) {
  Schreiben(Im_Ordner("T.vok2"), "<v>\n<vokabelsatz>\n</v>");
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"});
  EXPECT_EQ(lauf.status, 1);
  EXPECT_NE(lauf.fehler.find("Die Datei „T.vok2“ kann nicht gelesen werden: "
                             "Zeile 3, Spalte 3"),
            std::string::npos)
      << lauf.fehler;
  EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), "<v>\n<vokabelsatz>\n</v>");
}

TEST_F(Programm, LinksEntfernenUndNeuVertonen) {
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  ASSERT_EQ(Starten({"-s", ersatz_.Url(), "T.vok2"}).status, 0);

  const test::Lauf entfernt = Starten({"-r", "T.vok2", "G"});
  EXPECT_EQ(entfernt.status, 0) << entfernt.fehler;
  EXPECT_EQ(entfernt.aus, kStart +
                              "Vertonungslinks werden entfernt aus: T.vok2\n"
                              "T-mp3/1.mp3\n"
                              "Tier###T-mp3/2.mp3\n\n"
                              "None\n"
                              "T-mp3/9.mp3\n"
                              "Ende\n");
  // The remarks are as before voicing (the lone links become empty), the
  // recordings stay.
  const std::string nach_r = Lesen(Im_Ordner("T.vok2"));
  EXPECT_NE(nach_r.find("<sprzwei>dog</sprzwei><bemerkung></bemerkung>"),
            std::string::npos);
  EXPECT_NE(nach_r.find("<bemerkung>Tier</bemerkung>"), std::string::npos);
  EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("T-mp3")), "1.mp3 2.mp3");

  // Voiced anew, the entries get the next free numbers.
  const test::Lauf neu = Starten({"-s", ersatz_.Url(), "T.vok2"});
  EXPECT_EQ(neu.status, 0) << neu.fehler;
  const std::string vertont = Lesen(Im_Ordner("T.vok2"));
  EXPECT_NE(vertont.find("<bemerkung>T-mp3/3.mp3</bemerkung>"),
            std::string::npos);
  EXPECT_NE(vertont.find("<bemerkung>Tier###T-mp3/4.mp3</bemerkung>"),
            std::string::npos);
  EXPECT_NE(vertont.find("<sprzwei>K&#228;se</sprzwei><bemerkung>T-mp3/5.mp3"),
            std::string::npos);
}

TEST_F(Programm, LinksEntfernenOhneDateiIstEinFehlerOhneHilfe) {
  const test::Lauf lauf = Starten({"-r", "fehlt.vok2"});
  EXPECT_EQ(lauf.status, 1);
  EXPECT_EQ(lauf.aus,
            kStart + "Vertonungslinks werden entfernt aus: fehlt.vok2\n");
  EXPECT_NE(
      lauf.fehler.find("Die Datei „fehlt.vok2“ kann nicht gelesen werden"),
      std::string::npos);
}

TEST_F(Programm, SchreibtZeilenumbruecheDerPlattform) {
  Schreiben(Im_Ordner("T.vok2"),
            "<v>\n<vokabelsatz><sprzwei>a</sprzwei>"
            "<bemerkung/></vokabelsatz>\n</v>\n");
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"});
  ASSERT_EQ(lauf.status, 0) << lauf.fehler;
  EXPECT_EQ(Lesen(Im_Ordner("T.vok2")),
            test::Mit_Zeilenumbruch(
                "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<v>\n"
                "<vokabelsatz><sprzwei>a</sprzwei><bemerkung>T-mp3/1.mp3"
                "</bemerkung></vokabelsatz>\n</v>"));
  EXPECT_EQ(lauf.aus_roh, test::Mit_Zeilenumbruch(
                              kStart + "Ausgabefile: T.vok2\na\nNone\nNone\n"
                                       "T-mp3/1.mp3\n\nEnde\n"));
}

TEST_F(Programm, UmlauteInOrdnerUndDateinamen) {
  fs::create_directory(Im_Ordner("Übungen"));
  Schreiben(Im_Ordner("Übungen/Wörter.vok2"),
            "<v><vokabelsatz><sprzwei>Grüße</sprzwei><bemerkung>Gruß"
            "</bemerkung></vokabelsatz></v>");
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "Übungen/Wörter.vok2"});
  ASSERT_EQ(lauf.status, 0) << lauf.fehler;
  EXPECT_EQ(lauf.aus, kStart +
                          "Ausgabefile: Übungen/Wörter.vok2\n"
                          "Grüße\nGruß\nGruß\n"
                          "Gruß###Übungen/Wörter-mp3/1.mp3\n\nEnde\n");
  EXPECT_EQ(Lesen(Im_Ordner("Übungen/Wörter-mp3/1.mp3")), test::Test_Mp3());
  EXPECT_TRUE(fs::exists(Im_Ordner("Übungen/Wörter ohne Audio.vok2")));
  EXPECT_NE(Lesen(Im_Ordner("Übungen/Wörter.vok2"))
                .find("<bemerkung>Gru&#223;###&#220;bungen/W&#246;rter-mp3/"
                      "1.mp3</bemerkung>"),
            std::string::npos);
  EXPECT_EQ(ersatz_.Anfragen().at(0).text, "Grüße");
}

TEST_F(Programm, WindowsPfadMitGegenschraegstrichen) {
  if (!test::Windows_Programm()) GTEST_SKIP() << "nur für das Windows-Programm";
  // Wine shows the Linux root as drive Z:.
  std::string pfad = "Z:" + Im_Ordner("Kurs").string();
  for (char& c : pfad) {
    if (c == '/') c = '\\';
  }
  fs::create_directory(Im_Ordner("Kurs"));
  Schreiben(
      Im_Ordner("Kurs/T.vok2"),
      "<v><vokabelsatz><sprzwei>a</sprzwei><bemerkung/></vokabelsatz></v>");
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), pfad + "\\T.vok2"});
  ASSERT_EQ(lauf.status, 0) << lauf.fehler;
  EXPECT_NE(Lesen(Im_Ordner("Kurs/T.vok2"))
                .find("<bemerkung>" + pfad + "\\T-mp3/1.mp3</bemerkung>"),
            std::string::npos);
  EXPECT_TRUE(fs::exists(Im_Ordner("Kurs/T-mp3/1.mp3")));
  EXPECT_TRUE(fs::exists(Im_Ordner("Kurs/T mit Audio.vok2")));
}

// What voicing adds, "-r" takes away again: every remark comes back byte
// for byte, whatever "###" or ".mp3" the learner wrote.
TEST_F(Programm, VertonenUndEntfernenGibtJedeBemerkungZurueck) {
  // Remarks as they stand in a saved file.
  const char* bemerkungen[] = {
      "Tier",
      "Lied: dogsong.mp3, Strophe 2",
      "Plural ### dogs",
      "A###",
      "###",
      "#",
      "x##",
      "a.mp3###b",
      "K&#228;se &amp; &lt;Brot&gt;",
      // The learner's words in front of a link of their own.
      "H&#246;rbeispiel: Lektion1-mp3/3.mp3",
      "Merke: T-mp3/2.mp3",
      "unregelm&#228;&#223;ig###Tipp: Lieder-mp3/4.mp3",
  };
  std::string gespeichert =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<v>\n";
  int wort = 0;
  for (const char* b : bemerkungen) {
    gespeichert += "<vokabelsatz><sprzwei>w" + std::to_string(++wort) +
                   "</sprzwei><bemerkung>" + b + "</bemerkung></vokabelsatz>\n";
  }
  gespeichert = test::Mit_Zeilenumbruch(gespeichert + "</v>");

  // Voiced by one spelling of the name, cleaned by another. A name that
  // begins with "#" gives links that begin with it, right behind the "###"
  // separator.
  struct Schreibweise {
    std::string basisname, vertont_als, entfernt_als;
  };
  const std::string ganz = Im_Ordner("#T.vok2").string();
  for (const Schreibweise& s : {
           Schreibweise{"T", "T.vok2", "T.vok2"},
           Schreibweise{"#1 Verben", "#1 Verben.vok2", "#1 Verben.vok2"},
           Schreibweise{"#T", "#T.vok2", "./#T.vok2"},
           Schreibweise{"#T", ganz, "#T.vok2"},
       }) {
    const std::string datei = s.basisname + ".vok2";
    Schreiben(Im_Ordner(datei), gespeichert);
    fs::remove_all(Im_Ordner(s.basisname + "-mp3"));
    // Remarks with ".mp3" count as voiced and are skipped.
    const std::size_t vorher = ersatz_.Anfragen().size();
    const test::Lauf vertont = Starten({"-s", ersatz_.Url(), s.vertont_als});
    ASSERT_EQ(vertont.status, 0) << vertont.fehler;
    EXPECT_EQ(ersatz_.Anfragen().size() - vorher, 7u);
    EXPECT_NE(vertont.fehler.find("Hinweis: 5 Vokabeln wurden nicht vertont, "
                                  "zuerst „w2“"),
              std::string::npos)
        << vertont.fehler;
    const std::string ordner =
        s.vertont_als.substr(0, s.vertont_als.size() - 5);
    EXPECT_NE(Lesen(Im_Ordner(datei))
                  .find("<bemerkung>Plural ### dogs###" + ordner + "-mp3/"),
              std::string::npos);
    const test::Lauf entfernt = Starten({"-r", s.entfernt_als});
    ASSERT_EQ(entfernt.status, 0) << entfernt.fehler;
    EXPECT_EQ(Lesen(Im_Ordner(datei)), gespeichert)
        << s.vertont_als << " / " << s.entfernt_als;
  }
}

TEST_F(Programm, NurDateienAufVok2) {
  const char* inhalt =
      "<v><vokabelsatz><sprzwei>a</sprzwei><bemerkung/></vokabelsatz></v>";
  fs::create_directories(Im_Ordner("kurs/x"));
  for (const char* name : {"Lektion1.xml", "kurs/x/ab"}) {
    Schreiben(Im_Ordner(name), inhalt);
    for (const auto& argumente : std::vector<std::vector<std::string>>{
             {"-s", ersatz_.Url(), name}, {"-r", name}}) {
      const test::Lauf lauf = Starten(argumente);
      EXPECT_EQ(lauf.status, 1) << name;
      EXPECT_EQ(lauf.fehler, "Fehler: Die Datei „" + std::string(name) +
                                 "“ ist keine Vokabeldatei: Der Name einer "
                                 "Vokabeldatei endet auf „.vok2“.\n");
    }
    EXPECT_EQ(Lesen(Im_Ordner(name)), inhalt);
  }
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), "Lektion1.xml kurs");
  EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("kurs/x")), "ab");
  EXPECT_TRUE(ersatz_.Anfragen().empty());
}

TEST_F(Programm, InDerZwischenzeitGeaenderteDateiWirdNichtUeberschrieben) {
  // The trainer saves new results while the second of six words is
  // spoken: the run ends before the third, keeps what it recorded and
  // saves nothing. Saved while the last word is spoken, the check before
  // saving finds it.
  std::string sechs = "<v>\n";
  for (const char* wort : {"eins", "zwei", "drei", "vier", "fuenf", "sechs"}) {
    sechs += std::string("<vokabelsatz><sprzwei>") + wort +
             "</sprzwei><bemerkung/></vokabelsatz>\n";
  }
  sechs += "</v>\n";
  for (const std::size_t beim : {2u, 6u}) {
    fs::remove_all(Im_Ordner("T-mp3"));
    Schreiben(Im_Ordner("T.vok2"), sechs);
    const std::string vom_trainer = sechs + "<!-- neu -->\n";
    const std::size_t vorher = ersatz_.Anfragen().size();
    ersatz_.Waehrenddessen_Setzen([&] {
      if (ersatz_.Anfragen().size() - vorher == beim)
        Schreiben(Im_Ordner("T.vok2"), vom_trainer);
    });
    const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"});
    EXPECT_EQ(lauf.status, 1);
    // Found during the run: where it stopped, right after the cause.
    EXPECT_EQ(
        lauf.fehler,
        "Fehler: Die Datei „T.vok2“ wurde von einem anderen Programm "
        "(etwa dem Vokabeltrainer) geändert, während dieses Programm "
        "lief.\n" +
            std::string(beim == 2 ? "Angehalten bei Vokabel 3 von 6.\n" : "") +
            "Damit diese Änderung bleibt, wurde nichts gespeichert; die "
            "Aufnahmen bleiben im Ordner „T-mp3“.\nBitte das andere "
            "Programm schließen und die Datei dann noch einmal "
            "vertonen.\n");
    EXPECT_EQ(ersatz_.Anfragen().size() - vorher, beim);
    EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), vom_trainer);
    EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), "T-mp3 T.vok2");
    EXPECT_EQ(
        test::Ordnerinhalt(Im_Ordner("T-mp3")),
        beim == 2 ? "1.mp3 2.mp3" : "1.mp3 2.mp3 3.mp3 4.mp3 5.mp3 6.mp3");
    ersatz_.Waehrenddessen_Setzen(nullptr);
  }
}

// A trainer that saves during the final save, at each step of it: the
// with-audio file, the without-audio file and the file itself are each
// flushed to disk before they take their place, and the trainer writes
// right then. Its save always stays; the run says what it kept.
TEST_F(Programm, TrainerSpeichertWaehrendDesLetztenSpeicherns) {
  if (test::Windows_Programm())
    GTEST_SKIP() << "LD_PRELOAD gibt es unter Linux";
  const std::string vom_trainer = std::string(kVierSaetze) + "<!-- neu -->\n";
  struct Schritt {
    int beim;  // the n-th file flushed: with-audio, without-audio, the file
    const char* dateien;  // what the folder holds afterwards
  };
  const std::string nichts =
      "Damit diese Änderung bleibt, wurde nichts gespeichert; die Aufnahmen "
      "bleiben im Ordner „T-mp3“.\n";
  const std::string mit_audio =
      "Sie wurde nicht überschrieben, damit diese Änderung bleibt; die "
      "Vertonung ohne sie steht in „T mit Audio.vok2“.\n";
  for (const Schritt& schritt :
       {Schritt{1, "T-mp3 T.vok2"},
        Schritt{2, "T mit Audio.vok2 T ohne Audio.vok2 T-mp3 T.vok2"},
        Schritt{3, "T mit Audio.vok2 T ohne Audio.vok2 T-mp3 T.vok2"}}) {
    for (const char* alt : {"T mit Audio.vok2", "T ohne Audio.vok2"}) {
      fs::remove(Im_Ordner(alt));
    }
    fs::remove_all(Im_Ordner("T-mp3"));
    Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
    test::Laufbedingungen bedingungen;
    bedingungen.umgebung = test::Trainer_Speichert_Beim(
        schritt.beim, Im_Ordner("T.vok2").string(), vom_trainer);
    const test::Lauf lauf = test::Ausfuehren(
        {"-s", ersatz_.Url(), "T.vok2"}, ordner_.Pfad().string(), bedingungen);
    EXPECT_EQ(lauf.status, 1) << schritt.beim;
    EXPECT_EQ(lauf.fehler,
              "Fehler: Die Datei „T.vok2“ wurde von einem anderen Programm "
              "(etwa dem Vokabeltrainer) geändert, während dieses Programm "
              "lief.\n" +
                  (schritt.beim == 1 ? nichts : mit_audio) +
                  "Bitte das andere Programm schließen und die Datei dann "
                  "noch einmal vertonen.\n")
        << schritt.beim;
    EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), vom_trainer) << schritt.beim;
    EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), schritt.dateien);
    if (schritt.beim > 1) {
      // The copy holds what the run began with, not the trainer's save.
      EXPECT_EQ(Lesen(Im_Ordner("T ohne Audio.vok2")), kVierSaetze);
    }
  }

  // "-r" flushes one file, the file itself.
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  test::Laufbedingungen bedingungen;
  bedingungen.umgebung = test::Trainer_Speichert_Beim(
      1, Im_Ordner("T.vok2").string(), vom_trainer);
  const test::Lauf lauf =
      test::Ausfuehren({"-r", "T.vok2"}, ordner_.Pfad().string(), bedingungen);
  EXPECT_EQ(lauf.status, 1);
  EXPECT_NE(lauf.fehler.find("wurde nichts gespeichert.\nBitte das andere "
                             "Programm schließen und die Links dann noch "
                             "einmal entfernen."),
            std::string::npos)
      << lauf.fehler;
  EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), vom_trainer);
}

// A trainer that saves the same bytes in place (empties the file, writes
// it back) while the run compares: between words, and at each step of the
// final save. The run waits for the file to settle and goes on; nothing is
// lost and no false alarm is raised.
TEST_F(Programm, TrainerSpeichertDieselbenBytesOhneFehlalarm) {
  if (test::Windows_Programm())
    GTEST_SKIP() << "LD_PRELOAD gibt es unter Linux";
  const std::string voll = "T mit Audio.vok2 T ohne Audio.vok2 T-mp3 T.vok2";
  for (int beim : {0, 1, 2, 3}) {  // 0: between the words
    for (const char* alt : {"T mit Audio.vok2", "T ohne Audio.vok2"}) {
      fs::remove(Im_Ordner(alt));
    }
    fs::remove_all(Im_Ordner("T-mp3"));
    Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
    std::thread trainer;
    test::Laufbedingungen bedingungen;
    if (beim == 0) {
      ersatz_.Waehrenddessen_Setzen([&] {
        if (trainer.joinable()) return;
        Schreiben(Im_Ordner("T.vok2"), "");
        trainer = std::thread([&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
        });
      });
    } else {
      bedingungen.umgebung = test::Trainer_Speichert_Beim(
          beim, Im_Ordner("T.vok2").string(), kVierSaetze, 300);
    }
    const test::Lauf lauf = test::Ausfuehren(
        {"-s", ersatz_.Url(), "T.vok2"}, ordner_.Pfad().string(), bedingungen);
    ersatz_.Waehrenddessen_Setzen(nullptr);
    if (trainer.joinable()) trainer.join();
    EXPECT_EQ(lauf.status, 0) << beim << ": " << lauf.fehler;
    EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), voll) << beim;
    EXPECT_EQ(Lesen(Im_Ordner("T ohne Audio.vok2")), kVierSaetze) << beim;
    EXPECT_NE(Lesen(Im_Ordner("T.vok2")).find("T-mp3/1.mp3"), std::string::npos)
        << beim;
  }
}

// Another program leaves the file empty or cut and it stays so (a trainer
// that crashed while saving, a full disk): that is no newer version of
// the learner's work. The file is left as it stands, every entry with its
// learning results is kept beside it, and the message says where.
TEST_F(Programm, LeerOderAbgeschnittenBleibtAllesDaneben) {
  if (test::Windows_Programm())
    GTEST_SKIP() << "LD_PRELOAD gibt es unter Linux";
  const std::string halb =
      std::string(kVierSaetze).substr(0, std::strlen(kVierSaetze) / 2);
  struct Fall {
    int beim;  // 0: between the words; else the n-th file flushed
    std::string inhalt;
  };
  const auto saetze = [](const std::string& text) {
    std::size_t n = 0;
    for (std::size_t i = text.find("<vokabelsatz>"); i != std::string::npos;
         i = text.find("<vokabelsatz>", i + 1)) {
      ++n;
    }
    return n;
  };
  for (const Fall& fall : {Fall{0, ""}, Fall{1, ""}, Fall{2, ""}, Fall{3, ""},
                           Fall{1, halb}, Fall{3, halb}}) {
    SCOPED_TRACE(std::to_string(fall.beim) +
                 (fall.inhalt.empty() ? " leer" : " halb"));
    for (const char* alt : {"T mit Audio.vok2", "T ohne Audio.vok2"}) {
      fs::remove(Im_Ordner(alt));
    }
    fs::remove_all(Im_Ordner("T-mp3"));
    Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
    test::Laufbedingungen bedingungen;
    bool geleert = false;
    if (fall.beim == 0) {
      ersatz_.Waehrenddessen_Setzen([&] {
        if (geleert) return;
        geleert = true;
        Schreiben(Im_Ordner("T.vok2"), fall.inhalt);
      });
    } else {
      bedingungen.umgebung = test::Trainer_Speichert_Beim(
          fall.beim, Im_Ordner("T.vok2").string(), fall.inhalt);
    }
    const test::Lauf lauf = test::Ausfuehren(
        {"-s", ersatz_.Url(), "T.vok2"}, ordner_.Pfad().string(), bedingungen);
    ersatz_.Waehrenddessen_Setzen(nullptr);
    EXPECT_EQ(lauf.status, 1);
    EXPECT_NE(lauf.fehler.find("„T.vok2“ wurde leer oder unvollständig"),
              std::string::npos)
        << lauf.fehler;
    EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), fall.inhalt);
    const std::string mit = Lesen(Im_Ordner("T mit Audio.vok2"));
    const std::string ohne = Lesen(Im_Ordner("T ohne Audio.vok2"));
    EXPECT_EQ(saetze(mit), 4u);
    EXPECT_EQ(saetze(ohne), 4u);
    EXPECT_NE(mit.find("T-mp3/1.mp3"), std::string::npos);
    EXPECT_EQ(ohne.find("T-mp3/1.mp3"), std::string::npos);
    for (const std::string* datei : {&mit, &ohne}) {
      EXPECT_NE(datei->find("<stand fach=\"2\""), std::string::npos);
    }
  }
}

// The file emptied between two words while "T mit Audio.vok2" can't be
// written (a folder of that name): the entries still go to "T ohne
// Audio.vok2", and the message names it; with both names taken, to
// "T gerettet.vok2" beside the file. No entry is in no file.
TEST_F(Programm, RettungWennMitAudioNichtGeht) {
  for (const bool beide : {false, true}) {
    SCOPED_TRACE(beide ? "beide Ordner" : "mit Audio ein Ordner");
    fs::remove_all(Im_Ordner("T-mp3"));
    for (const char* name :
         {"T mit Audio.vok2", "T ohne Audio.vok2", "T gerettet.vok2"}) {
      fs::remove_all(Im_Ordner(name));
    }
    fs::create_directory(Im_Ordner("T mit Audio.vok2"));
    if (beide) fs::create_directory(Im_Ordner("T ohne Audio.vok2"));
    Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
    bool geleert = false;
    ersatz_.Waehrenddessen_Setzen([&] {
      if (geleert) return;
      geleert = true;
      Schreiben(Im_Ordner("T.vok2"), "");
    });
    const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"});
    ersatz_.Waehrenddessen_Setzen(nullptr);
    EXPECT_EQ(lauf.status, 1);
    const char* ort = beide ? "T gerettet.vok2" : "T ohne Audio.vok2";
    EXPECT_NE(lauf.fehler.find(std::string(beide ? "Alle 4 Vokabeln stehen "
                                                   "in „"
                                                 : "Alle 4 Vokabeln stehen "
                                                   "wie vorher in „") +
                               ort + "“"),
              std::string::npos)
        << lauf.fehler;
    EXPECT_NE(lauf.fehler.find(std::string("Dann „") + ort +
                               "“ umbenennen in „T.vok2“"),
              std::string::npos)
        << lauf.fehler;
    const std::string gerettet = Lesen(Im_Ordner(ort));
    EXPECT_NE(gerettet.find("<sprzwei>cat</sprzwei>"), std::string::npos);
    EXPECT_NE(gerettet.find("<stand fach=\"2\""), std::string::npos);
    EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), "");
  }
}

// A write that reports success with nothing written (a faulty network
// drive) ends the run with a German message instead of trying for ever;
// the file stays as it was.
TEST_F(Programm, SchreibenOhneFortschrittIstEinFehler) {
  if (test::Windows_Programm())
    GTEST_SKIP() << "LD_PRELOAD gibt es unter Linux";
  for (const char* befehl : {"-s", "-r"}) {
    Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
    test::Laufbedingungen bedingungen;
    bedingungen.umgebung = test::Trainer_Speichert_Beim(0, "", "");
    bedingungen.umgebung.push_back("ZV_SCHREIBEN_NULL=1");
    const std::vector<std::string> argumente =
        std::string(befehl) == "-r"
            ? std::vector<std::string>{"-r", "T.vok2"}
            : std::vector<std::string>{"-s", ersatz_.Url(), "T.vok2"};
    const test::Lauf lauf =
        test::Ausfuehren(argumente, ordner_.Pfad().string(), bedingungen);
    EXPECT_EQ(lauf.status, 1) << befehl;
    EXPECT_NE(lauf.fehler.find("kann nicht geschrieben werden: "),
              std::string::npos)
        << lauf.fehler;
    EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), kVierSaetze) << befehl;
  }
}

TEST_F(Programm, GeloeschteDateiWirdAlsGeloeschtGemeldet) {
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  ersatz_.Waehrenddessen_Setzen([&] {
    if (fs::exists(Im_Ordner("T.vok2"))) {
      fs::rename(Im_Ordner("T.vok2"), Im_Ordner("U.vok2"));
    }
  });
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"});
  ersatz_.Waehrenddessen_Setzen(nullptr);
  EXPECT_EQ(lauf.status, 1);
  EXPECT_EQ(lauf.fehler,
            "Fehler: Die Datei „T.vok2“ wurde gelöscht oder umbenannt, während "
            "das Programm lief.\nAngehalten bei Vokabel 2 von 4.\nEs wurde "
            "nichts gespeichert; die Aufnahmen bleiben im Ordner „T-mp3“.\n"
            "Bitte die Datei wieder unter ihrem Namen ablegen und die Datei "
            "dann noch einmal vertonen.\n");
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), "T-mp3 U.vok2");
}

// The file cut by another program in the middle of a long run: the rescue
// counts what it kept and says where the run stopped.
TEST_F(Programm, RettungZaehltWasSieHat) {
  std::string datei = "<v>\n";
  for (int i = 1; i <= 400; ++i) {
    datei += "<vokabelsatz><sprzwei>w" + std::to_string(i) +
             "</sprzwei><bemerkung/></vokabelsatz>\n";
  }
  datei += "</v>\n";
  Schreiben(Im_Ordner("T.vok2"), datei);
  const std::size_t vorher = ersatz_.Anfragen().size();
  const std::string abgeschnitten = datei.substr(0, datei.size() / 2);
  ersatz_.Waehrenddessen_Setzen([&] {
    if (ersatz_.Anfragen().size() - vorher == 20)
      Schreiben(Im_Ordner("T.vok2"), abgeschnitten);
  });
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"});
  ersatz_.Waehrenddessen_Setzen(nullptr);
  EXPECT_EQ(lauf.status, 1);
  EXPECT_NE(lauf.fehler.find(
                "Sie bleibt so.\nAngehalten bei Vokabel 21 von 400.\nAlle 400 "
                "Vokabeln stehen in „T mit Audio.vok2“, 20 davon mit neuer "
                "Aufnahme, und wie vorher in „T ohne Audio.vok2“.\n"),
            std::string::npos)
      << lauf.fehler;
  EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), abgeschnitten);
  const std::string mit = Lesen(Im_Ordner("T mit Audio.vok2"));
  EXPECT_NE(mit.find("<sprzwei>w400</sprzwei>"), std::string::npos);
  EXPECT_NE(mit.find("T-mp3/20.mp3"), std::string::npos);
  EXPECT_EQ(mit.find("T-mp3/21.mp3"), std::string::npos);
}

// Every run that ends normally closes with a line on the error stream:
// nothing to voice, links removed (several files: cli/programm_test.cc).
TEST_F(Programm, JederLaufEndetMitEinerZeile) {
  const std::string vertont =
      "<v><vokabelsatz><sprzwei>dog</sprzwei><bemerkung>T-mp3/1.mp3"
      "</bemerkung></vokabelsatz><vokabelsatz><sprzwei>cat</sprzwei>"
      "<bemerkung>Tier###T-mp3/2.mp3</bemerkung></vokabelsatz></v>";
  const std::string mit_leerem =
      "<v><vokabelsatz><sprzwei>dog</sprzwei><bemerkung>T-mp3/1.mp3"
      "</bemerkung></vokabelsatz><vokabelsatz><sprzwei/><bemerkung/>"
      "</vokabelsatz></v>";
  struct Fall {
    const char* wie;
    std::string inhalt;
    std::vector<std::string> argumente;
    const char* zeile;
  };
  const std::vector<Fall> faelle = {
      {"alle schon vertont",
       vertont,
       {"-s", ersatz_.Url(), "T.vok2"},
       "Fertig: Nichts zu vertonen, alle 2 Vokabeln haben schon eine "
       "Aufnahme.\n"},
      {"eine ohne Text",
       mit_leerem,
       {"-s", ersatz_.Url(), "T.vok2"},
       "Fertig: Nichts zu vertonen: 1 Vokabel mit Aufnahme, 1 Vokabel ohne "
       "Text.\n"},
      {"-r",
       vertont,
       {"-r", "T.vok2"},
       "Fertig: Links aus 2 Vokabeln entfernt; die Aufnahmen bleiben im "
       "Ordner „T-mp3“.\n"},
      {"-r ohne Links",
       "<v><vokabelsatz><sprzwei>dog</sprzwei><bemerkung/>"
       "</vokabelsatz></v>",
       {"-r", "T.vok2"},
       "Fertig: Keine Vokabel hatte einen Vertonungslink.\n"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.wie);
    Schreiben(Im_Ordner("T.vok2"), f.inhalt);
    const test::Lauf lauf = Starten(f.argumente);
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
    EXPECT_EQ(lauf.fehler, f.zeile);
  }
}

// An entry without a remark element: its text is shown, then the failure
// with where the run stopped.
TEST_F(Programm, SatzOhneBemerkungZeigtSeinenTextVorDemFehler) {
  const std::string datei =
      "<v><vokabelsatz><sprzwei>dog</sprzwei><bemerkung/></vokabelsatz>"
      "<vokabelsatz><sprzwei>cat</sprzwei></vokabelsatz></v>";
  Schreiben(Im_Ordner("T.vok2"), datei);
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"});
  EXPECT_EQ(lauf.status, 1);
  EXPECT_EQ(lauf.aus, kStart +
                          "Ausgabefile: T.vok2\n"
                          "dog\nNone\nNone\nT-mp3/1.mp3\n\n"
                          "cat\n");
  EXPECT_EQ(lauf.fehler,
            "Fehler: Die Datei „T.vok2“ ist keine gültige Vokabeldatei: Bei "
            "Vokabel 2 fehlt die Angabe „bemerkung“.\nBitte die Datei im "
            "Vokabeltrainer öffnen und wieder speichern, oder in einem "
            "Texteditor bei dieser Vokabel „<bemerkung></bemerkung>“ "
            "ergänzen.\nAngehalten bei Vokabel 2 von 2; die Vokabeldatei ist "
            "unverändert. Die eine schon gesprochene Vokabel wird beim "
            "nächsten Start nicht noch einmal angefragt.\n");
  EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), datei);
}

// A number that a remark still links to is taken, whether its recording is
// still there or not, and wherever the link stands among the learner's
// words: "dog" never plays "bird".
TEST_F(Programm, NummernMitLinkBleibenVergeben) {
  const std::string datei =
      "<v>\n"
      "<vokabelsatz><sprzwei>bird</sprzwei><bemerkung>Merke: T-mp3/1.mp3"
      "</bemerkung></vokabelsatz>\n"
      "<vokabelsatz><sprzwei>cat</sprzwei><bemerkung>Tier###./T-mp3/3.mp3"
      "</bemerkung></vokabelsatz>\n"
      "<vokabelsatz><sprzwei>owl</sprzwei><bemerkung>siehe T-mp3/5.mp3 und "
      "T-mp3/6.mp3</bemerkung></vokabelsatz>\n"
      "<vokabelsatz><sprzwei>fox</sprzwei><bemerkung>T-mp3/7.mp3 (von Anna "
      "gesprochen)</bemerkung></vokabelsatz>\n"
      "<vokabelsatz><sprzwei>dog</sprzwei><bemerkung/></vokabelsatz>\n"
      "<vokabelsatz><sprzwei>cow</sprzwei><bemerkung/></vokabelsatz>\n"
      "</v>\n";
  struct Fall {
    const char* name;
    std::vector<const char*> aufnahmen;  // in T-mp3 before the run
    const char* danach;
    const char* hund;  // dog's link
  };
  for (const Fall& fall : {
           // Copied to another computer without its audio folder.
           Fall{"ohne Ordner", {}, "2.mp3 4.mp3", "T-mp3/2.mp3"},
           // Recordings deleted by hand, one other number in use.
           Fall{"gelöscht", {"2.mp3"}, "2.mp3 4.mp3 8.mp3", "T-mp3/4.mp3"},
       }) {
    fs::remove_all(Im_Ordner("T-mp3"));
    if (!fall.aufnahmen.empty()) fs::create_directory(Im_Ordner("T-mp3"));
    for (const char* a : fall.aufnahmen) Schreiben(Im_Ordner("T-mp3") / a, "x");
    Schreiben(Im_Ordner("T.vok2"), datei);
    const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"});
    ASSERT_EQ(lauf.status, 0) << lauf.fehler;
    EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("T-mp3")), fall.danach) << fall.name;
    EXPECT_NE(
        Lesen(Im_Ordner("T.vok2"))
            .find(std::string("<bemerkung>") + fall.hund + "</bemerkung>"),
        std::string::npos)
        << fall.name;
  }
}

// Voiced and then "-r" by the same spelling, with "#" or "###" in the
// folder part of the name: every remark comes back byte for byte.
TEST_F(Programm, RautenImOrdnerGebenJedeBemerkungZurueck) {
  const std::string datei =
      "<v>\n"
      "<vokabelsatz><sprzwei>dog</sprzwei><bemerkung/></vokabelsatz>\n"
      "<vokabelsatz><sprzwei>cat</sprzwei><bemerkung>Tier</bemerkung>"
      "</vokabelsatz>\n"
      "<vokabelsatz><sprzwei>cow</sprzwei><bemerkung>x#</bemerkung>"
      "</vokabelsatz>\n"
      "<vokabelsatz><sprzwei>owl</sprzwei><bemerkung>A###B</bemerkung>"
      "</vokabelsatz>\n"
      "</v>\n";
  for (const char* name : {"#2 Englisch/Lektion.vok2", "Kurs###alt/T.vok2"}) {
    const fs::path pfad = Im_Ordner(name);
    fs::create_directories(pfad.parent_path());
    Schreiben(pfad, datei);
    // "-r" on the unvoiced file: the same remarks in the saved form.
    ASSERT_EQ(Starten({"-r", name}).status, 0);
    const std::string vorher = Lesen(pfad);
    const test::Lauf lauf = Starten({"-s", ersatz_.Url(), name});
    ASSERT_EQ(lauf.status, 0) << lauf.fehler;
    ASSERT_NE(Lesen(pfad).find(std::string(name).replace(
                  std::string(name).size() - 5, 5, "-mp3/4.mp3")),
              std::string::npos);
    ASSERT_EQ(Starten({"-r", name}).status, 0);
    EXPECT_EQ(Lesen(pfad), vorher) << name;
  }
}

// The end note names only remarks whose ".mp3" leads to no recording: links
// written before the file was renamed still lead to theirs.
TEST_F(Programm, HinweisNenntNurBemerkungenOhneAufnahme) {
  const std::string datei =
      "<v>\n"
      "<vokabelsatz><sprzwei>dog</sprzwei><bemerkung/></vokabelsatz>\n"
      "<vokabelsatz><sprzwei>cat</sprzwei><bemerkung>Tier</bemerkung>"
      "</vokabelsatz>\n"
      "<vokabelsatz><sprzwei>song</sprzwei><bemerkung>siehe lied.mp3"
      "</bemerkung></vokabelsatz>\n"
      "</v>\n";
  for (const auto& [alt, neu] :
       {std::pair<std::string, std::string>{"Lektion 1.vok2",
                                            "Lektion 1 Englisch.vok2"},
        {"Mein Kurs/T.vok2", "Mein Kurs/U.vok2"}}) {
    fs::create_directories(Im_Ordner(alt).parent_path());
    Schreiben(Im_Ordner(alt), datei);
    ASSERT_EQ(Starten({"-s", ersatz_.Url(), alt}).status, 0);
    fs::rename(Im_Ordner(alt), Im_Ordner(neu));
    std::string vertont = Lesen(Im_Ordner(neu));
    vertont.insert(vertont.rfind("</v>"),
                   "<vokabelsatz><sprzwei>bird</sprzwei><bemerkung/>"
                   "</vokabelsatz>\n");
    Schreiben(Im_Ordner(neu), vertont);
    const test::Lauf lauf = Starten({"-s", ersatz_.Url(), neu});
    ASSERT_EQ(lauf.status, 0) << lauf.fehler;
    EXPECT_EQ(test::Ohne_Bilanz(lauf.fehler),
              "Hinweis: „song“ wurde nicht vertont: In der Bemerkung steht "
              "„.mp3“, aber kein Link auf eine Aufnahme. Zum Vertonen „.mp3“ "
              "aus der Bemerkung nehmen.\n")
        << alt;
  }
}

// Standard output that goes away (a pipe closed early, a full disk) takes
// nothing from the run: it does its work, leaves no lock or temporary
// file, and says once that its lines were lost.
TEST_F(Programm, AusgabeDieWegfaelltHaeltDenLaufNichtAuf) {
  if (test::Windows_Programm())
    GTEST_SKIP() << "die Leitungen des Linux-Programms";
  for (const auto ausgabe :
       {test::Laufbedingungen::Ausgabe::kGeschlosseneLeitung,
        test::Laufbedingungen::Ausgabe::kVoll}) {
    for (const char* alt : {"T mit Audio.vok2", "T ohne Audio.vok2", "T-mp3"}) {
      fs::remove_all(Im_Ordner(alt));
    }
    Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
    test::Laufbedingungen bedingungen;
    bedingungen.ausgabe = ausgabe;
    const std::string hinweis =
        "Hinweis: Die Ausgabe des Programms konnte nicht vollständig "
        "geschrieben werden (etwa weil das Programm, an das sie ging, schon "
        "beendet war). Die Arbeit an der Vokabeldatei wurde trotzdem zu Ende "
        "geführt.\n";
    const test::Lauf lauf = test::Ausfuehren(
        {"-s", ersatz_.Url(), "T.vok2"}, ordner_.Pfad().string(), bedingungen);
    EXPECT_EQ(lauf.status, 0);
    EXPECT_EQ(lauf.fehler,
              "Fertig: 2 Vokabeln vertont; 2 ausgelassen.\n" + hinweis);
    EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()),
              "T mit Audio.vok2 T ohne Audio.vok2 T-mp3 T.vok2");
    EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("T-mp3")), "1.mp3 2.mp3");

    const test::Lauf entfernt = test::Ausfuehren(
        {"-r", "T.vok2"}, ordner_.Pfad().string(), bedingungen);
    EXPECT_EQ(entfernt.status, 0);
    EXPECT_EQ(entfernt.fehler,
              "Fertig: Links aus 3 Vokabeln entfernt; die Aufnahmen bleiben "
              "im Ordner „T-mp3“.\n" +
                  hinweis);
    EXPECT_EQ(Lesen(Im_Ordner("T.vok2")).find("-mp3/"), std::string::npos);
    EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()),
              "T mit Audio.vok2 T ohne Audio.vok2 T-mp3 T.vok2");
  }
}

// Names long but legal: the temporary files keep within the limit, and a
// with-audio name past it fails before the first request.
TEST_F(Programm, LangeNamenBisZurGrenze) {
  const std::string passt(236, 'w');  // "… mit Audio.vok2": 251 bytes
  Schreiben(Im_Ordner(passt + ".vok2"), kVierSaetze);
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), passt + ".vok2"});
  EXPECT_EQ(lauf.status, 0) << lauf.fehler;
  EXPECT_TRUE(fs::exists(Im_Ordner(passt + " mit Audio.vok2")));

  const std::string zu_lang(245, 'z');  // "… mit Audio.vok2": 260 bytes
  Schreiben(Im_Ordner(zu_lang + ".vok2"), kVierSaetze);
  const std::size_t vorher = ersatz_.Anfragen().size();
  const test::Lauf scheitert =
      Starten({"-s", ersatz_.Url(), zu_lang + ".vok2"});
  EXPECT_EQ(scheitert.status, 1);
  EXPECT_NE(scheitert.fehler.find("Der Name ist zu lang"), std::string::npos)
      << scheitert.fehler;
  EXPECT_EQ(ersatz_.Anfragen().size(), vorher);
  EXPECT_EQ(Lesen(Im_Ordner(zu_lang + ".vok2")), kVierSaetze);
}

// A run voicing T.vok2 in the background against a slow service, once it
// waits for its first answer.
class Programm_Im_Hintergrund : public Programm {
 protected:
  std::unique_ptr<test::Hintergrundlauf> Langsam_Starten(int ms_je_anfrage) {
    ersatz_.Waehrenddessen_Setzen([this, ms_je_anfrage] {
      erste_anfrage_ = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(ms_je_anfrage));
    });
    auto lauf = std::make_unique<test::Hintergrundlauf>(
        std::vector<std::string>{"-s", ersatz_.Url(), "T.vok2"},
        ordner_.Pfad().string());
    while (!erste_anfrage_) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return lauf;
  }
  std::atomic<bool> erste_anfrage_{false};
};

TEST_F(Programm_Im_Hintergrund, ZweiLaeufeAufEinerDateiMischenNichts) {
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  // The first run is still at its first word when the second ones start
  // and end (a program start under Wine on a busy machine takes seconds).
  const auto erster = Langsam_Starten(5000);
  for (const auto& argumente : std::vector<std::vector<std::string>>{
           {"-s", ersatz_.Url(), "T.vok2"}, {"-r", "T.vok2"}}) {
    const test::Lauf zweiter = Starten(argumente);
    EXPECT_EQ(zweiter.status, 1);
    EXPECT_NE(zweiter.fehler.find("„T.vok2“ wird gerade in einem anderen "
                                  "Fenster von Zelvarin-Vertonung bearbeitet"),
              std::string::npos)
        << zweiter.fehler;
  }
  EXPECT_EQ(ersatz_.Anfragen().size(), 1u);  // none from the second runs
  ersatz_.Waehrenddessen_Setzen(nullptr);
  const test::Lauf lauf = erster->Warten();
  EXPECT_EQ(lauf.status, 0) << lauf.fehler;
  EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("T-mp3")), "1.mp3 2.mp3");
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()),
            "T mit Audio.vok2 T ohne Audio.vok2 T-mp3 T.vok2");
}

// A name that reaches the same file through a symbolic link or a hard
// link shares its lock: the second run ends before any request.
TEST_F(Programm_Im_Hintergrund, EinLaufJeDateiAuchUeberEinenLink) {
  if (test::Windows_Programm()) GTEST_SKIP() << "Links unter Linux";
  for (const bool hart : {false, true}) {
    fs::remove_all(Im_Ordner("kurs"));
    fs::remove_all(Im_Ordner("T-mp3"));
    Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
    fs::create_directory(Im_Ordner("kurs"));
    if (hart) {
      fs::create_hard_link(Im_Ordner("T.vok2"), Im_Ordner("kurs/L.vok2"));
    } else {
      fs::create_symlink("../T.vok2", Im_Ordner("kurs/L.vok2"));
    }
    const std::size_t vorher = ersatz_.Anfragen().size();
    erste_anfrage_ = false;
    const auto erster = Langsam_Starten(1500);
    const test::Lauf zweiter = Starten({"-s", ersatz_.Url(), "kurs/L.vok2"});
    EXPECT_EQ(zweiter.status, 1) << hart;
    EXPECT_NE(zweiter.fehler.find("„kurs/L.vok2“ wird gerade in einem anderen "
                                  "Fenster von Zelvarin-Vertonung bearbeitet"),
              std::string::npos)
        << zweiter.fehler;
    EXPECT_FALSE(fs::exists(Im_Ordner("kurs/L-mp3"))) << hart;
    ersatz_.Waehrenddessen_Setzen(nullptr);
    EXPECT_EQ(erster->Warten().status, 0) << hart;
    EXPECT_EQ(ersatz_.Anfragen().size() - vorher, 2u) << hart;
  }
}

TEST_F(Programm_Im_Hintergrund, EinAbgewuergterLaufHinterlaesstKeineSperre) {
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  {
    const auto erster = Langsam_Starten(500);
    erster->Signal(SIGKILL);
    erster->Warten();
  }
  ersatz_.Waehrenddessen_Setzen(nullptr);
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"});
  EXPECT_EQ(lauf.status, 0) << lauf.fehler;
}

// Whatever a service answers in place of audio is neither stored nor
// linked, and the run says what came back.
TEST_F(Programm, NurEchteMp3AufnahmenWerdenGespeichert) {
  struct Fall {
    const char* name;
    std::string koerper;
    const char* meldungsteil;
  };
  const std::string mp3 = test::Test_Mp3();
  const Fall faelle[] = {
      {"leer", "", "sondern eine leere Antwort)"},
      {"id3_kennung", "ID3", "sondern ein abgeschnittenes ID3-Tag)"},
      {"id3_ohne_audio",
       std::string("ID3\x03\0\0\0\0\0\x0A", 10) + std::string(10, 'x'),
       "sondern nur ein ID3-Tag ohne Audiodaten)"},
      {"rahmen_und_webseite", mp3.substr(0, 417) + "<html>Captcha</html>",
       "sondern 1 MP3-Rahmen, danach eine Webseite)"},
      {"zufall", std::string("\xFF\xFB\x90\x64", 4) + std::string(300, '\x17'),
       "unvollständige Aufnahme"},
  };
  for (const Fall& f : faelle) {
    Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
    ersatz_.Koerper_Setzen(f.koerper);
    ersatz_.Verhalten_Setzen(Ersatzdienst::Verhalten::kKoerper);
    const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"});
    EXPECT_EQ(lauf.status, 1) << f.name;
    EXPECT_NE(lauf.fehler.find("Fehler: Der Sprachdienst hat statt einer "
                               "Aufnahme etwas Unbrauchbares geschickt.\n"),
              std::string::npos)
        << f.name << ": " << lauf.fehler;
    EXPECT_NE(lauf.fehler.find(f.meldungsteil), std::string::npos)
        << f.name << ": " << lauf.fehler;
    EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("T-mp3")), "") << f.name;
    EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), kVierSaetze) << f.name;
  }
}

// Long texts go in parts of at most 100 characters; a letter is never
// cut from its accent, and a text of blanks goes as it is.
TEST_F(Programm, LangeTexteInTeilenOhneZeichenZuZerschneiden) {
  const std::string e_akut = "e\xCC\x81";
  const std::string lang = std::string(99, 'x') + e_akut + "yyy";
  const std::string leer(150, ' ');
  Schreiben(Im_Ordner("T.vok2"), "<v><vokabelsatz><sprzwei>" + lang +
                                     "</sprzwei><bemerkung/></vokabelsatz>"
                                     "<vokabelsatz><sprzwei>" +
                                     leer +
                                     "</sprzwei><bemerkung/></vokabelsatz>"
                                     "</v>");
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"});
  ASSERT_EQ(lauf.status, 0) << lauf.fehler;
  const auto anfragen = ersatz_.Anfragen();
  ASSERT_EQ(anfragen.size(), 3u);
  EXPECT_EQ(anfragen[0].text, std::string(99, 'x'));
  EXPECT_EQ(anfragen[1].text, e_akut + "yyy");
  EXPECT_EQ(anfragen[1].total, "2");
  EXPECT_EQ(anfragen[2].text, leer);
  // The two parts' frames make one recording.
  EXPECT_EQ(Lesen(Im_Ordner("T-mp3/1.mp3")),
            test::Test_Mp3() + test::Test_Mp3());
}

TEST_F(Programm, AdresseMitFragmentWirdAbgelehnt) {
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  const test::Lauf lauf = Starten({"-s", ersatz_.Url() + "#x", "T.vok2"});
  EXPECT_EQ(lauf.status, 1);
  EXPECT_NE(lauf.fehler.find("enthält ein „#“"), std::string::npos)
      << lauf.fehler;
  EXPECT_TRUE(ersatz_.Anfragen().empty());
  EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), kVierSaetze);
}

// The recording cache, with a cache folder that the runs share.
class Programm_Mit_Zwischenspeicher : public Programm {
 protected:
  test::Lauf Starten(const std::vector<std::string>& argumente) {
    test::Laufbedingungen b;
    b.zwischenspeicher = cache_.Pfad().string();
    return test::Ausfuehren(argumente, ordner_.Pfad().string(), b);
  }
  test::Arbeitsordner cache_;
};

// Several runs of one user at once (six files right-clicked together, each
// in a window of its own) ask the service one after the other, never two
// requests at the same time; each run still voices its own file.
TEST_F(Programm_Mit_Zwischenspeicher, LaeufeZugleichFragenNacheinander) {
  std::atomic<int> offen{0}, hoechstens{0};
  ersatz_.Waehrenddessen_Setzen([&] {
    const int jetzt = ++offen;
    int bisher = hoechstens;
    while (jetzt > bisher && !hoechstens.compare_exchange_weak(bisher, jetzt)) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    --offen;
  });
  test::Laufbedingungen b;
  b.zwischenspeicher = cache_.Pfad().string();
  std::vector<std::unique_ptr<test::Hintergrundlauf>> laeufe;
  for (const char* name : {"A", "B", "C"}) {
    std::string datei = "<v>";
    for (int i = 0; i < 4; ++i) {
      datei += std::string("<vokabelsatz><sprzwei>") + name +
               std::to_string(i) + "</sprzwei><bemerkung/></vokabelsatz>";
    }
    Schreiben(Im_Ordner(std::string(name) + ".vok2"), datei + "</v>");
    laeufe.push_back(std::make_unique<test::Hintergrundlauf>(
        std::vector<std::string>{"-s", ersatz_.Url(),
                                 std::string(name) + ".vok2"},
        ordner_.Pfad().string(), b));
  }
  for (auto& lauf : laeufe) {
    const test::Lauf ergebnis = lauf->Warten();
    EXPECT_EQ(ergebnis.status, 0) << ergebnis.fehler;
  }
  ersatz_.Waehrenddessen_Setzen(nullptr);
  EXPECT_EQ(ersatz_.Anfragen().size(), 12u);
  EXPECT_EQ(hoechstens, 1);
  for (const char* name : {"A", "B", "C"}) {
    EXPECT_EQ(test::Ordnerinhalt(Im_Ordner(std::string(name) + "-mp3")),
              "1.mp3 2.mp3 3.mp3 4.mp3");
  }
}

TEST_F(Programm_Mit_Zwischenspeicher, ZweiterLaufNachMinusRFragtNichts) {
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  const test::Lauf erster = Starten({"-s", ersatz_.Url(), "T.vok2"});
  ASSERT_EQ(erster.status, 0) << erster.fehler;
  ASSERT_EQ(ersatz_.Anfragen().size(), 2u);
  ASSERT_EQ(Starten({"-r", "T.vok2"}).status, 0);

  // "-r" also took the link of "Käse" away, which was never spoken: only
  // that one is asked for.
  const test::Lauf zweiter = Starten({"-s", ersatz_.Url(), "T.vok2"});
  EXPECT_EQ(zweiter.status, 0) << zweiter.fehler;
  ASSERT_EQ(ersatz_.Anfragen().size(), 3u);
  EXPECT_EQ(ersatz_.Anfragen()[2].text, "Käse");
  EXPECT_EQ(test::Ohne_Bilanz(zweiter.fehler), "");
  // Each entry still gets its own recording under the next free number,
  // and the lines are those of any run.
  EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("T-mp3")),
            "1.mp3 2.mp3 3.mp3 4.mp3 5.mp3");
  EXPECT_EQ(Lesen(Im_Ordner("T-mp3/3.mp3")), test::Test_Mp3());
  EXPECT_EQ(zweiter.aus, kStart + kNachMinusRNeuVertont);

  // The same words in another file: no request at all.
  Schreiben(Im_Ordner("U.vok2"), kVierSaetze);
  ASSERT_EQ(Starten({"-s", ersatz_.Url(), "U.vok2"}).status, 0);
  EXPECT_EQ(ersatz_.Anfragen().size(), 3u);
  // Another language is another recording.
  Schreiben(Im_Ordner("V.vok2"), kVierSaetze);
  ASSERT_EQ(Starten({"-l", "fr", "-s", ersatz_.Url(), "V.vok2"}).status, 0);
  EXPECT_EQ(ersatz_.Anfragen().size(), 5u);
}

// An entry cut where the audio still looks whole (one frame less) is
// never served as the word: it is asked again, and the recording is whole.
TEST_F(Programm_Mit_Zwischenspeicher, AbgeschnittenerEintragWirdNeuAngefragt) {
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  ASSERT_EQ(Starten({"-s", ersatz_.Url(), "T.vok2"}).status, 0);
  ASSERT_EQ(Starten({"-r", "T.vok2"}).status, 0);
  std::size_t eintraege = 0;
  for (const auto& e : fs::recursive_directory_iterator(cache_.Pfad())) {
    if (e.path().extension() != ".aufnahme") continue;
    const std::string heil = Lesen(e.path());
    Schreiben(e.path(), heil.substr(0, heil.size() - 417));  // one frame
    ++eintraege;
  }
  ASSERT_EQ(eintraege, 2u);
  const std::size_t vorher = ersatz_.Anfragen().size();
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"});
  EXPECT_EQ(lauf.status, 0) << lauf.fehler;
  EXPECT_EQ(ersatz_.Anfragen().size() - vorher, 3u);  // dog, cat, Käse
  for (const char* aufnahme : {"T-mp3/3.mp3", "T-mp3/4.mp3"}) {
    EXPECT_EQ(Lesen(Im_Ordner(aufnahme)), test::Test_Mp3()) << aufnahme;
  }
}

TEST_F(Programm_Mit_Zwischenspeicher, NachEinemAbbruchNurDerRest) {
  std::string inhalt = "<v>";
  for (int i = 1; i <= 12; ++i) {
    inhalt += "<vokabelsatz><sprzwei>Wort " + std::to_string(i) +
              "</sprzwei><bemerkung/></vokabelsatz>";
  }
  inhalt += "</v>";
  Schreiben(Im_Ordner("T.vok2"), inhalt);
  // Refused from the eighth request on, every retry too.
  ersatz_.Verhalten_Setzen(Ersatzdienst::Verhalten::kStatus400, 8);
  ASSERT_EQ(Starten({"-s", ersatz_.Url(), "T.vok2"}).status, 1);
  ASSERT_EQ(ersatz_.Anfragen().size(), 8u);

  ersatz_.Verhalten_Setzen(Ersatzdienst::Verhalten::kMp3);
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"});
  EXPECT_EQ(lauf.status, 0) << lauf.fehler;
  const auto anfragen = ersatz_.Anfragen();
  ASSERT_EQ(anfragen.size(), 13u);  // words 8 to 12 only
  EXPECT_EQ(anfragen[8].text, "Wort 8");
  EXPECT_EQ(anfragen[12].text, "Wort 12");
}

TEST_F(Programm, VoruebergehendeFehlerWerdenMitEinerZeileWiederholt) {
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  ersatz_.Verhalten_Setzen(Ersatzdienst::Verhalten::kStatus503, 1, 2);
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"});
  EXPECT_EQ(lauf.status, 0) << lauf.fehler;
  EXPECT_EQ(
      test::Ohne_Bilanz(lauf.fehler),
      "Hinweis: Der Sprachdienst hat gerade eine Störung. (HTTP\u00A0503) "
      "Versuch 2 von 4 "
      "in 1 Sekunde.\n"
      "Hinweis: Der Sprachdienst hat gerade eine Störung. (HTTP\u00A0503) "
      "Versuch 3 von 4 "
      "in 2 Sekunden.\n");
  EXPECT_EQ(ersatz_.Anfragen().size(), 4u);
  // Standard output is that of a run without retries.
  EXPECT_NE(lauf.aus.find("dog\nNone\nNone\nT-mp3/1.mp3\n\n"),
            std::string::npos);
}

// Retry-After in both its forms, seconds and an HTTP date, is waited for
// and announced as it is; "0" means at once.
TEST_F(Programm, RetryAfterWirdAbgewartet) {
  const auto http_datum = [](int sekunden_spaeter) {
    const std::time_t t = std::time(nullptr) + sekunden_spaeter;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return std::string(text);
  };
  struct Fall {
    std::string wert;
    std::vector<std::string> ansagen;  // one of them
    int mindestens_ms;
  };
  for (const Fall& fall : {
           Fall{"1", {"in 1 Sekunde."}, 950},
           // Seconds pass before the run reads the date (a program start
           // under Wine on a busy machine takes several): any pause that
           // is not zero is right.
           Fall{http_datum(12),
                {"in 1 Sekunde.", "in 2 Sekunden.", "in 3 Sekunden.",
                 "in 4 Sekunden.", "in 5 Sekunden.", "in 6 Sekunden.",
                 "in 7 Sekunden.", "in 8 Sekunden.", "in 9 Sekunden.",
                 "in 10 Sekunden.", "in 11 Sekunden.", "in 12 Sekunden."},
                900},
           Fall{"0", {"sofort."}, 0},
           Fall{http_datum(-30), {"sofort."}, 0},
       }) {
    fs::remove_all(Im_Ordner("T-mp3"));
    Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
    ersatz_.Verhalten_Setzen(Ersatzdienst::Verhalten::kStatus429, 1, 1);
    ersatz_.Retry_After_Setzen(fall.wert);
    const auto start = std::chrono::steady_clock::now();
    const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"});
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(fall.mindestens_ms))
        << fall.wert;
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
    bool passt = false;
    for (const std::string& ansage : fall.ansagen) {
      passt = passt ||
              lauf.fehler.starts_with(
                  "Hinweis: Der Sprachdienst nimmt von diesem Computer gerade "
                  "keine Anfragen mehr an. (HTTP\u00A0429) Versuch 2 von 4 " +
                  ansage + "\n");
    }
    EXPECT_TRUE(passt) << fall.wert << ": " << lauf.fehler;
  }
}

TEST_F(Programm, StatuszeileNurAmTerminal) {
  if (test::Windows_Programm()) {
    GTEST_SKIP() << "ein Pseudoterminal gibt es nur für das Linux-Programm";
  }
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  const test::Lauf umgeleitet = Starten({"-s", ersatz_.Url(), "T.vok2"});
  ASSERT_EQ(umgeleitet.status, 0);
  // Nothing of it when redirected.
  EXPECT_EQ(test::Ohne_Bilanz(umgeleitet.fehler), "");

  ASSERT_EQ(Starten({"-r", "T.vok2"}).status, 0);
  test::Laufbedingungen b;
  b.fehler_am_terminal = true;
  const test::Lauf lauf = test::Ausfuehren({"-s", ersatz_.Url(), "T.vok2"},
                                           ordner_.Pfad().string(), b);
  ASSERT_EQ(lauf.status, 0) << lauf.fehler;
  EXPECT_NE(lauf.fehler.find("\rVokabel 1 von 4"), std::string::npos)
      << lauf.fehler;
  EXPECT_NE(lauf.fehler.find("\rVokabel 4 von 4 · 1 ausgelassen"),
            std::string::npos)
      << lauf.fehler;
  // Cleared at the end: the last thing on the terminal is blanks over it.
  const std::string status = test::Ohne_Bilanz(lauf.fehler);
  const std::size_t letzte = status.rfind("Vokabel");
  const std::string danach = status.substr(status.find('\r', letzte));
  EXPECT_EQ(danach.find_first_not_of("\r "), std::string::npos) << danach;
  // Standard output is byte for byte what it is without a terminal.
  EXPECT_EQ(lauf.aus, kStart + kNachMinusRNeuVertont);
}

// In a terminal narrower than the line, the line is fitted to it (the word
// "Vokabel" goes first, then the middle parts), so that it never wraps.
TEST_F(Programm, StatuszeilePasstInEinSchmalesTerminal) {
  if (test::Windows_Programm()) {
    GTEST_SKIP() << "ein Pseudoterminal gibt es nur für das Linux-Programm";
  }
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  test::Laufbedingungen b;
  b.fehler_am_terminal = true;
  b.terminal_breite = 24;
  const test::Lauf lauf = test::Ausfuehren({"-s", ersatz_.Url(), "T.vok2"},
                                           ordner_.Pfad().string(), b);
  ASSERT_EQ(lauf.status, 0) << lauf.fehler;
  EXPECT_NE(lauf.fehler.find("\r4 von 4 · 1 ausgelassen"), std::string::npos)
      << lauf.fehler;
  EXPECT_NE(lauf.fehler.find("\rVokabel 1 von 4"), std::string::npos);
  // Nothing between two line starts is as wide as the terminal.
  const std::string status = test::Ohne_Bilanz(lauf.fehler);
  std::size_t anfang = 0;
  while (anfang < status.size()) {
    std::size_t ende = status.find_first_of("\r\n", anfang);
    if (ende == std::string::npos) ende = status.size();
    const std::string stueck = status.substr(anfang, ende - anfang);
    std::size_t zeichen = 0;
    for (char c : stueck)
      zeichen += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    EXPECT_LT(zeichen, 24u) << stueck;
    anfang = ende + 1;
  }
}

// The file's absolute path as the program under test writes it: on
// Windows under Wine, the Linux root is drive Z:.
std::string Absolut(const fs::path& pfad) {
  if (!test::Windows_Programm()) return pfad.string();
  std::string text = "Z:" + pfad.string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

TEST_F(Programm, PfadeUeber300Zeichen) {
  fs::path ordner = ordner_.Pfad();
  while (ordner.string().size() < 300) {
    ordner /= "Lektionen-fuer-das-ganze-Schuljahr-" +
              std::to_string(ordner.string().size());
  }
  fs::create_directories(ordner);
  Schreiben(ordner / "T.vok2", kVierSaetze);
  const std::string datei = Absolut(ordner / "T.vok2");
  ASSERT_GT(datei.size(), 300u);
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), datei});
  ASSERT_EQ(lauf.status, 0) << lauf.fehler;
  EXPECT_EQ(test::Ordnerinhalt(ordner / "T-mp3"), "1.mp3 2.mp3");
  EXPECT_NE(Lesen(ordner / "T.vok2").find(Absolut(ordner / "T") + "-mp3/1.mp3"),
            std::string::npos);
  const test::Lauf entfernt = Starten({"-r", datei});
  EXPECT_EQ(entfernt.status, 0) << entfernt.fehler;
  // Every length of a deep name in a row (Wine's ReplaceFileW overran a
  // buffer at one of them): the save in place works at each.
  for (std::size_t mehr = 0; mehr <= 60; ++mehr) {
    fs::path tiefer = ordner_.Pfad() / ("x" + std::string(mehr, 'a'));
    while (tiefer.string().size() < 300) {
      tiefer /= "Lektionen-fuer-das-ganze-Schuljahr-" +
                std::to_string(tiefer.string().size());
    }
    fs::create_directories(tiefer);
    Schreiben(tiefer / "T.vok2",
              "<v><vokabelsatz><sprzwei>a</sprzwei>"
              "<bemerkung>T-mp3/1.mp3</bemerkung></vokabelsatz></v>");
    const test::Lauf lauf_r = Starten({"-r", Absolut(tiefer / "T.vok2")});
    EXPECT_EQ(lauf_r.status, 0) << mehr << ": " << lauf_r.fehler;
    EXPECT_EQ(Lesen(tiefer / "T.vok2").find("T-mp3"), std::string::npos)
        << mehr;
  }
}

TEST_F(Programm, PfadMitFragezeichenPraefix) {
  if (!test::Windows_Programm()) GTEST_SKIP() << "nur für das Windows-Programm";
  fs::create_directory(Im_Ordner("Kurs"));
  Schreiben(Im_Ordner("Kurs/T.vok2"), kVierSaetze);
  const std::string ordner = "\\\\?\\" + Absolut(Im_Ordner("Kurs"));
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), ordner + "\\T.vok2"});
  ASSERT_EQ(lauf.status, 0) << lauf.fehler;
  EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("Kurs/T-mp3")), "1.mp3 2.mp3");
  // The link without the prefix, which other programs can't open.
  EXPECT_NE(Lesen(Im_Ordner("Kurs/T.vok2"))
                .find("<bemerkung>" + Absolut(Im_Ordner("Kurs")) +
                      "\\T-mp3/1.mp3</bemerkung>"),
            std::string::npos);
  const test::Lauf entfernt = Starten({"-r", ordner + "\\T.vok2"});
  ASSERT_EQ(entfernt.status, 0) << entfernt.fehler;
  EXPECT_EQ(Lesen(Im_Ordner("Kurs/T.vok2")).find("-mp3/"), std::string::npos);
}

TEST_F(Programm, VonEinemAnderenProgrammGeoeffneteDatei) {
  const char* halter = std::getenv("ZV_HALTER");
  if (!test::Windows_Programm() || halter == nullptr) {
    GTEST_SKIP() << "nur für das Windows-Programm";
  }
  // A copy beside the vocabulary file that voicing replaces at the end,
  // and the file itself (voicing and "-r"), also by a holder that lets
  // others do anything but writes through its own handle. In this order,
  // a holder that Wine lets go of a little late can't change what the
  // next round finds.
  struct Halter {
    std::string gehalten;
    bool teilt_alles;
  };
  for (const Halter& h : {Halter{"T ohne Audio.vok2", false},
                          Halter{"T.vok2", false}, Halter{"T.vok2", true}}) {
    const std::string& gehalten = h.gehalten;
    const bool kopie = gehalten != "T.vok2";
    Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
    if (kopie) Schreiben(Im_Ordner(gehalten), "alt");
    test::Laufbedingungen b;
    b.programm = halter;
    std::vector<std::string> halter_argumente = {gehalten, "30"};
    if (h.teilt_alles) halter_argumente.push_back("--teilt-alles");
    test::Hintergrundlauf trainer(halter_argumente, ordner_.Pfad().string(), b);
    for (int i = 0; i < 3000 && trainer.Ausgabe_Bisher().empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(trainer.Ausgabe_Bisher(), "offen\r\n");
    std::vector<std::vector<std::string>> laeufe = {
        {"-s", ersatz_.Url(), "T.vok2"}};
    if (!kopie) laeufe.push_back({"-r", "T.vok2"});
    for (const auto& argumente : laeufe) {
      const test::Lauf lauf = Starten(argumente);
      EXPECT_EQ(lauf.status, 1);
      EXPECT_NE(lauf.fehler.find("„" + gehalten +
                                 "“ kann nicht geschrieben werden: Sie "
                                 "ist in einem anderen Programm geöffnet "
                                 "(etwa im Vokabeltrainer). Bitte dieses "
                                 "Programm schließen und noch einmal "
                                 "versuchen."),
                std::string::npos)
          << lauf.fehler;
    }
    EXPECT_TRUE(ersatz_.Anfragen().empty());
    EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()),
              kopie ? "T ohne Audio.vok2 T.vok2" : "T.vok2");
    trainer.Signal(SIGKILL);
    trainer.Warten();
    if (kopie) fs::remove(Im_Ordner(gehalten));
  }
}

// A trainer that starts its own save while the run makes its final one
// (the file opened for writing, others may only read it), holds the file
// for a moment and then saves: its save stays, however long it held the
// file within the run's patience, and the run says so.
TEST_F(Programm, TrainerSpeichertWaehrendDerLaufWartet) {
  const char* halter = std::getenv("ZV_HALTER");
  if (!test::Windows_Programm() || halter == nullptr) {
    GTEST_SKIP() << "nur für das Windows-Programm";
  }
  for (const char* ms : {"600", "1500"}) {
    SCOPED_TRACE(ms);
    fs::remove_all(Im_Ordner("T-mp3"));
    fs::remove(Im_Ordner("T mit Audio.vok2"));
    fs::remove(Im_Ordner("T ohne Audio.vok2"));
    Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
    // The second word is spoken once the trainer holds the file: the
    // rest of the run, its final save among it, falls in the hold.
    std::atomic<bool> gehalten{false};
    std::atomic<int> anfragen{0};
    ersatz_.Waehrenddessen_Setzen([&] {
      if (++anfragen != 2) return;
      for (int i = 0; i < 3000 && !gehalten; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
    test::Hintergrundlauf lauf({"-s", ersatz_.Url(), "T.vok2"},
                               ordner_.Pfad().string());
    for (int i = 0; i < 3000 && anfragen < 2; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    test::Laufbedingungen b;
    b.programm = halter;
    test::Hintergrundlauf trainer({"T.vok2", ms, "<v>vom Trainer</v>"},
                                  ordner_.Pfad().string(), b);
    for (int i = 0; i < 3000 && trainer.Ausgabe_Bisher().empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    gehalten = true;
    const test::Lauf ergebnis = lauf.Warten();
    EXPECT_EQ(trainer.Warten().status, 0);
    EXPECT_EQ(ergebnis.status, 1) << ergebnis.fehler;
    EXPECT_NE(ergebnis.fehler.find("von einem anderen Programm (etwa dem "
                                   "Vokabeltrainer) geändert"),
              std::string::npos)
        << ergebnis.fehler;
    EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), "<v>vom Trainer</v>");
  }
  ersatz_.Waehrenddessen_Setzen(nullptr);
}

#ifdef ZV_OFFLINE_STIMME
TEST_F(Programm, VertontDasBeispielOffline) {
  const char* quellen = std::getenv("ZV_QUELLEN");
  fs::copy_file(fs::path(quellen ? quellen : ".") / "examples/Testfile.vok2",
                Im_Ordner("Testfile.vok2"));
  const std::string vorher = Lesen(Im_Ordner("Testfile.vok2"));
  const test::Lauf lauf = Starten({"-s", "offline", "Testfile.vok2"});
  EXPECT_EQ(lauf.status, 0) << lauf.fehler;
  EXPECT_EQ(test::Ohne_Bilanz(lauf.fehler), "");
  EXPECT_EQ(Lesen(Im_Ordner("Testfile ohne Audio.vok2")), vorher);
  const std::string vertont = Lesen(Im_Ordner("Testfile.vok2"));
  // Six of the eight entries need a voice: one has no text, one a link.
  EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("Testfile-mp3")),
            "1.mp3 2.mp3 3.mp3 4.mp3 5.mp3 6.mp3");
  for (int i = 1; i <= 6; ++i) {
    const test::Dekodiert d = test::Dekodieren(
        Lesen(Im_Ordner("Testfile-mp3/" + std::to_string(i) + ".mp3")));
    EXPECT_TRUE(d.fehlerfrei) << i;
    EXPECT_EQ(d.rate, 16000) << i;  // the English voice
    EXPECT_GT(test::Effektivwert(d.pcm), 300.0) << i;
  }
  EXPECT_NE(
      vertont.find("<bemerkung>Haustier###Testfile-mp3/2.mp3</bemerkung>"),
      std::string::npos);
  EXPECT_NE(vertont.find("<bemerkung>Testfile-mp3/9.mp3</bemerkung>"),
            std::string::npos);
  EXPECT_NE(vertont.find("<spreins>der K&#228;se</spreins>"),
            std::string::npos);
  EXPECT_NE(vertont.find("<lernstand fach=\"1\" falsch=\"3\" richtig=\"1\" "
                         "zuletzt=\"2026-12-10\"></lernstand>"),
            std::string::npos);
}

// "-s offline-langsam": the same file spoken slowly, every recording
// whole and longer than at normal speed, the same links, and the last line
// says it.
TEST_F(Programm, VertontLangsamOffline) {
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  fs::create_directory(Im_Ordner("normal"));
  Schreiben(Im_Ordner("normal/T.vok2"), kVierSaetze);
  const test::Lauf langsam = Starten({"-s", "offline-langsam", "T.vok2"});
  ASSERT_EQ(langsam.status, 0) << langsam.fehler;
  EXPECT_EQ(langsam.fehler,
            "Fertig: 2 Vokabeln langsam vertont; 2 ausgelassen.\n");
  const test::Lauf normal = test::Ausfuehren({"-s", "offline", "T.vok2"},
                                             Im_Ordner("normal").string());
  ASSERT_EQ(normal.status, 0) << normal.fehler;
  EXPECT_EQ(langsam.aus, normal.aus);
  EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), Lesen(Im_Ordner("normal/T.vok2")));
  for (const char* nummer : {"1", "2"}) {
    const test::Dekodiert l = test::Dekodieren(
        Lesen(Im_Ordner(std::string("T-mp3/") + nummer + ".mp3")));
    const test::Dekodiert n = test::Dekodieren(
        Lesen(Im_Ordner(std::string("normal/T-mp3/") + nummer + ".mp3")));
    EXPECT_TRUE(l.fehlerfrei) << nummer;
    EXPECT_EQ(l.rate, n.rate) << nummer;
    const double verhaeltnis =
        static_cast<double>(l.pcm.size()) / static_cast<double>(n.pcm.size());
    EXPECT_GT(verhaeltnis, 1.2) << nummer;
    EXPECT_LT(verhaeltnis, 1.7) << nummer;
  }
}

// A script that empties LOCALAPPDATA ("set LOCALAPPDATA=") takes nothing
// from the Windows program: the voice inside it is found where the system
// keeps the user's local data.
TEST_F(Programm, OhneLocalAppDataSprichtDieEingebauteStimme) {
  if (!test::Windows_Programm()) GTEST_SKIP() << "nur für das Windows-Programm";
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  test::Laufbedingungen bedingungen;
  bedingungen.ohne_lokale_daten = true;
  const test::Lauf lauf = test::Ausfuehren(
      {"-s", "offline", "T.vok2"}, ordner_.Pfad().string(), bedingungen);
  EXPECT_EQ(lauf.status, 0) << lauf.fehler;
  EXPECT_EQ(lauf.fehler, "Fertig: 2 Vokabeln vertont; 2 ausgelassen.\n");
  EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("T-mp3")), "1.mp3 2.mp3");
}

// Damaged voice data never gives a silent or garbled recording that is
// linked as the word. espeak-ng's data (Latin here): on Windows the program
// restores the data it carries and speaks; elsewhere (the system's data, named
// by ESPEAK_DATA_PATH here) the run fails with German advice and leaves the
// file as it was.
TEST_F(Programm, BeschaedigteStimmdatenGebenKeineFalscheAufnahme) {
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  test::Laufbedingungen bedingungen;
  if (test::Windows_Programm()) {
    bedingungen.zwischenspeicher = (ordner_.Pfad() / "lokal").string();
    ASSERT_EQ(test::Ausfuehren({"-l", "la", "-s", "offline", "T.vok2"},
                               ordner_.Pfad().string(), bedingungen)
                  .status,
              0);
    // The unpacked data: Zelvarin-Vertonung\<version>-<package>\.
    fs::path daten;
    for (const auto& e :
         fs::directory_iterator(ordner_.Pfad() / "lokal/Zelvarin-Vertonung")) {
      if (fs::is_directory(e.path() / "espeak-ng-data")) {
        daten = e.path() / "espeak-ng-data";
      }
    }
    ASSERT_FALSE(daten.empty());
    const std::string la_dict = Lesen(daten / "la_dict");
    const std::string phontab = Lesen(daten / "phontab");
    Schreiben(daten / "la_dict", "");
    Schreiben(daten / "phontab", phontab.substr(0, phontab.size() / 2));
    fs::remove(daten / "phondata");
    // A half-unpacked folder of a run killed an hour ago.
    const fs::path rest = daten.string() + ".entpacken-4711";
    fs::create_directories(rest / "lang");
    fs::last_write_time(
        rest, fs::file_time_type::clock::now() - std::chrono::hours(1));
    Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
    fs::remove_all(Im_Ordner("T-mp3"));
    const test::Lauf lauf =
        test::Ausfuehren({"-l", "la", "-s", "offline", "T.vok2"},
                         ordner_.Pfad().string(), bedingungen);
    ASSERT_EQ(lauf.status, 0) << lauf.fehler;
    EXPECT_EQ(Lesen(daten / "la_dict"), la_dict);
    EXPECT_EQ(Lesen(daten / "phontab"), phontab);
    EXPECT_FALSE(fs::exists(rest));
    const test::Dekodiert d = test::Dekodieren(Lesen(Im_Ordner("T-mp3/1.mp3")));
    EXPECT_GT(test::Effektivwert(d.pcm), 300.0);
    EXPECT_LT(d.pcm.size(), 22050u * 3);
    return;
  }
  const fs::path system = "/usr/lib/x86_64-linux-gnu/espeak-ng-data";
  if (!fs::exists(system / "phondata")) GTEST_SKIP() << system << " fehlt";
  fs::create_directories(ordner_.Pfad() / "daten/espeak-ng-data");
  fs::copy(system, ordner_.Pfad() / "daten/espeak-ng-data",
           fs::copy_options::recursive);
  bedingungen.umgebung = {"ESPEAK_DATA_PATH=" +
                          (ordner_.Pfad() / "daten").string()};
  struct Fall {
    const char* name;
    std::function<void()> schaden;
    const char* meldungsteil;
  };
  const fs::path daten = ordner_.Pfad() / "daten/espeak-ng-data";
  for (const Fall& fall : {
           Fall{"leeres Wörterbuch", [&] { Schreiben(daten / "la_dict", ""); },
                "Fehler: Die Offline-Stimme hat für den Text nichts Hörbares "
                "erzeugt; ihre Daten sind vermutlich beschädigt.\nBitte das "
                "Paket espeak-ng-data neu installieren"},
           Fall{"fehlende Lautdaten", [&] { fs::remove(daten / "phondata"); },
                "Die Offline-Stimme kann nicht starten. Die Sprachdaten "
                "fehlen oder sind beschädigt.\n"},
       }) {
    fall.schaden();
    const test::Lauf lauf =
        test::Ausfuehren({"-l", "la", "-s", "offline", "T.vok2"},
                         ordner_.Pfad().string(), bedingungen);
    EXPECT_EQ(lauf.status, 1) << fall.name;
    EXPECT_NE(lauf.fehler.find(fall.meldungsteil), std::string::npos)
        << lauf.fehler;
    EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), kVierSaetze);
    EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("T-mp3")), "");
  }
  // English needs none of that data: its voice is built in.
  const test::Lauf lauf = test::Ausfuehren(
      {"-s", "offline", "T.vok2"}, ordner_.Pfad().string(), bedingungen);
  EXPECT_EQ(lauf.status, 0) << lauf.fehler;
  EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("T-mp3")), "1.mp3 2.mp3");
}

// The program alone, copied into an empty folder, as a learner has it:
// on Windows it unpacks the voice's data on first use.
TEST_F(Programm, SprichtOfflineVierSprachenUndRegionalformen) {
  const std::string programm =
      Im_Ordner(fs::path(test::Programmpfad()).filename().string());
  fs::copy_file(test::Programmpfad(), programm);
  // English, German, French, Spanish and Italian, in every region form,
  // from the built-in natural voices at 16 kHz; the other languages
  // (Latin, say) from espeak-ng at 22050 Hz.
  const struct {
    const char* sprache;
    const char* text;
    int rate;
  } faelle[] = {
      {"en", "Good morning", 16000}, {"de", "Guten Morgen", 16000},
      {"fr", "Bonjour", 16000},      {"es", "Buenos días", 16000},
      {"it", "Buongiorno", 16000},   {"la", "Salve", 22050},
      {"en-GB", "colour", 16000},    {"en_US", "elephant", 16000},
      {"EN-us", "river", 16000},     {"de_DE", "Käse", 16000},
      {"fr-CA", "fromage", 16000},   {"es-419", "queso", 16000},
  };
  test::Laufbedingungen b;
  if (test::Windows_Programm()) b.programm = programm;
  for (const auto& [sprache, text, rate] : faelle) {
    Schreiben(Im_Ordner("T.vok2"),
              std::string("<v><vokabelsatz><sprzwei>") + text +
                  "</sprzwei><bemerkung/></vokabelsatz></v>");
    const test::Lauf lauf = test::Ausfuehren(
        {"-l", sprache, "-s", "offline", "T.vok2"}, ordner_.Pfad().string(), b);
    ASSERT_EQ(lauf.status, 0) << sprache << ": " << lauf.fehler;
    // Nothing of the engine's own.
    EXPECT_EQ(lauf.fehler, "Fertig: 1 Vokabel vertont.\n") << sprache;
    const test::Dekodiert d = test::Dekodieren(Lesen(Im_Ordner("T-mp3/1.mp3")));
    EXPECT_TRUE(d.fehlerfrei) << sprache;
    EXPECT_EQ(d.rate, rate) << sprache;
    EXPECT_EQ(d.kanaele, 1) << sprache;
    const double sekunden = static_cast<double>(d.pcm.size()) / rate;
    EXPECT_GT(sekunden, 0.2) << sprache;
    EXPECT_LT(sekunden, 3.0) << sprache;
    EXPECT_GT(test::Effektivwert(d.pcm), 300.0) << sprache;
    fs::remove_all(Im_Ordner("T-mp3"));
  }
}

// The language data of the voice for German, French, Spanish and Italian
// travels inside the program. A copy of the program damaged there (a
// broken download) says so in German with advice, voices nothing and
// leaves the file as it was; another language, whose data lies elsewhere
// in the program, is still spoken.
TEST_F(Programm, BeschaedigteSprachdatenImProgrammGebenRat) {
  std::string programm = Lesen(test::Programmpfad());
  // A stretch from the middle of the compressed German text analysis.
  const std::string gz = Lesen(fs::path(ZV_PICO_BAU) / "de-DE_ta.bin.gz");
  ASSERT_GT(gz.size(), 1000u);
  const std::size_t ort = programm.find(gz.substr(gz.size() / 2, 64));
  ASSERT_NE(ort, std::string::npos);
  programm[ort + 32] = static_cast<char>(programm[ort + 32] ^ 0x10);
  const fs::path kopie =
      Im_Ordner(fs::path(test::Programmpfad()).filename().string());
  Schreiben(kopie, programm);
  fs::permissions(kopie, fs::perms::owner_all);
  test::Laufbedingungen b;
  b.programm = kopie.string();
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  const test::Lauf lauf = test::Ausfuehren(
      {"-l", "de", "-s", "offline", "T.vok2"}, ordner_.Pfad().string(), b);
  EXPECT_EQ(lauf.status, 1);
  EXPECT_NE(lauf.fehler.find("Die Sprachdaten der Offline-Stimme "
                             "(de-DE_ta.bin) im Programm sind beschädigt.\n"
                             "Bitte das Programm neu "),
            std::string::npos)
      << lauf.fehler;
  EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), kVierSaetze);
  EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("T-mp3")), "");
  // French lies elsewhere in the program: it is spoken.
  const test::Lauf franzoesisch = test::Ausfuehren(
      {"-l", "fr", "-s", "offline", "T.vok2"}, ordner_.Pfad().string(), b);
  EXPECT_EQ(franzoesisch.status, 0) << franzoesisch.fehler;
  EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("T-mp3")), "1.mp3 2.mp3");
}

TEST_F(Programm, NichtsZuSprechenGibtOfflineEineStilleAufnahme) {
  Schreiben(Im_Ordner("T.vok2"),
            "<v><vokabelsatz><sprzwei>...</sprzwei><bemerkung/></vokabelsatz>"
            "<vokabelsatz><sprzwei>   </sprzwei><bemerkung/></vokabelsatz>"
            "<vokabelsatz><sprzwei>dog</sprzwei><bemerkung/></vokabelsatz>"
            "</v>");
  const test::Lauf lauf = Starten({"-s", "offline", "T.vok2"});
  EXPECT_EQ(lauf.status, 0) << lauf.fehler;
  EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("T-mp3")), "1.mp3 2.mp3 3.mp3");
  EXPECT_NE(Lesen(Im_Ordner("T.vok2")).find("<bemerkung>T-mp3/2.mp3"),
            std::string::npos);
  // A run again adds nothing.
  ASSERT_EQ(Starten({"-s", "offline", "T.vok2"}).status, 0);
  EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("T-mp3")), "1.mp3 2.mp3 3.mp3");
}

TEST_F(Programm, UnbekannteSpracheOfflineScheitertBeimErstenSatz) {
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  const test::Lauf lauf = Starten({"-l", "xx", "-s", "offline", "T.vok2"});
  EXPECT_EQ(lauf.status, 1);
  EXPECT_NE(lauf.fehler.find("Fehler: Für die Sprache „xx“ gibt es keine "
                             "Offline-Stimme.\nMöglich sind zum Beispiel die "
                             "Kürzel en, de, fr, es, it, la, ru und "
                             "en-GB.\nNichts vertont; die Vokabeldatei ist "
                             "unverändert.\n"),
            std::string::npos)
      << lauf.fehler;
  EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), kVierSaetze);
  EXPECT_EQ(test::Ordnerinhalt(Im_Ordner("T-mp3")), "");
}

// Interrupted while the built-in voice speaks (the engines have the
// error stream pointed elsewhere then): the run still says so.
TEST_F(Programm, AbbruchWaehrendDieEingebauteStimmeSprichtWirdGemeldet) {
  if (test::Windows_Programm()) GTEST_SKIP() << "Signale nur unter Linux";
  std::string viele = "<v>";
  for (int i = 0; i < 300; ++i) {
    viele += "<vokabelsatz><sprzwei>a wonderful morning " + std::to_string(i) +
             "</sprzwei><bemerkung/></vokabelsatz>";
  }
  viele += "</v>";
  Schreiben(Im_Ordner("T.vok2"), viele);
  test::Hintergrundlauf lauf({"-l", "en", "-s", "offline", "T.vok2"},
                             ordner_.Pfad().string());
  // Once the first recordings stand, the voice is at work.
  for (int i = 0; i < 3000 && !fs::exists(Im_Ordner("T-mp3/3.mp3")); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  lauf.Signal(SIGINT);
  const test::Lauf ergebnis = lauf.Warten();
  EXPECT_EQ(ergebnis.status, 130);
  EXPECT_NE(ergebnis.fehler.find("\nAbgebrochen. Die Vokabeldatei „T.vok2“ ist "
                                 "unverändert.\n"),
            std::string::npos)
      << ergebnis.fehler;
  EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), viele);
}
#endif

#if defined(ZV_OFFLINE_STIMME) && !defined(_WIN32)
// The offline voices write files and play nothing: no run, in any of the
// voices and with a word of another script (which espeak-ng speaks), opens
// the sound server's configuration or the machine id, or connects to
// anything. Watched with strace.
TEST_F(Programm, OfflineStimmenBeruehrenKeinTonsystem) {
  if (test::Windows_Programm()) GTEST_SKIP() << "strace gibt es unter Linux";
  if (!fs::exists("/usr/bin/strace")) GTEST_SKIP() << "kein strace";
  for (const char* sprache : {"en", "de", "fr", "la"}) {
    SCOPED_TRACE(sprache);
    fs::remove_all(Im_Ordner("T-mp3"));
    Schreiben(Im_Ordner("T.vok2"),
              "<v><vokabelsatz><sprzwei>Moskau heißt Москва</sprzwei>"
              "<bemerkung/></vokabelsatz></v>");
    const std::string spur = (ordner_.Pfad() / "spur.txt").string();
    test::Laufbedingungen b;
    b.programm = "/usr/bin/strace";
    // LeakSanitizer can't work under a tracer (the sanitizer build).
    b.umgebung.push_back("ASAN_OPTIONS=detect_leaks=0");
    const test::Lauf lauf = test::Ausfuehren(
        {"-f", "-e", "trace=openat,open,connect", "-o", spur,
         test::Programmpfad(), "-l", sprache, "-s", "offline", "T.vok2"},
        ordner_.Pfad().string(), b);
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
    const std::string gesehen = Lesen(spur);
    for (const char* verboten : {"/etc/pulse", "/.config/pulse", "machine-id",
                                 "connect(", "/run/user", "pulse/native"}) {
      EXPECT_EQ(gesehen.find(verboten), std::string::npos) << verboten;
    }
    fs::remove(spur);
  }
}
#endif

TEST_F(Programm, OfflineOhneEingebauteStimmeIstEinFehler) {
#ifdef ZV_OFFLINE_STIMME
  GTEST_SKIP() << "mit Offline-Stimme gebaut";
#endif
  Schreiben(Im_Ordner("T.vok2"), kVierSaetze);
  const test::Lauf lauf = Starten({"-s", "offline", "T.vok2"});
  EXPECT_EQ(lauf.status, 1);
  EXPECT_NE(lauf.fehler.find("Offline-Stimme ist in diesem Programm nicht "
                             "enthalten"),
            std::string::npos)
      << lauf.fehler;
  EXPECT_EQ(Lesen(Im_Ordner("T.vok2")), kVierSaetze);
}

}  // namespace
}  // namespace zv
