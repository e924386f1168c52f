// Hostile files, failing disks, failing services and a killed process,
// each through the built program: whatever goes wrong, the learner's
// vocabulary file stays as it was (or is complete new), the run ends with
// a German message naming the file and status 1, in bounded time and
// memory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

#include "tests/ersatzdienst.h"
#include "tests/prozess.h"
#include "tests/testhilfen.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using test::Lesen;
using test::Schreiben;

#if defined(__SANITIZE_ADDRESS__)
constexpr long kSpeichergrenze = -1;  // ASan reserves far more address space
#else
// 1L << 30 is 1,073,741,824 bytes, 1 GiB. It caps the address space through RLIMIT_AS, so mapped
// but untouched memory counts too; the -1 of the other branch is the default that sets no limit.
constexpr long kSpeichergrenze = 1L << 30;
#endif

// Starting point for the runs here: 60 seconds instead of the default 120, plus the memory cap.
// Tests take this value and add the one fault they are about, so a hang or runaway memory use
// still ends the run.
test::Laufbedingungen Begrenzt() {
  test::Laufbedingungen b;
  b.zeitgrenze_s = 60;
  b.speicher = kSpeichergrenze;
  return b;
}

// Names of entries in `ordner` that are left-over temporary files.
std::string Reste(const fs::path& ordner) {
  // Returns the names with a space after each, so an empty string means nothing was left, and a
  // failed comparison shows the culprits. The search goes into subfolders and so covers the audio
  // folder.
  std::string reste;
  for (const auto& e : fs::recursive_directory_iterator(ordner)) {
    const std::string name = e.path().filename().string();
    // Matches ".zv-" anywhere in the name, so a lock file such as ".T.vok2.zv-sperre" counts as a
    // leftover too.
    if (name.find(".zv-") != std::string::npos) reste += name + " ";
  }
  return reste;
}

// Builds a well-formed file with entries "Wort 1" to "Wort n"; `zusatz` goes into each entry after
// the empty comment element. The sizes matter to callers: the opening line has 11 bytes and a
// one-digit entry 67, so four entries end at byte 279, and the cut after 300 bytes in the case
// "abgeschnitten" falls inside the fifth entry's <sprzwei> tag.
std::string Saetze(int anzahl, const std::string& zusatz = "") {
  std::string s = "<vokabeln>\n";
  for (int i = 1; i <= anzahl; ++i) {
    s += "  <vokabelsatz><sprzwei>Wort " + std::to_string(i) +
         "</sprzwei><bemerkung/>" + zusatz + "</vokabelsatz>\n";
  }
  return s + "</vokabeln>\n";
}

// One hostile file and the part of the message it must cause. `inhalt` is a plain function
// pointer, so the lambdas in the table must not capture anything; the content is built when the
// test runs, not when it is registered.
struct Feindlich {
  const char* name;
  std::string (*inhalt)();
  const char* meldungsteil;
  // GoogleTest finds this by argument-dependent lookup and prints the case name; without it, it
  // would dump the struct's raw bytes.
  friend void PrintTo(const Feindlich& f, std::ostream* o) { *o << f.name; }
};

// GoogleTest makes a new fixture for each parameter, so no case sees the folder or the recorded
// requests of another.
class Feindliche_Datei : public testing::TestWithParam<Feindlich> {
 protected:
  test::Arbeitsordner ordner_;
  test::Ersatzdienst ersatz_;
};

