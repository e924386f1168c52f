#include "cli/programm.h"

#include <gtest/gtest.h>

#include <sstream>

#include "system/dateien.h"
#include "system/fehler.h"
#include "tests/test_sprachdienst.h"
#include "tests/testhilfen.h"
#include "voicing/dienste/dienstwahl.h"

namespace zv {
namespace {

TEST(Pause_Am_Ende, NurWennDasFensterDemProgrammAlleinGehoert) {
  struct Fall {
    const char* wie;
    Konsolenlage lage;
    bool pause;
  };
  const Fall faelle[] = {
      {"Doppelklick oder Datei aufs Programm gezogen", {1, true, true}, true},
      {"aus der Eingabeaufforderung", {2, true, true}, false},
      {"aus einem Skript in dessen Fenster", {3, true, true}, false},
      {"Ausgabe umgeleitet", {1, true, false}, false},
      {"Eingabe umgeleitet", {1, false, true}, false},
      {"ohne Konsolenfenster (Linux, Dienst)", {0, false, false}, false},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(Pause_Am_Ende(f.lage), f.pause) << f.wie;
  }
}

// A speech service that can't be used from here (no Internet, refused)
// gets advice on the offline voice after the failure's message; other
// failures don't.
TEST(Programm, NichtNutzbarerDienstRaetZurOfflineStimme) {
  test::Arbeitsordner ordner;
  const std::string datei = ordner / "T.vok2";
  test::Schreiben(datei,
                  "<v><vokabelsatz><sprzwei>dog</sprzwei><bemerkung/>"
                  "</vokabelsatz></v>");
  struct Fall {
    const char* wie;
    Fehler fehler;
    bool rat;
  };
  constexpr auto kNichtNutzbar = Fehler::Ursache::kDienstNichtNutzbar;
  const Fall faelle[] = {
      {"keine Verbindung",
       Fehler("Keine Verbindung.", Fehler::Art::kVoruebergehend, kNichtNutzbar),
       true},
      {"abgewiesen",
       Fehler("HTTP 429.", Fehler::Art::kEndgueltig, kNichtNutzbar), true},
      {"Sprache unbekannt", Fehler("HTTP 400."), false},
      {"Verbindung unterbrochen",
       Fehler("Unterbrochen.", Fehler::Art::kVoruebergehend), false},
  };
  for (const Fall& fall : faelle) {
    const Dienstfabrik fabrik = [&](std::string_view, const Hinweisgeber&) {
      auto dienst = std::make_unique<test::Test_Sprachdienst>(1);
      dienst->fehler = fall.fehler;
      return dienst;
    };
    std::ostringstream aus, fehler;
    EXPECT_EQ(Programm({"zv", datei}, aus, fehler, fabrik), 1) << fall.wie;
    std::string erwartet = "Fehler: „dog“ konnte nicht vertont werden. " +
                           std::string(fall.fehler.what()) + "\n";
    if (fall.rat && Offline_Stimme_Vorhanden()) {
      erwartet += "Hinweis: " + std::string(kOfflineHinweis) + "\n";
    }
    EXPECT_EQ(fehler.str(), erwartet) << fall.wie;
  }
}

TEST(Programm, NamenMitLeerzeichenOhneAnfuehrungszeichen) {
  test::Arbeitsordner ordner;
  test::Schreiben(Pfad(ordner / "Meine Wörter.vok2"), "<v/>");
  const Dienstfabrik keine = [](std::string_view, const Hinweisgeber&) {
    ADD_FAILURE() << "kein Dienst erwartet";
    return std::make_unique<test::Test_Sprachdienst>();
  };
  std::ostringstream aus, fehler;
  EXPECT_EQ(
      Programm({"zv", ordner / "Meine", "Wörter.vok2"}, aus, fehler, keine), 0);
  EXPECT_NE(aus.str().find("Beschreibung der Eingabeparameter"),
            std::string::npos);
  EXPECT_EQ(fehler.str(),
            "Hinweis: Ein Dateiname mit Leerzeichen gehört in "
            "Anführungszeichen: \"" +
                (ordner / "Meine Wörter.vok2") + "\"\n");
}

}  // namespace
}  // namespace zv
