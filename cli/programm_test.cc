#include "cli/programm.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zv