TEST_P(Feindliche_Datei, WirdInBeidenDurchgaengenAbgewiesen) {
  const std::string inhalt = GetParam().inhalt();
  Schreiben(ordner_ / "T.vok2", inhalt);
  // Voicing runs first and removing links second, on the same file. The folder check after the
  // loop relies on the first run having made "T-mp3".
  const std::vector<std::vector<std::string>> durchgaenge = {
      {"-s", ersatz_.Url(), "T.vok2"}, {"-r", "T.vok2"}};
  for (const auto& argumente : durchgaenge) {
    const test::Lauf lauf =
        test::Ausfuehren(argumente, ordner_.Pfad().string(), Begrenzt());
    EXPECT_EQ(lauf.status, 1) << argumente[0];
    EXPECT_NE(lauf.fehler.find("Fehler: Die Datei „T.vok2“"), std::string::npos)
        << lauf.fehler;
    EXPECT_NE(lauf.fehler.find(GetParam().meldungsteil), std::string::npos)
        << lauf.fehler;
    // Compared inside EXPECT_TRUE so that a mismatch does not print the whole content, which is
    // hundreds of kilobytes for one of the cases.
    EXPECT_TRUE(Lesen(ordner_ / "T.vok2") == inhalt) << argumente[0];
  }
  // The file must be refused before the first request goes to the speech service, whichever way it
  // is broken.
  EXPECT_TRUE(ersatz_.Anfragen().empty());
  // The audio folder is made before the file is read, and stays empty.
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()), "T-mp3 T.vok2");
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad() / "T-mp3"), "");
}

// The last argument turns the case name into the test name's suffix. GoogleTest demands unique
// names of letters, digits and underscores there, which is why the names are written without
// umlauts or spaces.
INSTANTIATE_TEST_SUITE_P(
    Robustheit, Feindliche_Datei,
    testing::Values(
        Feindlich{"entitaetenbombe_exponentiell",
                  [] {
                    // Each level refers ten times to the one below: e0 has 4 bytes, e1 40, e2 400,
                    // and e12 would have 4 * 10^12 bytes, about 4 TB, from a file of around a
                    // kilobyte. The refusal has to come before the expansion.
                    std::string s = "<!DOCTYPE v [<!ENTITY e0 \"haha\">";
                    for (int i = 1; i <= 12; ++i) {
                      s += "<!ENTITY e" + std::to_string(i) + " \"";
                      for (int j = 0; j < 10; ++j) {
                        s += "&e" + std::to_string(i - 1) + ";";
                      }
                      s += "\">";
                    }
                    return s +
                           "]><v><vokabelsatz><sprzwei>&e12;</sprzwei>"
                           "<bemerkung/></vokabelsatz></v>";
                  },
                  "vervielfacht ihren Inhalt"},
        Feindlich{"entitaetenbombe_quadratisch",
                  [] {
                    // No nesting here, so a limit on entity depth would not notice it: 50,000
                    // references to a 200,000-byte entity make 10^10 bytes, about 10 GB, from a
                    // file of roughly 350 KB.
                    std::string s = "<!DOCTYPE v [<!ENTITY g \"" +
                                    std::string(200000, 'x') + "\">]><v>";
                    for (int i = 0; i < 50000; ++i) s += "&g;";
                    return s + "</v>";
                  },
                  "vervielfacht ihren Inhalt"},
        Feindlich{"externe_entitaet",
                  [] {
                    // "geheim.txt" does not exist in the folder. The expected text speaks of
                    // refused references, so an attempt to open the file that merely failed would
                    // not pass.
                    return std::string(
                        "<!DOCTYPE v [<!ENTITY x SYSTEM \"geheim.txt\">]>"
                        "<v>&x;</v>");
                  },
                  "solchen Verweisen folgt das Programm nicht"},
        Feindlich{"externe_dtd",
                  [] {
                    // Were the DTD loaded, &gruss; would be declared.
                    return std::string(
                        "<!DOCTYPE v SYSTEM \"geheim.dtd\"><v>&gruss;</v>");
                  },
                  "„&gruss;“ ist in Vokabeldateien unbekannt"},
        Feindlich{"ungueltiges_utf8",
                  [] {
                    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is "(" and not a continuation
                    // byte, so the pair is invalid.
                    return std::string(
                        "<v><vokabelsatz>\xC3\x28</vokabelsatz></v>");
                  },
                  "ein Zeichen, das so nicht stehen darf"},
        Feindlich{"unbekannte_kodierung",
                  [] {
                    return std::string(
                        "<?xml version=\"1.0\" encoding=\"EBCDIC-XY\"?><v/>");
                  },
                  "wird nicht unterstützt"},
        Feindlich{"luegende_kodierung",
                  [] {
                    // Declares UTF-16 but holds single bytes.
                    return std::string(
                        "<?xml version=\"1.0\" encoding=\"UTF-16\"?><v/>");
                  },
                  "Zeile 1"},
        Feindlich{"abgeschnitten", [] { return Saetze(20).substr(0, 300); },
                  "abgeschnitten"},
        Feindlich{"leer", [] { return std::string(); }, "Die Datei ist leer"},
        Feindlich{"binaerdatei",
                  [] {
                    // The fixed seed and the standardised generator give the same 4096 bytes on
                    // each run, so a failure can be repeated.
                    std::mt19937 zufall(42);
                    std::string s(4096, '\0');
                    for (char& c : s) c = static_cast<char>(zufall());
                    return s;
                  },
                  "kann nicht gelesen werden"}),
    [](const auto& info) { return info.param.name; });

