// Putting a new version of a file in its place, and the comparison that
// guards it, with the failures of every system scripted: what a trainer
// saving meanwhile, a held file, a half-failed replacement or a full disk
// do to the commit, the same on Linux as on Windows.
#include "system/ersatzdatei.h"

#include <gtest/gtest.h>

#include <string>

#include "system/dateivergleich.h"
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

class Einsetzen : public testing::Test {
 protected:
  void SetUp() override { system_.Speichern(kDatei, kAlt); }

  // Replaces the file with "neu" on the condition that it still holds
  // what was read; the Fehler's message, or "" where it went through.
  std::string Ersetzen() {
    try {
      Ersatzdatei datei(kDatei, {}, system_);
      datei.Schreiben("<v>ne");
      datei.Schreiben("u</v>");
      datei.Einsetzen(Sicherung::kSofort, [this] {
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
TEST_F(Einsetzen, GehalteneDateiWirdNachDemWartenNeuVerglichen) {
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
TEST_F(Einsetzen, UeberDieGeduldGehalteneDateiBleibt) {
  system_.gehalten.insert(kDatei);
  const std::string fehler = Ersetzen();
  EXPECT_NE(fehler.find("von einem anderen Programm benutzt"),
            std::string::npos)
      << fehler;
  EXPECT_EQ(system_.dateien[kDatei], kAlt);
  EXPECT_TRUE(system_.Temporaere().empty());
  EXPECT_GE(system_.Uhr(), 1900ms);
}

// The trainer starts its save right after the run's check: the attempt
// fails on the held file, and the check after the wait sees the save.
TEST_F(Einsetzen, AenderungZwischenPruefungUndErsetzen) {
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

// Replacements that fail: for a moment with the old file in place (tried
// again, the condition asked again), halfway after the old file went (the
// new content takes the name), and halfway with the move failing too (the
// new content stays, named in the message).
TEST_F(Einsetzen, ErsetzenScheitertHalb) {
  system_.ersetzungen.push_back(Skript_Dateisystem::Kurz_Gescheitert());
  EXPECT_EQ(Ersetzen(), "");
  EXPECT_EQ(system_.dateien[kDatei], "<v>neu</v>");
  EXPECT_EQ(bedingungen_, 2);

  system_.Speichern(kDatei, kAlt);
  system_.ersetzungen.push_back(Skript_Dateisystem::Halb_Gescheitert());
  EXPECT_EQ(Ersetzen(), "");
  EXPECT_EQ(system_.dateien[kDatei], "<v>neu</v>");
  EXPECT_TRUE(system_.Temporaere().empty());

  system_.Speichern(kDatei, kAlt);
  system_.ersetzungen.push_back([](Skript_Dateisystem& s,
                                   const std::string& ziel,
                                   const std::string& neu) {
    s.gehalten.insert(neu);  // a virus scanner on the new file
    return Skript_Dateisystem::Halb_Gescheitert()(s, ziel, neu);
  });
  const std::string fehler = Ersetzen();
  EXPECT_NE(fehler.find("Der neue Inhalt ist vollständig erhalten in"),
            std::string::npos)
      << fehler;
  EXPECT_FALSE(system_.dateien.contains(kDatei));
  ASSERT_EQ(system_.Temporaere().size(), 1u);
  EXPECT_EQ(system_.dateien[system_.Temporaere()[0]], "<v>neu</v>");
}

// A full disk at any write: the old file stays, nothing is left.
TEST_F(Einsetzen, VollerDatentraeger) {
  for (int ab : {1, 2}) {
    system_ = Skript_Dateisystem();
    system_.Speichern(kDatei, kAlt);
    system_.voll_ab_schreiben = ab;
    const std::string fehler = Ersetzen();
    EXPECT_NE(fehler.find("kein Speicherplatz mehr frei"), std::string::npos)
        << fehler;
    EXPECT_EQ(system_.dateien[kDatei], kAlt);
    EXPECT_TRUE(system_.Temporaere().empty());
    EXPECT_EQ(bedingungen_, 0);
  }
}

// A new file only where nothing stands: another program's file there
// stays, and so does nothing of the run's.
TEST_F(Einsetzen, NeuNurWoNochNichtsSteht) {
  {
    Ersatzdatei datei("Kurs/T-mp3/1.mp3", {}, system_);
    datei.Schreiben("eins");
    EXPECT_TRUE(datei.Neu_Einsetzen(Sicherung::kSpaeter));
  }
  {
    Ersatzdatei datei("Kurs/T-mp3/1.mp3", {}, system_);
    datei.Schreiben("zwei");
    EXPECT_FALSE(datei.Neu_Einsetzen(Sicherung::kSpaeter));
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
       Dateivergleich::kGeaendert, 3000ms},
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
