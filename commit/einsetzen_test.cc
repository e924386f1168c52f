// Putting a new version of a file in its place, and the comparison that
// guards it, with the failures of every system scripted: what a trainer
// saving meanwhile, a held file, a half-failed replacement or a full disk
// do to the commit, the same on Linux as on Windows.
#include "commit/einsetzen.h"

#include <gtest/gtest.h>

#include <string>

#include "commit/dateivergleich.h"
#include "system/abbruch.h"
#include "system/fehler.h"
#include "system/skript_dateisystem.h"

namespace zv {
namespace {

using namespace std::chrono_literals;
using test::Skript_Dateisystem;

const std::string kDatei = "Kurs/T.vok2";

Dateistand Stand(std::string_view inhalt) {
  Dateistand stand;
  stand.Hinzufuegen(inhalt);
  return stand;
}

// A document counts as whole where it ends with its closing tag.
bool Ganz(std::string_view inhalt) { return inhalt.ends_with("</v>"); }

class Platzieren : public testing::Test {
 protected:
  void SetUp() override { system_.Speichern(kDatei, kAlt); }

  // Replaces the file with "neu" on the condition that it still holds
  // what was read; the Fehler's message, or "" where it went through.
  std::string Ersetzen() {
    try {
      Atomare_Datei datei(system_, kDatei);
      datei.Schreiben("<v>ne");
      datei.Schreiben("u</v>");
      Einsetzen(datei, system_, Sicherung::kSofort, [this] {
        ++bedingungen_;
        const Dateivergleich v =
            Mit_Gelesenem_Vergleichen(system_, kDatei, Stand(kAlt), Ganz);
        if (v == Dateivergleich::kGehalten) {
          throw Fehler("wird von einem anderen Programm benutzt");
        }
        if (v != Dateivergleich::kWieGelesen) throw Fehler("geändert");
      });
    } catch (const Fehler& f) {
      return f.what();
    }
    return "";
  }