class Grosse_Datei : public testing::Test {
 protected:
  test::Arbeitsordner ordner_;
  test::Ersatzdienst ersatz_;
};

TEST_F(Grosse_Datei, TiefeVerschachtelungUndRiesigerTextGehenDurch) {
  // Both are well-formed: they are read, voiced and saved, in bounded time
  // and memory, without a crash.
  std::string tief = "<v><vokabelsatz><sprzwei>a</sprzwei><bemerkung/>";
  // 100,000 open elements inside one another: code that descends by recursion would need a stack
  // frame or more per level and could overflow the stack.
  for (int i = 0; i < 100000; ++i) tief += "<t>";
  for (int i = 0; i < 100000; ++i) tief += "</t>";
  tief += "</vokabelsatz></v>";
  // 50u << 20 is 52,428,800 bytes in a single text. Under the 1 GiB cap there is room for a number
  // of copies, but not for growth by a large factor.
  const std::string riesig = "<v><vokabelsatz><sprzwei>a</sprzwei><bemerkung>" +
                             std::string(50u << 20, 'x') +
                             "</bemerkung></vokabelsatz></v>";
  // Pointers, so that the list does not copy the 50 MiB string.
  for (const std::string* inhalt :
       std::vector<const std::string*>{&tief, &riesig}) {
    Schreiben(ordner_ / "T.vok2", *inhalt);
    const test::Lauf lauf = test::Ausfuehren(
        {"-s", ersatz_.Url(), "T.vok2"}, ordner_.Pfad().string(), Begrenzt());
    EXPECT_EQ(lauf.status, 0) << lauf.fehler;
    // The copy without audio must equal the input byte for byte, not just as parsed XML.
    EXPECT_TRUE(Lesen(ordner_ / "T ohne Audio.vok2") == *inhalt);
    // Takes "T.vok2" as the voicing run left it, so the program must also be able to read its own
    // output for these extreme inputs.
    const test::Lauf zurueck =
        test::Ausfuehren({"-r", "T.vok2"}, ordner_.Pfad().string(), Begrenzt());
    EXPECT_EQ(zurueck.status, 0) << zurueck.fehler;
    // Clears the recordings of this round so that the next file is voiced from the start.
    fs::remove_all(ordner_.Pfad() / "T-mp3");
  }
}

class Fehler_Im_Lauf : public testing::Test {
 protected:
  // The default argument is evaluated anew for each call, and `b` is a copy, so a fault set for
  // one run does not carry over to the next.
  test::Lauf Starten(const std::vector<std::string>& argumente,
                     test::Laufbedingungen b = Begrenzt()) {
    return test::Ausfuehren(argumente, ordner_.Pfad().string(), b);
  }
  // The common promise after a failure: "T.vok2" holds exactly the given bytes and no temporary
  // file remains. It reads the file itself, so tests that take away rights must restore them
  // before calling it.
  void Unberuehrt(const std::string& inhalt) {
    EXPECT_TRUE(Lesen(ordner_ / "T.vok2") == inhalt);
    EXPECT_EQ(Reste(ordner_.Pfad()), "");
  }
  test::Arbeitsordner ordner_;
  test::Ersatzdienst ersatz_;
};

