/*
 * Runs tables of command lines through Befehlszeile_Auswerten and compares the order that comes
 * back. Each case gets a program name put in front, a string stream of its own for the printed
 * lines and the real file system, because the files on disk decide between voicing and help. The
 * tests therefore create their files in a working folder before the first row runs. Where expected
 * notes quote bare names, the test also makes that folder the current one and switches back at its
 * end, as the current folder belongs to the whole process.
 */
#include "cli/befehlszeile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "system/dateien.h"
#include "system/fehler.h"
#include "tests/testhilfen.h"

namespace zv {
namespace {

using Art = Auftrag::Art;

// The rules table: arguments after the program's path, with "F" standing
// for an existing file, "D" for a folder and "M" for a missing file.
struct Regelfall {
  std::vector<std::string> argumente;
  Art art;
  const char* datei;  // expected Filename ("" for the help)
  // Compared only in the rows that voice; in the others it just shows what the arguments lead to.
  const char* sprache;
  const char* dienst;
  // The whole expected output, line end included. "M" in it stands for a path known only at run
  // time, so the loop rebuilds that line.
  const char* zeilen;
};

TEST(Befehlszeile, FolgtDenRegelnDerTabelle) {
  test::Arbeitsordner ordner;
  // M is only a path: nothing is ever written there, so it stays missing.
  const std::string F = ordner / "F.vok2", D = ordner / "D",
                    M = ordner / "fehlt.vok2";
  test::Schreiben(F, "<v/>");
  std::filesystem::create_directory(D);

  // What counts is how many arguments remain once the leading options are taken off. "-l fr P Q F"
  // leaves three and voices F, while "-l fr P F" leaves two and shows the help. In "-l -h F" the
  // "-h" is already used up as the language. "-L fr F" has no option in it, but is three
  // arguments, so F is voiced and "-L fr" passed over; "-H F" is two and ends in the help.
  const Regelfall faelle[] = {
      {{}, Art::kHilfe, "", "en", "online", ""},
      {{"-h"}, Art::kHilfe, "", "en", "online", ""},
      {{"-h", F}, Art::kHilfe, "", "en", "online", ""},
      {{"-l", "fr"}, Art::kHilfe, "", "fr", "online", "Sprache wird: fr\n"},
      {{"-l", "fr", F},
       Art::kVertonen,
       "F",
       "fr",
       "online",
       "Sprache wird: fr\n"},
      {{"-l", "fr", "P", "Q", F},
       Art::kVertonen,
       "F",
       "fr",
       "online",
       "Sprache wird: fr\n"},
      {{"-l", "fr", "P", F},
       Art::kHilfe,
       "",
       "fr",
       "online",
       "Sprache wird: fr\n"},
      {{"-l", "fr", "P", "Q", "R", F},
       Art::kHilfe,
       "",
       "fr",
       "online",
       "Sprache wird: fr\n"},
      {{F}, Art::kVertonen, "F", "en", "online", ""},
      {{"P", "Q", F}, Art::kVertonen, "F", "en", "online", ""},
      {{"P", "Q"}, Art::kHilfe, "", "en", "online", ""},
      {{"P", "Q", "R", F}, Art::kHilfe, "", "en", "online", ""},
      {{M}, Art::kHilfe, "", "en", "online", ""},
      {{D}, Art::kHilfe, "", "en", "online", ""},
      {{"-l", "fr", M}, Art::kHilfe, "", "fr", "online", "Sprache wird: fr\n"},
      {{"-l", "de", "-r", F},
       Art::kHilfe,
       "",
       "de",
       "online",
       "Sprache wird: de\n"},
      {{"-l", "-h", F},
       Art::kVertonen,
       "F",
       "-h",
       "online",
       "Sprache wird: -h\n"},
      {{"-H", F}, Art::kHilfe, "", "en", "online", ""},
      {{"-L", "fr", F}, Art::kVertonen, "F", "en", "online", ""},
      {{"-x", F}, Art::kHilfe, "", "en", "online", ""},
      // "-s DIENST" in place of the ignored pair.
      {{"-s", "offline", F}, Art::kVertonen, "F", "en", "offline", ""},
      {{"-l", "es", "-s", "http://127.0.0.1:1/tts", F},
       Art::kVertonen,
       "F",
       "es",
       "http://127.0.0.1:1/tts",
       "Sprache wird: es\n"},
      {{"-s", "offline", M}, Art::kHilfe, "", "en", "offline", ""},
      // "-r": the second argument, whatever follows; nothing checked here.
      {{"-r"}, Art::kHilfe, "", "en", "online", ""},
      {{"-r", M, "G"},
       Art::kLinksEntfernen,
       "M",
       "en",
       "online",
       "Vertonungslinks werden entfernt aus: M\n"},
      {{"-l", "fr", "-r", F},
       Art::kHilfe,
       "",
       "fr",
       "online",
       "Sprache wird: fr\n"},
  };
  // Needed for the expected names alone: `argumente` already holds the real paths, since F and M
  // there are the strings above, not letters.
  auto ersetzt = [&](std::string s) {
    if (s == "F") return F;
    if (s == "M") return M;
    return s;
  };
  for (const Regelfall& f : faelle) {
    // Index 0 must be the program's path; without it the first real argument would be taken for
    // that path.
    std::vector<std::string> argumente = {"Zelvarin-Vertonung"};
    argumente.insert(argumente.end(), f.argumente.begin(), f.argumente.end());
    // All rows share the same checks, so the arguments are joined into the failure message to show
    // which row broke.
    std::string beschreibung;
    for (const auto& a : f.argumente) beschreibung += a + " ";
    std::ostringstream aus;
    const Auftrag auftrag =
        Befehlszeile_Auswerten(argumente, aus, System_Dateisystem());
    EXPECT_EQ(auftrag.art, f.art) << beschreibung;
    // An order for the help has no file to compare, so its rows check only the kind of order and
    // the printed lines.
    if (f.art != Art::kHilfe) {
      // ASSERT leaves the test here if the count is wrong; the next line would otherwise index
      // into an empty list.
      ASSERT_EQ(auftrag.dateien.size(), 1u) << beschreibung;
      EXPECT_EQ(auftrag.dateien[0], ersetzt(f.datei)) << beschreibung;
      if (f.art == Art::kVertonen) {
        EXPECT_EQ(auftrag.sprache.value_or(""), f.sprache) << beschreibung;
      }
      EXPECT_EQ(auftrag.dienst, f.dienst) << beschreibung;
    }
    std::string zeilen = f.zeilen;
    // Matches just the "-r" row on the missing file; the "Sprache wird: " lines never contain ":
    // M".
    if (zeilen.find(": M\n") != std::string::npos) {
      zeilen = "Vertonungslinks werden entfernt aus: " + M + "\n";
    }
    // Checked for the help rows too: "-l fr" alone prints its language line although nothing is
    // voiced. The comparison is exact, so an extra line fails as well.
    EXPECT_EQ(aus.str(), zeilen) << beschreibung;
  }
}

// A name with blanks typed without quotes arrives in pieces; where the
// rules then show the help or "-r" gets a piece, the whole name is found.
TEST(Befehlszeile, NameMitLeerzeichenOhneAnfuehrungszeichen) {
  test::Arbeitsordner ordner;
  const std::string ganz = ordner / "Meine Wörter.vok2";
  // The folder's path up to the blank in the name. No such file is created; joined with a blank
  // and "Wörter.vok2" it gives exactly `ganz`.
  const std::string anfang = ordner / "Meine", F = ordner / "F.vok2";
  test::Schreiben(Pfad(ganz), "<v/>");  // the name is UTF-8
  test::Schreiben(F, "<v/>");
  struct Fall {
    std::vector<std::string> argumente;
    // True expects the field to hold `ganz`, false expects it to be empty.
    bool gefunden;
  };
  // Options in front don't count as pieces: "-s offline" is taken off before the rest is joined. A
  // quoted name arrives whole and needs no such note, and pieces that join to no existing file
  // leave the field empty.
  const Fall faelle[] = {
      {{anfang, "Wörter.vok2"}, true},
      {{"-l", "fr", anfang, "Wörter.vok2"}, true},
      {{"-s", "offline", anfang, "Wörter.vok2"}, true},
      {{"-r", anfang, "Wörter.vok2"}, true},
      {{anfang, "Andere.vok2"}, false},
      {{ganz}, false},
      {{"-r", ganz, "G"}, false},
      // Three arguments voice the last one: the rules took a file.
      {{anfang, "Wörter.vok2", F}, false},
  };
  for (const Fall& f : faelle) {
    std::vector<std::string> argumente = {"Zelvarin-Vertonung"};
    argumente.insert(argumente.end(), f.argumente.begin(), f.argumente.end());
    std::ostringstream aus;
    const Auftrag auftrag =
        Befehlszeile_Auswerten(argumente, aus, System_Dateisystem());
    EXPECT_EQ(auftrag.ohne_anfuehrungszeichen, f.gefunden ? ganz : "")
        << argumente.size() << " " << argumente.back();
  }
}

// The rules pass over P and Q in "P Q F" and "-l X P Q F", and over G in
// "-r F G": the file is worked on as before, and a note names what was
// passed over. Where the
// three pieces joined name another existing file, the help is shown.
TEST(Befehlszeile, UebergangeneArgumenteWerdenGenannt) {
  test::Arbeitsordner ordner;
  const std::string vorher = std::filesystem::current_path().string();
  // Lets the rows use bare names, which the expected notes quote as typed.
  std::filesystem::current_path(ordner.Pfad());
  // Both "neu.vok2" and "Lektion 1 neu.vok2" must exist. By the count of three alone "Lektion 1
  // neu.vok2" would voice "neu.vok2"; the longer name on disk is what turns that into the help.
  for (const char* name :
       {"A.vok2", "B.vok2", "T.vok2", "neu.vok2", "Lektion 1 neu.vok2"}) {
    test::Schreiben(name, "<v/>");
  }
  struct Fall {
    std::vector<std::string> argumente;
    Art art;
    const char* hinweis;
  };
  // The wording depends on what was passed over: existing files are listed one by one, "-S" gets a
  // hint about its letter case, a second "-l" a hint about its place, and anything else the
  // general sentence. An empty text means that nothing was passed over, or that the help is shown.
  const Fall faelle[] = {
      {{"A.vok2", "B.vok2", "T.vok2"},
       Art::kVertonen,
       "Vertont wird nur „T.vok2“: Jede Vokabeldatei braucht einen eigenen "
       "Start. Nicht vertont: „A.vok2“, „B.vok2“."},
      {{"-S", "offline", "T.vok2"},
       Art::kVertonen,
       "„-S offline“ wurde nicht beachtet: Den Sprachdienst wählt nur „-s“ "
       "(klein geschrieben)."},
      {{"-l", "fr", "-l", "de", "T.vok2"},
       Art::kVertonen,
       "„-l de“ wurde nicht beachtet: Die Sprache wählt nur „-l“ als erstes "
       "Argument."},
      {{"x", "y", "T.vok2"},
       Art::kVertonen,
       "„x y“ wurde nicht beachtet: Nur der Name der Vokabeldatei am Ende "
       "zählt."},
      {{"-s", "offline", "T.vok2"}, Art::kVertonen, ""},
      {{"T.vok2"}, Art::kVertonen, ""},
      {{"-r", "T.vok2", "A.vok2", "B.vok2"},
       Art::kLinksEntfernen,
       "Die Links werden nur aus „T.vok2“ entfernt: Jede Vokabeldatei "
       "braucht einen eigenen Start. Nicht beachtet: „A.vok2“, „B.vok2“."},
      {{"-r", "T.vok2"}, Art::kLinksEntfernen, ""},
      {{"Lektion", "1", "neu.vok2"}, Art::kHilfe, ""},
  };
  for (const Fall& f : faelle) {
    std::vector<std::string> argumente = {"Zelvarin-Vertonung"};
    argumente.insert(argumente.end(), f.argumente.begin(), f.argumente.end());
    std::ostringstream aus;
    const Auftrag auftrag =
        Befehlszeile_Auswerten(argumente, aus, System_Dateisystem());
    EXPECT_EQ(auftrag.art, f.art) << argumente.back();
    EXPECT_EQ(auftrag.nicht_beachtet, f.hinweis) << argumente.back();
  }
  // The last row once more, for a field the table has no column for: the help comes with the
  // joined name.
  std::ostringstream aus;
  const Auftrag dreiteilig =
      Befehlszeile_Auswerten({"Zelvarin-Vertonung", "Lektion", "1", "neu.vok2"},
                             aus, System_Dateisystem());
  EXPECT_EQ(dreiteilig.ohne_anfuehrungszeichen, "Lektion 1 neu.vok2");
  // Reached even after a failed row, because the checks above are EXPECTs, which carry on. An
  // ASSERT would return early and leave the following tests in this folder.
  std::filesystem::current_path(vorher);
}

TEST(Befehlszeile, MinusLAmEndeIstEinFehlerOhneAusgabe) {
  // The stream must stay empty: the missing language has to be noticed before "Sprache wird: " is
  // written.
  std::ostringstream aus;
  EXPECT_THROW(Befehlszeile_Auswerten({"Zelvarin-Vertonung", "-l"}, aus,
                                      System_Dateisystem()),
               Fehler);
  EXPECT_EQ(aus.str(), "");
}

// Where the help is shown for what looks like a file to work on, one
// note on the error stream says what was wrong with it.
TEST(Befehlszeile, HilfeNenntWasAnDerDateiFehlt) {
  test::Arbeitsordner ordner;
  test::Schreiben(ordner / "a.vok2", "<v/>");
  test::Schreiben(ordner / "b.vok2", "<v/>");
  // Serves two rows: "Kurs" itself is a folder, and "Kurs/weg.vok2" is a missing file given with a
  // folder, whose note therefore leaves out "in diesem Ordner".
  std::filesystem::create_directories(ordner.Pfad() / "Kurs");
  const std::filesystem::path vorher = std::filesystem::current_path();
  std::filesystem::current_path(ordner.Pfad());
  // Expected as soon as several vocabulary files are named in a number the rules don't take, even
  // if one of them, like "fehlt.vok2", doesn't exist.
  const std::string nichts_vertont =
      "Es wurde nichts vertont: Bitte nur eine Vokabeldatei angeben; jede "
      "weitere mit einem neuen Start.";
  // The pieces appear joined by blanks, so the learner can copy the quoted name from the note.
  const std::string ohne_anfuehrungszeichen =
      "Die Datei „Englisch Lektoin.vok2“ gibt es in diesem Ordner nicht. Ein "
      "Name mit Leerzeichen gehört in Anführungszeichen, etwa: \"Englisch "
      "Lektoin.vok2\"";
  struct Fall {
    std::vector<std::string> argumente;
    std::string hinweis;
  };
  // The last four rows expect no note: three name no file at all, and "a.vok2" exists and is
  // voiced.
  for (const Fall& f : {
           Fall{{"nichtda.vok2"},
                "Die Datei „nichtda.vok2“ gibt es in diesem Ordner nicht."},
           Fall{{"-l", "fr", "nichtda.vok2"},
                "Die Datei „nichtda.vok2“ gibt es in diesem Ordner nicht."},
           Fall{{"-s", "offline", "Kurs/weg.vok2"},
                "Die Datei „Kurs/weg.vok2“ gibt es nicht."},
           Fall{{"Kurs"}, "„Kurs“ ist ein Ordner, keine Vokabeldatei."},
           Fall{{"-s", "offline", "a.vok2", "b.vok2", "c.vok2"},
                nichts_vertont},
           Fall{{"a.vok2", "b.vok2"}, nichts_vertont},
           Fall{{"a.vok2", "fehlt.vok2"}, nichts_vertont},
           // A mistyped name with blanks, of two words and of three.
           Fall{{"Englisch", "Lektoin.vok2"}, ohne_anfuehrungszeichen},
           Fall{{"-s", "offline", "Englisch", "Lektoin.vok2"},
                ohne_anfuehrungszeichen},
           Fall{{"Englisch", "Unit", "3.vok2"},
                "Die Datei „Englisch Unit 3.vok2“ gibt es in diesem Ordner "
                "nicht. Ein Name mit Leerzeichen gehört in Anführungszeichen, "
                "etwa: \"Englisch Unit 3.vok2\""},
           Fall{{}, ""},
           Fall{{"-h"}, ""},
           Fall{{"-s", "offline"}, ""},
           Fall{{"a.vok2"}, ""},
       }) {
    std::vector<std::string> argumente = {"Zelvarin-Vertonung"};
    argumente.insert(argumente.end(), f.argumente.begin(), f.argumente.end());
    std::ostringstream aus;
    const Auftrag auftrag =
        Befehlszeile_Auswerten(argumente, aus, System_Dateisystem());
    EXPECT_EQ(auftrag.hilfehinweis, f.hinweis) << argumente.back();
  }
  // Undoes the change of folder for the tests that follow, so no check above may leave the test
  // early.
  std::filesystem::current_path(vorher);
}

}  // namespace
}  // namespace zv