  static constexpr const char* kAlt = "<v>alt</v>";
  Skript_Dateisystem system_;
  int bedingungen_ = 0;
};

// A trainer that holds the file while the run makes its save and then
// saves its own version keeps it, however long it held the file within
// the run's patience; one that lets go without saving gets the run's.
TEST_F(Platzieren, GehalteneDateiWirdNachDemWartenNeuVerglichen) {
  struct Fall {
    Skript_Dateisystem::Zeit gehalten;
    bool speichert;
  };
  for (const Fall fall : {Fall{600ms, true}, Fall{1500ms, true},
                          Fall{600ms, false}, Fall{0ms, false}}) {
    SCOPED_TRACE(std::to_string(fall.gehalten.count()) + " ms");
    system_ = Skript_Dateisystem();
    system_.Speichern(kDatei, kAlt);
    system_.gehalten.insert(kDatei);
    system_.Um(fall.gehalten, [&](Skript_Dateisystem& s) {
      if (fall.speichert) s.Speichern(kDatei, "<v>vom Trainer</v>");
      s.gehalten.clear();
    });
    const std::string fehler = Ersetzen();
    EXPECT_EQ(system_.dateien[kDatei],
              fall.speichert ? "<v>vom Trainer</v>" : "<v>neu</v>");
    EXPECT_EQ(fehler, fall.speichert ? "geändert" : "");
    EXPECT_TRUE(system_.Temporaere().empty());
  }
}

// Held past the run's patience: nothing replaced, the reason is the held
// file, not a change.
TEST_F(Platzieren, UeberDieGeduldGehalteneDateiBleibt) {
  system_.gehalten.insert(kDatei);
  const std::string fehler = Ersetzen();
  EXPECT_NE(fehler.find("in einem anderen Programm geöffnet (etwa im "
                        "Vokabeltrainer)"),
            std::string::npos)
      << fehler;
  EXPECT_EQ(system_.dateien[kDatei], kAlt);
  EXPECT_TRUE(system_.Temporaere().empty());
  EXPECT_GE(system_.Uhr(), 1900ms);
}

// The trainer starts its save right after the run's check: the attempt
// fails on the held file, and the check after the wait sees the save.
TEST_F(Platzieren, AenderungZwischenPruefungUndErsetzen) {
  system_.vor_dem_einsetzen = [](Skript_Dateisystem& s) {
    if (s.gehalten.empty() && s.dateien[kDatei] == kAlt) {
      s.Speichern(kDatei, "<v>vom Tr");
      s.gehalten.insert(kDatei);
      s.Um(s.Uhr() + 300ms, [](Skript_Dateisystem& t) {
        t.Speichern(kDatei, "<v>vom Trainer</v>");
        t.gehalten.clear();
      });
    }
  };
  EXPECT_EQ(Ersetzen(), "geändert");
  EXPECT_EQ(system_.dateien[kDatei], "<v>vom Trainer</v>");
  EXPECT_GE(bedingungen_, 2);
  EXPECT_TRUE(system_.Temporaere().empty());
}

// Replacements that fail: for a moment with the old file in place (1175:
// tried again, the condition asked again), halfway after the old file went
// (1176) or was moved aside by the system (1177): the new content takes
// the freed name, but only while it is free: a trainer's save made into it
// meanwhile stays. Where the move fails too, the new content stays in its
// temporary file, named in the message.
TEST_F(Platzieren, ErsetzenScheitertHalb) {
  using E = Skript_Dateisystem::Ersetzung;
  // A trainer that saves into the name while the run waits to try again.
  const auto dann_trainer = [](E scheitern) -> E {
    return [scheitern](Skript_Dateisystem& s, const std::string& ziel,
                       const std::string& neu) {
      const Einsetzversuch v = scheitern(s, ziel, neu);
      s.Um(s.Uhr() + 50ms, [ziel](Skript_Dateisystem& t) {
        t.Speichern(ziel, "<v>vom Trainer</v>");
      });
      return v;
    };
  };
  const auto neue_datei_gehalten = [](E scheitern) -> E {
    return [scheitern](Skript_Dateisystem& s, const std::string& ziel,
                       const std::string& neu) {
      s.gehalten.insert(neu);  // a virus scanner on the new file
      return scheitern(s, ziel, neu);
    };
  };
  struct Fall {
    const char* wie;
    E ersetzung;
    // A trainer that saves right before the move into the freed name.
    bool trainer_vor_dem_verschieben;
    const char* fehler;  // a part of the message; "" for none
    const char* datei;   // what the file holds afterwards; nullptr: none
    std::size_t reste;   // temporary files left
  };
  const Fall faelle[] = {
      {"1175", Skript_Dateisystem::Kurz_Gescheitert(), false, "", "<v>neu</v>",
       0},
      {"1176", Skript_Dateisystem::Halb_Gescheitert(), false, "", "<v>neu</v>",
       0},
      {"1177", Skript_Dateisystem::Beiseite_Gescheitert(), false, "",
       "<v>neu</v>", 0},
      {"1176, der Trainer speichert beim Warten",
       dann_trainer(Skript_Dateisystem::Halb_Gescheitert()), false, "geändert",
       "<v>vom Trainer</v>", 0},
      {"1177, der Trainer speichert beim Warten",
       dann_trainer(Skript_Dateisystem::Beiseite_Gescheitert()), false,
       "geändert", "<v>vom Trainer</v>", 0},
      {"1176, der Trainer speichert vor dem Verschieben",
       Skript_Dateisystem::Halb_Gescheitert(), true, "geändert",
       "<v>vom Trainer</v>", 0},
      {"1176, die neue Datei bleibt gehalten",
       neue_datei_gehalten(Skript_Dateisystem::Halb_Gescheitert()), false,
       "Der neue Inhalt ist vollständig erhalten in", nullptr, 1},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.wie);
    system_ = Skript_Dateisystem();
    system_.Speichern(kDatei, kAlt);
    system_.ersetzungen.push_back(fall.ersetzung);
    if (fall.trainer_vor_dem_verschieben) {
      system_.vor_dem_einsetzen = [](Skript_Dateisystem& s) {
        if (!s.dateien.contains(kDatei)) {
          s.Speichern(kDatei, "<v>vom Trainer</v>");
        }
      };
    }
    bedingungen_ = 0;
    const std::string fehler = Ersetzen();
    if (*fall.fehler == '\0') {
      EXPECT_EQ(fehler, "");
    } else {
      EXPECT_NE(fehler.find(fall.fehler), std::string::npos) << fehler;
    }
    if (fall.datei == nullptr) {
      EXPECT_FALSE(system_.dateien.contains(kDatei));
    } else {
      EXPECT_EQ(system_.dateien[kDatei], fall.datei);
    }
    ASSERT_EQ(system_.Temporaere().size(), fall.reste);
    if (fall.reste == 1) {
      EXPECT_EQ(system_.dateien[system_.Temporaere()[0]], "<v>neu</v>");
    }
  }
}

// A temporary name that a killed run left behind (its process number came
// round again) is no obstacle: another name is taken, and the leftover,
// not the run's, stays as it was.
TEST_F(Platzieren, AlterRestUnterDemTemporaerenNamen) {
  std::string rest;
  system_.beim_anlegen = [&rest](Skript_Dateisystem& s,
                                 const std::string& pfad) {
    if (!rest.empty()) return;
    rest = pfad;
    s.Speichern(pfad, "Rest eines abgebrochenen Laufs");
  };
  EXPECT_EQ(Ersetzen(), "");
  EXPECT_EQ(system_.dateien[kDatei], "<v>neu</v>");
  EXPECT_EQ(system_.Temporaere(), std::vector<std::string>{rest});
}

// The temporary file is registered for an interruption's cleanup and
// created in one shielded step: the cleanup (on Windows on a thread of
// its own) never passes between, so no file is created after it.
TEST_F(Platzieren, AnlegenIstVorDemAbbruchGeschuetzt) {
  bool geschuetzt = false;
  system_.beim_anlegen = [&geschuetzt](Skript_Dateisystem&,
                                       const std::string&) {
    geschuetzt = intern::Abbruch_Aufgeschoben();
  };
  EXPECT_EQ(Ersetzen(), "");
  EXPECT_TRUE(geschuetzt);
  EXPECT_FALSE(intern::Abbruch_Aufgeschoben());
}

// A full disk at any write: the old file stays, nothing is left.
TEST_F(Platzieren, VollerDatentraeger) {
  for (int ab : {1, 2}) {
    system_ = Skript_Dateisystem();
    system_.Speichern(kDatei, kAlt);
    system_.voll_ab_schreiben = ab;
    const std::string fehler = Ersetzen();
    EXPECT_NE(fehler.find("Kein Speicherplatz mehr frei"), std::string::npos)
        << fehler;
    EXPECT_EQ(system_.dateien[kDatei], kAlt);
    EXPECT_TRUE(system_.Temporaere().empty());
    EXPECT_EQ(bedingungen_, 0);
  }
}

// A new file only where nothing stands: another program's file there
// stays, and so does nothing of the run's.
TEST_F(Platzieren, NeuNurWoNochNichtsSteht) {
  {
    Atomare_Datei datei(system_, "Kurs/T-mp3/1.mp3");
    datei.Schreiben("eins");
    EXPECT_TRUE(Neu_Einsetzen(datei, system_, Sicherung::kSpaeter));
  }
  {
    Atomare_Datei datei(system_, "Kurs/T-mp3/1.mp3");
    datei.Schreiben("zwei");
    EXPECT_FALSE(Neu_Einsetzen(datei, system_, Sicherung::kSpaeter));
  }
  EXPECT_EQ(system_.dateien["Kurs/T-mp3/1.mp3"], "eins");
  EXPECT_TRUE(system_.Temporaere().empty());
}

// The comparison waits for a save in progress (the file empty, half
// written, held, or gone for a moment) and decides a settled change after
// half a second.
TEST(Vergleich, WartetAufEineSpeicherungImGange) {
  using Z = Skript_Dateisystem::Zeit;
  struct Fall {
    const char* wie;
    std::function<void(Skript_Dateisystem&)> vorher;
    Z dauer;             // until the file holds `danach`
    const char* danach;  // nullptr: as it was
    Dateivergleich erwartet;
    Z hoechstens;  // time the answer may take
  };
  const std::string alt = "<v>alt</v>";
  const Fall faelle[] = {
      {"unverändert", [](Skript_Dateisystem&) {}, 0ms, nullptr,
       Dateivergleich::kWieGelesen, 0ms},
      {"eine Sekunde leer, dann dieselben Bytes",
       [](Skript_Dateisystem& s) { s.Speichern(kDatei, ""); }, 1000ms,
       "<v>alt</v>", Dateivergleich::kWieGelesen, 1000ms},
      {"halb geschrieben, dann dieselben Bytes",
       [](Skript_Dateisystem& s) { s.Speichern(kDatei, "<v>a"); }, 1500ms,
       "<v>alt</v>", Dateivergleich::kWieGelesen, 1500ms},
      {"eine andere ganze Fassung",
       [](Skript_Dateisystem& s) { s.Speichern(kDatei, "<v>neu</v>"); }, 0ms,
       nullptr, Dateivergleich::kGeaendert, 600ms},
      {"drei Sekunden leer",
       [](Skript_Dateisystem& s) { s.Speichern(kDatei, ""); }, 0ms, nullptr,
       Dateivergleich::kUnvollstaendig, 3000ms},
      {"drei Sekunden halb geschrieben",
       [](Skript_Dateisystem& s) { s.Speichern(kDatei, "<v>a"); }, 0ms, nullptr,
       Dateivergleich::kUnvollstaendig, 3000ms},
      {"zwischen Blick und Lesen verschwunden, gleich wieder da",
       [](Skript_Dateisystem& s) { s.verschwindet_beim_lesen.insert(kDatei); },
       0ms, nullptr, Dateivergleich::kWieGelesen, 100ms},
      {"umbenannt", [](Skript_Dateisystem& s) { s.dateien.erase(kDatei); }, 0ms,
       nullptr, Dateivergleich::kFehlt, 3000ms},
      {"unlesbar gehalten",
       [](Skript_Dateisystem& s) { s.unlesbar.insert(kDatei); }, 0ms, nullptr,
       Dateivergleich::kGehalten, 3000ms},
      {"kurz unlesbar gehalten",
       [](Skript_Dateisystem& s) {
         s.unlesbar.insert(kDatei);
         s.Um(700ms, [](Skript_Dateisystem& t) { t.unlesbar.clear(); });
       },
       0ms, nullptr, Dateivergleich::kWieGelesen, 700ms},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.wie);
    Skript_Dateisystem system;
    system.Speichern(kDatei, alt);
    fall.vorher(system);
    if (fall.danach != nullptr) {
      const std::string danach = fall.danach;
      system.Um(fall.dauer, [danach](Skript_Dateisystem& s) {
        s.Speichern(kDatei, danach);
      });
    }
    EXPECT_EQ(Mit_Gelesenem_Vergleichen(system, kDatei, Stand(alt), Ganz),
              fall.erwartet);
    EXPECT_LE(system.Uhr(), fall.hoechstens);
  }
}

}  // namespace
}  // namespace zv