TEST_F(Fehler_Im_Lauf, SpeichernMitAudioBrichtAb) {
  // 40 entries with learning data: about 5 KB. The recordings (1.7 KB)
  // fit below the file size limit, the with-audio file doesn't.
  const std::string inhalt = Saetze(40, "<stand fach=\"1\" richtig=\"2\"/>");
  Schreiben(ordner_ / "T.vok2", inhalt);
  test::Laufbedingungen b = Begrenzt();
  // SIGXFSZ is ignored for such runs, so a write past the limit fails with an error the program
  // can report instead of killing it.
  b.dateigroesse = 3000;
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"}, b);
  EXPECT_EQ(lauf.status, 1);
  EXPECT_NE(lauf.fehler.find("„T mit Audio.vok2“ kann nicht geschrieben "
                             "werden: Die Datei wird zu groß"),
            std::string::npos)
      << lauf.fehler;
  Unberuehrt(inhalt);
  // The failed save must not leave a partial file under the final name either.
  EXPECT_FALSE(fs::exists(ordner_.Pfad() / "T mit Audio.vok2"));
}

TEST_F(Fehler_Im_Lauf, KopieOhneAudioBrichtAb) {
  // The comment makes the original larger than its saved form: saving the
  // with-audio file fits the limit, copying the original doesn't.
  const std::string inhalt =
      "<!-- " + std::string(20000, 'k') + " -->" + Saetze(3);
  Schreiben(ordner_ / "T.vok2", inhalt);
  test::Laufbedingungen b = Begrenzt();
  // The input has 20,233 bytes: 20,009 for the comment and 224 for the three entries. The limit
  // lies between that and the small saved form.
  b.dateigroesse = 10000;
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"}, b);
  EXPECT_EQ(lauf.status, 1);
  EXPECT_NE(lauf.fehler.find("„T ohne Audio.vok2“ kann nicht geschrieben"),
            std::string::npos)
      << lauf.fehler;
  Unberuehrt(inhalt);
  // The with-audio file is complete before the copy is begun, so it stays although the run as a
  // whole fails.
  EXPECT_TRUE(fs::exists(ordner_.Pfad() / "T mit Audio.vok2"));
  EXPECT_FALSE(fs::exists(ordner_.Pfad() / "T ohne Audio.vok2"));
}

TEST_F(Fehler_Im_Lauf, LinksEntfernenBrichtBeimSpeichernAb) {
  std::string inhalt = "<v>";
  for (int i = 0; i < 200; ++i) {
    inhalt += "<vokabelsatz><bemerkung>Tier###T-mp3/" + std::to_string(i) +
              ".mp3</bemerkung></vokabelsatz>";
  }
  inhalt += "</v>";
  Schreiben(ordner_ / "T.vok2", inhalt);
  test::Laufbedingungen b = Begrenzt();
  // Even without links the result is too large: an entry shrinks to 54 bytes, and 200 of them need
  // about 10.8 KB. The failure therefore hits the save, whatever the links took up.
  b.dateigroesse = 2000;
  const test::Lauf lauf = Starten({"-r", "T.vok2"}, b);
  EXPECT_EQ(lauf.status, 1);
  EXPECT_NE(lauf.fehler.find("„T.vok2“ kann nicht geschrieben werden"),
            std::string::npos)
      << lauf.fehler;
  Unberuehrt(inhalt);
}

