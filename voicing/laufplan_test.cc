#include "voicing/laufplan.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "system/skript_dateisystem.h"
#include "tests/test_protokoll.h"

namespace zv {
namespace {

using Pruefung = Planeintrag::Pruefung;

std::string Datei(std::initializer_list<const char*> woerter) {
  std::string datei = "<v>";
  for (const char* wort : woerter) {
    datei += std::string("<vokabelsatz><sprzwei>") + wort +
             "</sprzwei><bemerkung/></vokabelsatz>";
  }
  return datei + "</v>";
}

const std::string kFranzoesisch =
    Datei({"maison",  "jardin",     "fenêtre",   "cuisine",    "chaise",
           "frère",   "sœur",       "matin",     "soir",       "hier",
           "demain",  "toujours",   "jamais",    "parce que",  "entre",
           "sans",    "oublier",    "croire",    "comprendre", "voyager",
           "écouter", "la réponse", "emprunter", "suivre"});
const std::string kEnglisch =
    Datei({"house",    "garden",    "window",     "kitchen",       "chair",
           "brother",  "sister",    "morning",    "evening",       "yesterday",
           "tomorrow", "always",    "never",      "because",       "between",
           "without",  "to forget", "to believe", "to understand", "to travel",
           "to listen"});

// A run's files on the scripted file system, and a learner whose answers
// come from a list; records which files the questions named.
struct Plan : ::testing::Test {
  std::vector<Planeintrag> Erstellen(const std::vector<std::string>& dateien,
                                     const Sprachkuerzel& sprache,
                                     bool fragen) {
    Laufauftrag auftrag;
    auftrag.dateien = dateien;
    auftrag.sprache = sprache;
    return Erstellen(auftrag, fragen);
  }
  std::vector<Planeintrag> Erstellen(const Laufauftrag& auftrag, bool fragen) {
    if (fragen) {
      p.protokoll.Rueckfrage_Setzen([this](std::string_view datei,
                                           const Sprachkuerzel& geraten,
                                           const Sprachkuerzel&) {
        gefragt.emplace_back(datei);
        std::string antwort = antworten.front();
        antworten.pop_front();
        return antwort.empty() ? geraten : Sprachkuerzel(antwort);
      });
    }
    return Lauf_Planen(auftrag, p.protokoll, fs).dateien;
  }
  test::Skript_Dateisystem fs;
  test::Test_Protokoll p;
  std::deque<std::string> antworten;
  std::vector<std::string> gefragt;
};

// A shortcut with "-l fr", an English file and a French one: the
// question is about the first alone, and names it; the second keeps the
// shortcut's language.
TEST_F(Plan, ZweiDateienJedeMitIhrerAntwort) {
  fs.Speichern("A/Englisch.vok2", kEnglisch);
  fs.Speichern("B/Franz.vok2", kFranzoesisch);
  antworten = {""};  // Enter: the words' language
  const std::vector<Planeintrag> plan =
      Erstellen({"A/Englisch.vok2", "B/Franz.vok2"}, "fr", true);
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_EQ(plan[0].sprache.Getippt(), "en");
  EXPECT_EQ(plan[0].pruefung, Pruefung::kGefragt);
  EXPECT_EQ(plan[0].vermutung, Sprachkuerzel("en"));
  EXPECT_EQ(plan[1].sprache.Getippt(), "fr");
  EXPECT_EQ(plan[1].pruefung, Pruefung::kPasst);
  EXPECT_EQ(gefragt, std::vector<std::string>{"Englisch.vok2"});
}

// Three files with mixed answers: each file gets the one given for it,
// a file in the chosen language isn't asked about, and the answer "en"
// keeps English for that file only.
TEST_F(Plan, DreiDateienGemischteAntworten) {
  fs.Speichern("a.vok2", kFranzoesisch);
  fs.Speichern("b.vok2", kEnglisch);
  fs.Speichern("c.vok2", kFranzoesisch);
  fs.Speichern("d.vok2", kFranzoesisch);
  antworten = {"fr", "en", "fr-CA"};
  const std::vector<Planeintrag> plan =
      Erstellen({"a.vok2", "b.vok2", "c.vok2", "d.vok2"}, "en", true);
  ASSERT_EQ(plan.size(), 4u);
  EXPECT_EQ(plan[0].sprache.Getippt(), "fr");
  EXPECT_EQ(plan[1].sprache.Getippt(), "en");
  EXPECT_EQ(plan[1].pruefung, Pruefung::kPasst);
  EXPECT_EQ(plan[2].sprache.Getippt(), "en");
  EXPECT_EQ(plan[2].pruefung, Pruefung::kGefragt);
  EXPECT_EQ(plan[3].sprache.Getippt(), "fr-CA");
  EXPECT_EQ(gefragt, (std::vector<std::string>{"a.vok2", "c.vok2", "d.vok2"}));
}

// Nobody to ask (a prompt, a hidden window): a note per file that looks
// like another language, naming it; a file that can't be read is planned
// as it stands (its own run says why).
TEST_F(Plan, OhneRueckfrageNotizUndUnlesbareDateien) {
  fs.Speichern("a.vok2", kFranzoesisch);
  fs.Speichern("b.vok2", "<v><vokabelsatz>");
  std::vector<Planeintrag> plan =
      Erstellen({"a.vok2", "b.vok2", "fehlt.vok2"}, "en", false);
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan[0].pruefung, Pruefung::kNotiert);
  EXPECT_EQ(plan[0].sprache.Getippt(), "en");
  EXPECT_EQ(plan[1].pruefung, Pruefung::kNichtGeprueft);
  EXPECT_EQ(plan[2].pruefung, Pruefung::kNichtGeprueft);
  EXPECT_NE(p.fehler.str().find("„a.vok2“"), std::string::npos)
      << p.fehler.str();
}

// From Explorer without a language: the question for the whole run gets
// the language of all files' words together; chosen for all files, it
// asks nothing more. Each file is read once, its folder made absolute and
// its bare name kept for its run.
TEST_F(Plan, ExplorerFragtEinmalUndLiestJedeDateiEinmal) {
  fs.Speichern("A/eins.vok2", kFranzoesisch);
  fs.Speichern("B/zwei.vok2", kFranzoesisch);
  Laufauftrag auftrag;
  auftrag.dateien = {"A/eins.vok2", "B/zwei.vok2"};
  auftrag.im_eigenen_ordner = true;
  std::optional<Sprachkuerzel> angeboten;
  auftrag.sprache_festlegen = [&](const auto& gegeben, const auto& vermutung,
                                  std::string_view datei) {
    EXPECT_FALSE(gegeben);
    EXPECT_EQ(datei, "");
    angeboten = vermutung;
    return std::make_pair(Sprachkuerzel("fr"), true);
  };
  const std::vector<Planeintrag> plan = Erstellen(auftrag, true);
  EXPECT_EQ(angeboten, Sprachkuerzel("fr"));
  ASSERT_EQ(plan.size(), 2u);
  EXPECT_EQ(plan[0].ordner, "A");
  EXPECT_EQ(plan[0].datei, "eins.vok2");
  EXPECT_EQ(plan[1].ordner, "B");
  for (const Planeintrag& e : plan) {
    EXPECT_EQ(e.sprache.Getippt(), "fr");
    EXPECT_EQ(e.pruefung, Pruefung::kNichtGeprueft);
  }
  EXPECT_TRUE(gefragt.empty());
  EXPECT_EQ(fs.lesungen["A/eins.vok2"], 1);
  EXPECT_EQ(fs.lesungen["B/zwei.vok2"], 1);
}

// Files dropped together whose words look like different languages: each
// file's language is decided on its own, named, its words' language
// offered; none is taken for all.
TEST_F(Plan, VerschiedeneSprachenJedeDateiFuerSich) {
  fs.Speichern("A/Franz.vok2", kFranzoesisch);
  fs.Speichern("B/Englisch.vok2", kEnglisch);
  fs.Speichern("B/kurz.vok2", Datei({"ok"}));
  Laufauftrag auftrag;
  auftrag.dateien = {"A/Franz.vok2", "B/Englisch.vok2", "B/kurz.vok2"};
  auftrag.im_eigenen_ordner = true;
  std::vector<std::pair<std::string, std::string>> gefragt_nach;
  auftrag.sprache_festlegen = [&](const auto& gegeben, const auto& vermutung,
                                  std::string_view datei) {
    EXPECT_FALSE(gegeben);
    const std::string angeboten = vermutung ? vermutung->Getippt() : "en";
    gefragt_nach.emplace_back(datei, angeboten);
    return std::make_pair(Sprachkuerzel(angeboten), true);
  };
  const std::vector<Planeintrag> plan = Erstellen(auftrag, false);
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan[0].sprache.Getippt(), "fr");
  EXPECT_EQ(plan[1].sprache.Getippt(), "en");
  EXPECT_EQ(plan[2].sprache.Getippt(), "en");  // too few words: English
  EXPECT_EQ(
      gefragt_nach,
      (std::vector<std::pair<std::string, std::string>>{
          {"Franz.vok2", "fr"}, {"Englisch.vok2", "en"}, {"kurz.vok2", "en"}}));
  for (const auto& [datei, inhalt] : fs.dateien) {
    EXPECT_EQ(fs.lesungen[datei], 1) << datei;
  }
}

// "-r" plans no language and reads nothing.
TEST_F(Plan, LinksEntfernenLiestNichts) {
  fs.Speichern("a.vok2", kFranzoesisch);
  Laufauftrag auftrag;
  auftrag.art = Laufplan::Art::kLinksEntfernen;
  auftrag.dateien = {"a.vok2"};
  EXPECT_EQ(Erstellen(auftrag, false).size(), 1u);
  EXPECT_EQ(fs.lesungen["a.vok2"], 0);
}

}  // namespace
}  // namespace zv