TEST_F(Fehler_Im_Lauf, SchreibgeschuetzterOrdner) {
  const std::string inhalt = Saetze(2);
  Schreiben(ordner_ / "T.vok2", inhalt);
  ASSERT_EQ(::chmod(ordner_.Pfad().c_str(), 0555), 0);
  test::Laufbedingungen b = Begrenzt();
  // Root is not held back by permission bits, so without this switch the 0555 above would have no
  // effect when the tests run as root.
  b.als_niemand = true;
  const test::Lauf erzeugen = Starten({"-s", ersatz_.Url(), "T.vok2"}, b);
  EXPECT_EQ(erzeugen.status, 1);
  EXPECT_NE(erzeugen.fehler.find("Der Ordner „T-mp3“ kann nicht angelegt "
                                 "werden: Zugriff verweigert. Vielleicht ist "
                                 "der Ordner nur zum Lesen freigegeben"),
            std::string::npos)
      << erzeugen.fehler;
  EXPECT_NE(erzeugen.fehler.find("Die Vokabeldatei ist unverändert.\nBitte "
                                 "sie in einen eigenen Ordner kopieren (etwa "
                                 "„Dokumente“) und dort vertonen."),
            std::string::npos)
      << erzeugen.fehler;
  // Removing links needs no audio folder, so the obstacle shows up elsewhere and has its own
  // message and advice.
  const test::Lauf entfernen = Starten({"-r", "T.vok2"}, b);
  EXPECT_EQ(entfernen.status, 1);
  EXPECT_NE(entfernen.fehler.find("Fehler: Im Ordner der Vokabeldatei darf "
                                  "das Programm keine Dateien anlegen."),
            std::string::npos)
      << entfernen.fehler;
  EXPECT_NE(entfernen.fehler.find("und dort die Links entfernen."),
            std::string::npos);
  ::chmod(ordner_.Pfad().c_str(), 0755);
  Unberuehrt(inhalt);
}

TEST_F(Fehler_Im_Lauf, DateiOhneLeserecht) {
  const std::string inhalt = Saetze(2);
  Schreiben(ordner_ / "T.vok2", inhalt);
  // Writable, so not write-protected, but not readable.
  ASSERT_EQ(::chmod((ordner_ / "T.vok2").c_str(), 0200), 0);
  if (::getuid() == 0) {
    // Root reads everything: the run drops to "nobody", who owns the folder.
    ASSERT_EQ(::chown(ordner_.Pfad().c_str(), 65534, 65534), 0);
  }
  test::Laufbedingungen b = Begrenzt();
  // Takes effect only when the tests run as root. Otherwise the run keeps the user's identity, and
  // mode 0200 already denies the owner reading.
  b.als_niemand = true;
  for (const auto& argumente : std::vector<std::vector<std::string>>{
           {"-s", ersatz_.Url(), "T.vok2"}, {"-r", "T.vok2"}}) {
    const test::Lauf lauf = Starten(argumente, b);
    EXPECT_EQ(lauf.status, 1);
    EXPECT_NE(lauf.fehler.find("Die Datei „T.vok2“ kann nicht gelesen werden: "
                               "Zugriff verweigert"),
              std::string::npos)
        << lauf.fehler;
  }
  ::chmod((ordner_ / "T.vok2").c_str(), 0644);
  // Must come after the chmod back to 0644, since the test reads the file itself to compare it.
  Unberuehrt(inhalt);
}

TEST_F(Fehler_Im_Lauf, OrdnerStattDatei) {
  const std::string inhalt = Saetze(2);
  Schreiben(ordner_ / "T.vok2", inhalt);
  // A folder occupies the name of the output file, so the finished file can't be put in its place.
  fs::create_directory(ordner_.Pfad() / "T mit Audio.vok2");
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"});
  EXPECT_EQ(lauf.status, 1);
  EXPECT_NE(lauf.fehler.find("„T mit Audio.vok2“ kann nicht geschrieben "
                             "werden: Das ist ein Ordner"),
            std::string::npos)
      << lauf.fehler;
  Unberuehrt(inhalt);

  // A folder given as the vocabulary file: the voicing rule shows the
  // help, "-r" reports it.
  fs::create_directory(ordner_.Pfad() / "O.vok2");
  const test::Lauf hilfe = Starten({"O.vok2"});
  EXPECT_EQ(hilfe.status, 0);
  EXPECT_NE(hilfe.aus.find("Beschreibung der Eingabeparameter"),
            std::string::npos);
  const test::Lauf entfernen = Starten({"-r", "O.vok2"});
  EXPECT_EQ(entfernen.status, 1);
  EXPECT_NE(entfernen.fehler.find("Fehler: „O.vok2“ ist ein Ordner, keine "
                                  "Vokabeldatei.\nBitte die Vokabeldateien "
                                  "darin (Endung „.vok2“) selbst angeben"),
            std::string::npos)
      << entfernen.fehler;
}

TEST_F(Fehler_Im_Lauf, DienstFaelltBeimZehntenSatzAus) {
  const std::string inhalt = Saetze(12);
  Schreiben(ordner_ / "T.vok2", inhalt);
  // The 10 belongs to the expectations below: entries 1 to 9 get their recordings, and the run
  // stops at "Vokabel 10 von 12".
  ersatz_.Verhalten_Setzen(test::Ersatzdienst::Verhalten::kStatus500, 10);
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), "T.vok2"});
  EXPECT_EQ(lauf.status, 1);
  EXPECT_NE(lauf.fehler.find("Angehalten bei Vokabel 10 von 12; die "
                             "Vokabeldatei ist unverändert."),
            std::string::npos)
      << lauf.fehler;
  Unberuehrt(inhalt);
  // Recordings made before the failure are kept. They must be whole as well, hence the byte
  // comparison of all nine.
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad() / "T-mp3"),
            "1.mp3 2.mp3 3.mp3 4.mp3 5.mp3 6.mp3 7.mp3 8.mp3 9.mp3");
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(Lesen(ordner_.Pfad() / "T-mp3" / (std::to_string(i) + ".mp3")),
              test::Test_Mp3());
  }
}

TEST_F(Fehler_Im_Lauf, AbgewuergtBeimSpeichernAltOderNeuNieGemischt) {
  // A large linked file; "-r" reads it, strips the links and saves it.
  // Killed at different moments, the file is always the old bytes or the
  // complete new ones.
  std::string alt = "<v>\n";
  // 60,000 entries make about 5.7 MB, so that reading, stripping and saving take long enough for
  // the kills below to hit different phases.
  for (int i = 0; i < 60000; ++i) {
    alt += "<vokabelsatz><sprzwei>Wort</sprzwei><bemerkung>Tier###T-mp3/" +
           std::to_string(i) + ".mp3</bemerkung></vokabelsatz>\n";
  }
  alt += "</v>";
  Schreiben(ordner_ / "R.vok2", alt);
  ASSERT_EQ(test::Ausfuehren({"-r", "R.vok2"}, ordner_.Pfad().string()).status,
            0);
  const std::string neu = Lesen(ordner_ / "R.vok2");
  // Were both versions equal, the check for old or new could not tell them apart.
  ASSERT_NE(neu, alt);

  int alt_gesehen = 0, neu_gesehen = 0;
  for (int ms : {5, 20, 40, 60, 80, 100, 130, 160, 200, 250, 300, 400}) {
    Schreiben(ordner_ / "T.vok2", alt);
    test::Laufbedingungen b = Begrenzt();
    b.toeten_nach_ms = ms;
    // The status is not checked: depending on the machine, the run may be finished before the kill
    // comes.
    Starten({"-r", "T.vok2"}, b);
    const std::string danach = Lesen(ordner_ / "T.vok2");
    EXPECT_TRUE(danach == alt || danach == neu) << "nach " << ms << " ms";
    alt_gesehen += danach == alt;
    neu_gesehen += danach == neu;
    for (const auto& e : fs::directory_iterator(ordner_.Pfad())) {
      if (e.path().filename().string().find(".zv-") != std::string::npos) {
        fs::remove(e.path());  // what a killed process can't clean up
      }
    }
  }
  // At least one kill must have come before the new file was in place; otherwise the rounds would
  // have shown nothing about interrupted runs.
  EXPECT_GT(alt_gesehen, 0);
}

// Owner, group and permission bits: run as root on a learner's file, the
// files the learner gets back are still the learner's.
TEST_F(Fehler_Im_Lauf, DateienBleibenDesLernendenMitSeinenRechten) {
  if (::getuid() != 0) GTEST_SKIP() << "braucht root";
  const std::string inhalt = Saetze(2);
  Schreiben(ordner_ / "T.vok2", inhalt);
  ASSERT_EQ(::chown((ordner_ / "T.vok2").c_str(), 65534, 65534), 0);
  // 0640 differs from the usual 0644 of a new file, so rights that were not carried over show up.
  ASSERT_EQ(::chmod((ordner_ / "T.vok2").c_str(), 0640), 0);
  ASSERT_EQ(Starten({"-s", ersatz_.Url(), "T.vok2"}).status, 0);
  for (const char* name : {"T.vok2", "T mit Audio.vok2", "T ohne Audio.vok2"}) {
    struct stat info;
    ASSERT_EQ(::stat((ordner_ / name).c_str(), &info), 0) << name;
    EXPECT_EQ(info.st_uid, 65534u) << name;
    EXPECT_EQ(info.st_gid, 65534u) << name;
    // The mask removes the file type from st_mode and keeps the permission bits with setuid,
    // setgid and sticky.
    EXPECT_EQ(info.st_mode & 07777, 0640u) << name;
  }
  // Removing links replaces the file once more; as root, a newly made file would belong to root
  // unless owner and mode are carried over.
  ASSERT_EQ(Starten({"-r", "T.vok2"}).status, 0);
  struct stat info;
  ASSERT_EQ(::stat((ordner_ / "T.vok2").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(Fehler_Im_Lauf, SchreibgeschuetzteDateiWirdNichtAngeruehrt) {
  // Protected with "chmod a-w": refused whoever runs the tool, root too;
  // the copies beside the file that voicing replaces as well.
  const std::string inhalt = Saetze(2);
  for (const std::string geschuetzt :
       {"T.vok2", "T mit Audio.vok2", "T ohne Audio.vok2"}) {
    const bool kopie = geschuetzt != "T.vok2";
    Schreiben(ordner_ / "T.vok2", inhalt);
    if (kopie) Schreiben(ordner_ / geschuetzt, "alt");
    ASSERT_EQ(::chmod((ordner_ / geschuetzt).c_str(), 0444), 0);
    std::vector<std::vector<std::string>> laeufe = {
        {"-s", ersatz_.Url(), "T.vok2"}};
    // Link removal is tried only with the vocabulary file itself protected; the two copies are
    // outputs of voicing.
    if (!kopie) laeufe.push_back({"-r", "T.vok2"});
    for (const auto& argumente : laeufe) {
      const test::Lauf lauf = Starten(argumente);
      EXPECT_EQ(lauf.status, 1);
      EXPECT_NE(lauf.fehler.find("Die Datei „" + geschuetzt +
                                 "“ ist schreibgeschützt"),
                std::string::npos)
          << lauf.fehler;
    }
    Unberuehrt(inhalt);
    // The listing has no "T-mp3": the refusal comes before the audio folder is made. The copies
    // sort before "T.vok2" because a space precedes a dot.
    EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad()),
              kopie ? geschuetzt + " T.vok2" : "T.vok2");
    ASSERT_EQ(::chmod((ordner_ / geschuetzt).c_str(), 0644), 0);
    // Leaves one protected name per round, so the message can be tied to the file it names.
    if (kopie) fs::remove(ordner_ / geschuetzt);
  }
  EXPECT_TRUE(ersatz_.Anfragen().empty());
}

TEST_F(Fehler_Im_Lauf, UngueltigerDateinameScheitertVorDerErstenAnfrage) {
  // A name that is not UTF-8 can't be written into the links.
  const std::string name = "W\xF6rter.vok2";  // Latin-1 bytes
  const std::string inhalt = Saetze(2);
  // Linux file names are plain bytes, so the lone 0xF6 can be stored on disk although it is not
  // valid UTF-8.
  Schreiben(ordner_.Pfad() / name, inhalt);
  const test::Lauf lauf = Starten({"-s", ersatz_.Url(), name});
  EXPECT_EQ(lauf.status, 1);
  EXPECT_NE(lauf.fehler.find("kann nicht als Link in die Vokabeldatei "
                             "geschrieben werden: er ist kein gültiges UTF-8"),
            std::string::npos)
      << lauf.fehler;
  EXPECT_TRUE(ersatz_.Anfragen().empty());
  EXPECT_TRUE(Lesen(ordner_.Pfad() / name) == inhalt);
}

// Ctrl-C, SIGTERM or a closed terminal: status 130, a German message, and
// no temporary file left behind, wherever the run was.
TEST_F(Fehler_Im_Lauf, AbbruchDurchSignalHinterlaesstKeineReste) {
  const std::string inhalt = Saetze(3);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    Schreiben(ordner_ / "T.vok2", inhalt);
    std::atomic<bool> in_anfrage{false};
    // Reports that a request has arrived and holds it for 300 ms, so that the signal below lands
    // while the program is waiting for the reply. It refers to this round's flag and is therefore
    // set again in each round.
    ersatz_.Waehrenddessen_Setzen([&] {
      in_anfrage = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    test::Hintergrundlauf lauf({"-s", ersatz_.Url(), "T.vok2"},
                               ordner_.Pfad().string(), Begrenzt());
    while (!in_anfrage) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    lauf.Signal(signal);
    const test::Lauf ergebnis = lauf.Warten();
    // 130 for all three signals. A SIGTERM that simply killed the program would give 128 + 15 =
    // 143 and SIGHUP 129, so this shows that the program caught them and ended by itself.
    EXPECT_EQ(ergebnis.status, 130) << signal;
    EXPECT_NE(ergebnis.fehler.find("Abgebrochen. Die Vokabeldatei „T.vok2“ "
                                   "ist unverändert.\nEin neuer Start holt "
                                   "nach, was noch fehlt.\n"),
              std::string::npos)
        << ergebnis.fehler;
    Unberuehrt(inhalt);
    EXPECT_FALSE(fs::exists(ordner_ / ".T.vok2.zv-sperre"));
  }

  // During the save of a large file: it is old or new, never half, no
  // temporary file of its size stays, and the message says which.
  std::string alt = "<v>\n";
  for (int i = 0; i < 60000; ++i) {
    alt += "<vokabelsatz><bemerkung>Tier###T-mp3/" + std::to_string(i) +
           ".mp3</bemerkung></vokabelsatz>\n";
  }
  alt += "</v>";
  int abgebrochen = 0;
  for (int ms : {10, 30, 60, 90, 120, 160, 200, 260}) {
    Schreiben(ordner_ / "R.vok2", alt);
    test::Hintergrundlauf lauf({"-r", "R.vok2"}, ordner_.Pfad().string(),
                               Begrenzt());
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    lauf.Signal(SIGINT);
    const test::Lauf ergebnis = lauf.Warten();
    // 0 means the run was done before the signal. 130 is ambiguous: the program's own status for
    // an abort, but also 128 + 2 for a run that SIGINT killed outright. The empty error stream
    // tells the second case apart below.
    EXPECT_TRUE(ergebnis.status == 130 || ergebnis.status == 0)
        << ergebnis.status;
    abgebrochen += ergebnis.status == 130;
    const std::string danach = Lesen(ordner_ / "R.vok2");
    // (Stopped before its handling was set up, it wrote nothing.)
    if (ergebnis.status == 130 && !ergebnis.fehler.empty()) {
      // Before the file's work begins, nothing at all has changed.
      const bool unveraendert =
          ergebnis.fehler.find("„R.vok2“ ist unverändert.") !=
              std::string::npos ||
          ergebnis.fehler.find("Abgebrochen. Es wurde nichts verändert.") !=
              std::string::npos;
      const bool gespeichert =
          ergebnis.fehler.find("„R.vok2“ war schon fertig gespeichert.") !=
          std::string::npos;
      // Exactly one of the two statements must appear; both or neither fails.
      EXPECT_NE(unveraendert, gespeichert) << "[" << ergebnis.fehler << "]";
      // The message has to agree with the disk: it may claim "unverändert" only if the old bytes
      // are there, and "gespeichert" only if they were replaced.
      EXPECT_EQ(danach == alt, unveraendert) << "nach " << ms << " ms";
    }
    EXPECT_TRUE(danach == alt || danach.find("<bemerkung>Tier</bemerkung>") !=
                                     std::string::npos);
    // Stricter than after SIGKILL: these signals can be caught, so the program has to remove its
    // temporary files itself.
    EXPECT_EQ(Reste(ordner_.Pfad()), "") << "nach " << ms << " ms";
  }
  // If no round ended with 130, the runs had all finished before their signal and the abort was
  // not tested.
  EXPECT_GT(abgebrochen, 0);
}

}  // namespace
}  // namespace zv
