#include "cli/programm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/dienstwahl.h"
#include "cli/explorerstart.h"
#include "system/dateien.h"
#include "system/fehler.h"
#include "tests/test_sprachdienst.h"
#include "tests/testhilfen.h"

namespace zv {
namespace {

// Started from Explorer or not, and whether the learner can answer (and
// so the window may wait for Enter at the end).
TEST(Startart, ExplorerUndFragenNurImEigenenSichtbarenFenster) {
  struct Fall {
    const char* wie;
    Konsolenlage lage;
    bool explorer, fragen;
  };
  const Fall faelle[] = {
      {"Doppelklick, Datei aufs Programm gezogen, Rechtsklick",
       {1, true, true, true},
       true,
       true},
      {"aus der Eingabeaufforderung", {2, true, true, true}, false, false},
      {"aus einem Skript in dessen Fenster",
       {3, true, true, true},
       false,
       false},
      {"Ausgabe umgeleitet", {1, true, false, true}, false, false},
      {"Eingabe umgeleitet", {1, false, true, true}, true, false},
      {"verstecktes Fenster, geplante Aufgabe",
       {1, true, true, false},
       true,
       false},
      {"ohne Konsolenfenster (Linux, start /b)",
       {0, false, false, false},
       false,
       false},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(Von_Explorer_Gestartet(f.lage), f.explorer) << f.wie;
    EXPECT_EQ(Kann_Fragen(f.lage), f.fragen) << f.wie;
    EXPECT_EQ(Pause_Am_Ende(f.lage), f.fragen) << f.wie;
  }
}

TEST(Startart, ArgumenteWieExplorerSieUebergibt) {
  struct Fall {
    std::vector<std::string> argumente;
    bool passt;
    Auftrag::Art art;
    const char* sprache;  // "" for none
    const char* dienst;
    std::size_t dateien;
  };
  using A = Auftrag::Art;
  const Fall faelle[] = {
      {{"zv", "C:\\K\\A.vok2"}, true, A::kVertonen, "", "online", 1},
      {{"zv", "C:\\K\\A.vok2", "D:\\B.vok2", "C:\\x\\C.vok2"},
       true,
       A::kVertonen,
       "",
       "online",
       3},
      {{"zv", "-l", "fr", "C:\\K\\A b.vok2"},
       true,
       A::kVertonen,
       "fr",
       "online",
       1},
      {{"zv", "-l", "la", "-s", "offline", "A.vok2"},
       true,
       A::kVertonen,
       "la",
       "offline",
       1},
      {{"zv", "-r", "C:\\K\\A.vok2"},
       true,
       A::kLinksEntfernen,
       "",
       "online",
       1},
      {{"zv"}, false, A::kVertonen, "", "", 0},
      {{"zv", "-h"}, false, A::kVertonen, "", "", 0},
      {{"zv", "-l", "fr"}, false, A::kVertonen, "", "", 0},
      // Several files dropped onto a shortcut with "-r": every one.
      {{"zv", "-r", "A.vok2", "B.vok2"},
       true,
       A::kLinksEntfernen,
       "",
       "online",
       2},
      {{"zv", "-r", "-l", "fr", "A.vok2"}, false, A::kVertonen, "", "", 0},
      {{"zv", "A.vok2", "-l", "fr"}, false, A::kVertonen, "", "", 0},
  };
  for (const Fall& f : faelle) {
    const std::optional<Auftrag> a = Explorerauftrag_Lesen(f.argumente);
    ASSERT_EQ(a.has_value(), f.passt) << f.argumente.size();
    if (!a) continue;
    EXPECT_EQ(a->art, f.art);
    EXPECT_EQ(a->sprache.value_or("").Getippt(), f.sprache);
    EXPECT_EQ(a->dienst, f.dienst);
    EXPECT_EQ(a->dateien.size(), f.dateien);
  }
}

// A service for a run, which owns it, that hands every call to `dienst`,
// where the test looks at them.
struct Weiter : Sprachdienst {
  explicit Weiter(test::Test_Sprachdienst& d) : dienst(d) {}
  Aufnahme Sprachdatei_Erzeugen(std::string_view text,
                                const Sprachkuerzel& sprache) override {
    return dienst.Sprachdatei_Erzeugen(text, sprache);
  }
  test::Test_Sprachdienst& dienst;
};

// A run in a scratch folder started as Explorer starts the program: the
// working folder is another one, files come as full paths.
class Explorer : public testing::Test {
 protected:
  void SetUp() override {
    vorher_ = std::filesystem::current_path();
    std::filesystem::create_directories(ordner_.Pfad() / "Kurs A");
    std::filesystem::create_directories(ordner_.Pfad() / "B");
    std::filesystem::current_path(ordner_.Pfad() / "B");
    start_.lage = {1, true, true, true};
  }
  void TearDown() override { std::filesystem::current_path(vorher_); }

  int Starten(std::vector<std::string> argumente,
              const std::string& antworten) {
    std::istringstream ein(antworten);
    start_.ein = &ein;
    argumente.insert(argumente.begin(), "Zelvarin-Vertonung.exe");
    // The run owns its service; the calls stay with the fixture's.
    dienst_.aufrufe.clear();
    const Dienstfabrik fabrik = [&](std::string_view dienst,
                                    const Hinweisgeber&, Dateisystem&) {
      dienst_name_ = dienst;
      return std::make_unique<Weiter>(dienst_);
    };
    aus_.str("");
    fehler_.str("");
    return Programm(argumente, aus_, fehler_, fabrik, System_Dateisystem(),
                    start_);
  }

  test::Arbeitsordner ordner_;
  std::filesystem::path vorher_;
  Startumgebung start_;
  std::ostringstream aus_, fehler_;
  std::string dienst_name_;
  test::Test_Sprachdienst dienst_;
  const std::vector<test::Test_Sprachdienst::Aufruf>* aufrufe_ =
      &dienst_.aufrufe;
};

const char* kEinWort =
    "<v><vokabelsatz><sprzwei>dog</sprzwei><bemerkung/></vokabelsatz></v>";

// Files dropped onto the program: each voiced in its own folder as if its
// bare name had been typed there, links relative to it; a broken one
// doesn't stop the others and is named at the end.
TEST_F(Explorer, MehrereDateienJedeInIhremOrdner) {
  test::Schreiben(ordner_.Pfad() / "Kurs A/Lektion 1.vok2", kEinWort);
  test::Schreiben(ordner_.Pfad() / "Kurs A/kaputt.vok2", "<v>");
  test::Schreiben(ordner_.Pfad() / "B/T.vok2", kEinWort);
  std::vector<std::string> titel;
  start_.titel = [&titel](std::string_view t) { titel.emplace_back(t); };
  EXPECT_EQ(Starten({ordner_ / "Kurs A/Lektion 1.vok2",
                     ordner_ / "Kurs A/kaputt.vok2", ordner_ / "B/T.vok2"},
                    "fr\n"),
            1);
  // The window's title: what the run works on, from the question on.
  EXPECT_EQ(titel,
            (std::vector<std::string>{"3 Vokabeldateien – Zelvarin-Vertonung",
                                      "Lektion 1.vok2 – Zelvarin-Vertonung",
                                      "kaputt.vok2 – Zelvarin-Vertonung",
                                      "T.vok2 – Zelvarin-Vertonung"}));
  EXPECT_NE(aus_.str().find(Sprachfrage("en") +
                            "Sprache wird: fr\nAusgabefile: Lektion 1.vok2\n"),
            std::string::npos)
      << aus_.str();
  EXPECT_NE(aus_.str().find("Ausgabefile: T.vok2\n"), std::string::npos);
  EXPECT_NE(test::Lesen(ordner_.Pfad() / "Kurs A/Lektion 1.vok2")
                .find("<bemerkung>Lektion 1-mp3/1.mp3</bemerkung>"),
            std::string::npos);
  EXPECT_NE(test::Lesen(ordner_.Pfad() / "B/T.vok2")
                .find("<bemerkung>T-mp3/1.mp3</bemerkung>"),
            std::string::npos);
  ASSERT_EQ(aufrufe_->size(), 2u);
  EXPECT_EQ((*aufrufe_)[1].sprache, "fr");
  const std::string f = fehler_.str();
  EXPECT_NE(f.find("Fehler: Die Datei „kaputt.vok2“"), std::string::npos) << f;
  // Each closing line names its file.
  EXPECT_NE(f.find("Fertig mit „Lektion 1.vok2“: 1 Vokabel vertont.\n"),
            std::string::npos)
      << f;
  EXPECT_NE(f.find("\nNicht fertig geworden: 1 von 3 Vokabeldateien:\n"
                   "  „kaputt.vok2“: Die Datei „kaputt.vok2“"),
            std::string::npos)
      << f;
}

// The language is asked for once, until a known code comes; Enter alone
// is English. A right-click command carries its language and never asks;
// nor does a run whose window nobody sees.
TEST_F(Explorer, SpracheWirdErfragtWoKeineGegebenIst) {
  const std::string datei = ordner_ / "Kurs A/T.vok2";
  struct Fall {
    std::vector<std::string> argumente;
    std::string antworten;
    bool sichtbar;
    std::size_t fragen;
    const char* sprache;
  };
  std::string alles;
  for (const Fall& fall : {
           Fall{{datei}, "xx\nklingonisch\nla\n", true, 3, "la"},
           // A pasted paragraph: quoted by its first 30 characters.
           Fall{{datei},
                "Die Wörter dieser Lektion sind alle aus dem Französischen "
                "übernommen worden\nfr\n",
                true,
                2,
                "fr"},
           Fall{{datei}, "Französisch\n", true, 1, "fr"},
           Fall{{datei}, "englisch\n", true, 1, "en"},
           Fall{{datei}, " SPANISCH\n", true, 1, "es"},
           Fall{{datei}, "FRANZÖSISCH\n", true, 1, "fr"},
           // Every name the program prints is an answer, with or without
           // umlauts, as are the English names.
           Fall{{datei}, "Tschechisch\n", true, 1, "cs"},
           Fall{{datei}, "tuerkisch\n", true, 1, "tr"},
           Fall{{datei}, "Niederlaendisch\n", true, 1, "nl"},
           Fall{{datei}, "german\n", true, 1, "de"},
           Fall{{datei}, " FR \n", true, 1, "fr"},
           Fall{{datei}, "\n", true, 1, "en"},
           // Yes takes what Enter takes, though "ja" is a code; no asks
           // which language then.
           Fall{{datei}, "Ja\n", true, 1, "en"},
           Fall{{datei}, "nein\nfr\n", true, 2, "fr"},
           Fall{{datei}, "da\nfr\n", true, 2, "fr"},
           Fall{{"-l", "ru", datei}, "de\n", true, 0, "ru"},
           Fall{{datei}, "de\n", false, 0, "en"},
       }) {
    test::Schreiben(datei, kEinWort);
    start_.lage.fenster_sichtbar = fall.sichtbar;
    ASSERT_EQ(Starten(fall.argumente, fall.antworten), 0) << fehler_.str();
    std::size_t fragen = 0;
    for (std::size_t i = aus_.str().find(Sprachfrage("en"));
         i != std::string::npos;
         i = aus_.str().find(Sprachfrage("en"), i + 1)) {
      ++fragen;
    }
    EXPECT_EQ(fragen, fall.fragen) << fall.antworten;
    alles += aus_.str();
    ASSERT_EQ(aufrufe_->size(), 1u);
    EXPECT_EQ((*aufrufe_)[0].sprache, fall.sprache) << fall.antworten;
    std::filesystem::remove_all(ordner_.Pfad() / "Kurs A/T-mp3");
  }
  EXPECT_NE(alles.find("Sprache wird: en\n"), std::string::npos);
  // Each reply quotes the answer and offers the choices of this question,
  // broken between words for an 80-column window.
  EXPECT_NE(alles.find("„klingonisch“ kennt das Programm nicht. Bitte die "
                       "Eingabetaste drücken für\nEnglisch (en), oder eine "
                       "andere Sprache eingeben, z.\u00A0B. fr oder "
                       "Französisch.\n"),
            std::string::npos)
      << alles;
  EXPECT_NE(alles.find("„Die Wörter dieser Le…“ kennt das Programm nicht."),
            std::string::npos)
      << alles;
  EXPECT_NE(alles.find("„Ja“: also Englisch (en).\n"), std::string::npos)
      << alles;
  EXPECT_NE(alles.find("Welche Sprache dann? Bitte die Eingabetaste drücken"),
            std::string::npos)
      << alles;
  EXPECT_NE(alles.find("Ist „da“ ein Ja?"), std::string::npos) << alles;
}

// The input ends at the question (Ctrl-Z, a closed window): the run ends
// with a message, nothing voiced, nothing changed.
TEST_F(Explorer, EndeDerEingabeBeiDerFrageBeendetDenLauf) {
  const std::string datei = ordner_ / "Kurs A/T.vok2";
  test::Schreiben(datei, kEinWort);
  EXPECT_EQ(Starten({datei}, "xx\n"), 1);
  EXPECT_NE(
      fehler_.str().find("Abgebrochen, ohne eine Sprache zu wählen (die "
                         "Eingabe wurde beendet). Es wurde nichts verändert."),
      std::string::npos)
      << fehler_.str();
  // The learner's own stop is no error.
  EXPECT_EQ(fehler_.str().find("Fehler"), std::string::npos) << fehler_.str();
  EXPECT_TRUE(aufrufe_->empty());
  EXPECT_EQ(test::Lesen(datei), kEinWort);
  EXPECT_EQ(test::Ordnerinhalt(ordner_.Pfad() / "Kurs A"), "T.vok2");
}

// "Vertonungslinks entfernen" on a file elsewhere: in its folder too.
TEST_F(Explorer, LinksEntfernenImOrdnerDerDatei) {
  test::Schreiben(ordner_.Pfad() / "Kurs A/T.vok2",
                  "<v><vokabelsatz><sprzwei>dog</sprzwei><bemerkung>Tier###T-"
                  "mp3/1.mp3</bemerkung></vokabelsatz></v>");
  ASSERT_EQ(Starten({"-r", ordner_ / "Kurs A/T.vok2"}, ""), 0) << fehler_.str();
  EXPECT_NE(aus_.str().find("Vertonungslinks werden entfernt aus: T.vok2\n"),
            std::string::npos);
  EXPECT_NE(test::Lesen(ordner_.Pfad() / "Kurs A/T.vok2")
                .find("<bemerkung>Tier</bemerkung>"),
            std::string::npos);
}

// From a command prompt, nothing of this: a full path gives full links.
TEST_F(Explorer, AusDerEingabeaufforderungBleibtAllesWieImmer) {
  test::Schreiben(ordner_.Pfad() / "Kurs A/T.vok2", kEinWort);
  start_.lage = {2, true, true, true};
  ASSERT_EQ(Starten({ordner_ / "Kurs A/T.vok2"}, "fr\n"), 0);
  EXPECT_EQ(aus_.str().find(Sprachfrage("en")), std::string::npos);
  EXPECT_NE(test::Lesen(ordner_.Pfad() / "Kurs A/T.vok2")
                .find(ordner_ / "Kurs A/T-mp3/1.mp3"),
            std::string::npos);
}

// A speech service that can't be used from here (no Internet, refused)
// gets advice on the offline voice after the failure's message; other
// failures don't. Only a failure about the text names the word; each
// says where the run stopped and that the file is as it was.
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
    bool wort;  // the word is named as the cause
  };
  constexpr auto kNichtNutzbar = Fehler::Ursache::kDienstNichtNutzbar;
  const Fall faelle[] = {
      {"keine Verbindung",
       Fehler("Keine Verbindung.", Fehler::Art::kVoruebergehend, kNichtNutzbar),
       true, false},
      {"abgewiesen",
       Fehler("HTTP 429.", Fehler::Art::kEndgueltig, kNichtNutzbar), true,
       false},
      {"Sprache unbekannt", Fehler("HTTP 400."), false, false},
      {"Text abgelehnt",
       Fehler("HTTP 400.", Fehler::Art::kEndgueltig, Fehler::Ursache::kText),
       false, true},
      {"Verbindung unterbrochen",
       Fehler("Unterbrochen.", Fehler::Art::kVoruebergehend), false, false},
  };
  for (const Fall& fall : faelle) {
    const Dienstfabrik fabrik = [&](std::string_view, const Hinweisgeber&,
                                    Dateisystem&) {
      auto dienst = std::make_unique<test::Test_Sprachdienst>(1);
      dienst->fehler = fall.fehler;
      return dienst;
    };
    std::ostringstream aus, fehler;
    EXPECT_EQ(
        Programm({"zv", datei}, aus, fehler, fabrik, System_Dateisystem()), 1)
        << fall.wie;
    std::string erwartet =
        std::string("Fehler: ") +
        (fall.wort ? "„dog“ konnte nicht vertont werden. " : "") +
        fall.fehler.what() +
        "\nAngehalten bei Vokabel 1 von 1; die Vokabeldatei ist "
        "unverändert.\n";
    if (fall.rat && Offline_Stimme_Vorhanden()) {
      erwartet += "Hinweis: " + std::string(kOfflineHinweis) + "\n";
    }
    EXPECT_EQ(fehler.str(), erwartet) << fall.wie;
  }
}

TEST(Programm, NamenMitLeerzeichenOhneAnfuehrungszeichen) {
  test::Arbeitsordner ordner;
  test::Schreiben(Pfad(ordner / "Meine Wörter.vok2"), "<v/>");
  const Dienstfabrik keine = [](std::string_view, const Hinweisgeber&,
                                Dateisystem&) {
    ADD_FAILURE() << "kein Dienst erwartet";
    return std::make_unique<test::Test_Sprachdienst>();
  };
  std::ostringstream aus, fehler;
  EXPECT_EQ(Programm({"zv", ordner / "Meine", "Wörter.vok2"}, aus, fehler,
                     keine, System_Dateisystem()),
            0);
  EXPECT_NE(aus.str().find("Beschreibung der Eingabeparameter"),
            std::string::npos);
  EXPECT_EQ(fehler.str(),
            "Hinweis: Ein Dateiname mit Leerzeichen gehört in "
            "Anführungszeichen: \"" +
                (ordner / "Meine Wörter.vok2") + "\"\n");
}

// Relative names (a shortcut's files) all mean files from the folder the
// program was started in, whichever file was worked on before.
TEST_F(Explorer, RelativeNamenHaengenNichtVonDerReihenfolgeAb) {
  // The fixture starts in the folder B.
  std::filesystem::create_directories(ordner_.Pfad() / "B/x");
  std::filesystem::create_directories(ordner_.Pfad() / "B/y");
  test::Schreiben(ordner_.Pfad() / "B/x/T.vok2", kEinWort);
  test::Schreiben(ordner_.Pfad() / "B/y/U.vok2", kEinWort);
  EXPECT_EQ(Starten({"-l", "en", "x/T.vok2", "y/U.vok2"}, ""), 0)
      << fehler_.str();
  EXPECT_NE(test::Lesen(ordner_.Pfad() / "B/y/U.vok2")
                .find("<bemerkung>U-mp3/1.mp3</bemerkung>"),
            std::string::npos)
      << fehler_.str();
}

// A file of French words, as a learner's trainer keeps them.
std::string Franzoesische_Datei() {
  std::string datei = "<v>";
  for (const char* wort :
       {"maison",     "jardin",     "fenêtre",   "cuisine",    "chaise",
        "frère",      "sœur",       "matin",     "soir",       "hier",
        "demain",     "toujours",   "jamais",    "parce que",  "entre",
        "sans",       "oublier",    "croire",    "comprendre", "voyager",
        "écouter",    "la réponse", "emprunter", "suivre",     "porter",
        "construire", "choisir",    "expliquer", "arriver",    "décider"}) {
    datei += std::string("<vokabelsatz><sprzwei>") + wort +
             "</sprzwei><bemerkung/></vokabelsatz>";
  }
  return datei + "</v>";
}

// The same with English words.
std::string Englische_Datei() {
  std::string datei = "<v>";
  for (const char* wort :
       {"house",     "garden",     "window",        "kitchen",
        "chair",     "brother",    "sister",        "morning",
        "evening",   "yesterday",  "tomorrow",      "always",
        "never",     "because",    "between",       "without",
        "to forget", "to believe", "to understand", "to travel",
        "to listen", "the answer", "to borrow",     "to follow",
        "to carry",  "to build",   "to choose",     "to explain",
        "to arrive", "to decide"}) {
    datei += std::string("<vokabelsatz><sprzwei>") + wort +
             "</sprzwei><bemerkung/></vokabelsatz>";
  }
  return datei + "</v>";
}

// A right-click command in the wrong language (a slip of the mouse): the
// program asks before the first request, Enter taking the language the
// words look like; another answer keeps its own. Where nobody can
// answer, nothing is asked.
TEST_F(Explorer, WoerterInEinerAnderenSpracheWerdenErfragt) {
  const std::string datei = ordner_ / "Kurs A/Lektion.vok2";
  struct Fall {
    std::string antworten;
    bool sichtbar;
    const char* sprache;
  };
  // Dropped without a language: the question offers the words' own, and
  // the run asks nothing more.
  test::Schreiben(datei, Franzoesische_Datei());
  ASSERT_EQ(Starten({datei}, "\n"), 0) << fehler_.str();
  EXPECT_NE(aus_.str().find(Sprachfrage("fr") + "Sprache wird: fr\n"),
            std::string::npos)
      << aus_.str();
  EXPECT_EQ(aus_.str().find("Die Wörter sehen nach"), std::string::npos);
  EXPECT_EQ((*aufrufe_)[0].sprache, "fr");
  // The answer stands: French words dropped and answered with English
  // are voiced in English, every file, without another question.
  const std::string zweite = ordner_ / "B/Lektion 2.vok2";
  for (const std::string& d : {datei, zweite}) {
    test::Schreiben(d, Franzoesische_Datei());
  }
  std::filesystem::remove_all(ordner_.Pfad() / "Kurs A/Lektion-mp3");
  ASSERT_EQ(Starten({datei, zweite}, "en\n"), 0) << fehler_.str();
  EXPECT_EQ(aus_.str().find("Die Wörter sehen nach"), std::string::npos)
      << aus_.str();
  ASSERT_EQ(aufrufe_->size(), 60u);
  for (const auto& aufruf : *aufrufe_) EXPECT_EQ(aufruf.sprache, "en");
  std::filesystem::remove_all(ordner_.Pfad() / "Kurs A/Lektion-mp3");
  // Yes takes the guess, no keeps the choice, each said back; anything
  // else is quoted with those two choices.
  std::string alles;
  for (const Fall& fall :
       {Fall{"\n", true, "fr"}, Fall{"en\n", true, "en"},
        Fall{"Französisch\n", true, "fr"}, Fall{"ja\n", true, "fr"},
        Fall{"nein\n", true, "en"}, Fall{"vielleicht\nN\n", true, "en"},
        Fall{"", false, "en"}}) {
    test::Schreiben(datei, Franzoesische_Datei());
    std::filesystem::remove_all(ordner_.Pfad() / "Kurs A/Lektion-mp3");
    start_.lage.fenster_sichtbar = fall.sichtbar;
    ASSERT_EQ(Starten({"-l", "en", datei}, fall.antworten), 0) << fehler_.str();
    ASSERT_EQ(aufrufe_->size(), 30u);
    EXPECT_EQ((*aufrufe_)[0].sprache, fall.sprache) << fall.antworten;
    const bool gefragt =
        aus_.str().find(
            "Die Wörter sehen nach Französisch aus, gewählt ist "
            "Englisch.\n") != std::string::npos;
    EXPECT_EQ(gefragt, fall.sichtbar) << aus_.str();
    alles += aus_.str();
    if (fall.sichtbar) {
      // Asked before the first word.
      EXPECT_LT(aus_.str().find("In welcher Sprache"),
                aus_.str().find("maison"));
    }
  }
  for (const char* antwort :
       {"„ja“: also Französisch (fr).\n",
        "„nein“: also bleibt es bei Englisch (en).\n",
        "„vielleicht“ kennt das Programm nicht. Bitte „ja“ für Französisch "
        "(fr) oder\n„nein“ für Englisch (en) eingeben.\nIn welcher Sprache "
        "vertonen? (Eingabetaste oder „ja“: fr, „nein“: en): "}) {
    EXPECT_NE(alles.find(antwort), std::string::npos) << antwort << alles;
  }
}

// From Explorer the advice after a service that can't be used names the
// menu entry, not an option nobody can type there.
TEST_F(Explorer, RatZurOfflineStimmeNenntDasMenue) {
  if (!Offline_Stimme_Vorhanden()) GTEST_SKIP() << "ohne Offline-Stimme";
  const std::string datei = ordner_ / "Kurs A/T.vok2";
  test::Schreiben(datei,
                  "<v><vokabelsatz><sprzwei>dog</sprzwei><bemerkung/>"
                  "</vokabelsatz></v>");
  dienst_ = test::Test_Sprachdienst(1);
  dienst_.fehler = Fehler("Keine Verbindung.", Fehler::Art::kVoruebergehend,
                          Fehler::Ursache::kDienstNichtNutzbar);
  start_.lage.fenster_sichtbar = false;
  EXPECT_EQ(Starten({"-l", "en", datei}, ""), 1);
  EXPECT_NE(fehler_.str().find("Hinweis: Ohne Internet spricht die "
                               "Offline-Stimme: Rechtsklick auf die "
                               "Vokabeldatei, dann „Vertonen ohne Internet“."),
            std::string::npos)
      << fehler_.str();
  EXPECT_EQ(fehler_.str().find("-s offline"), std::string::npos);
}

// Two files on a shortcut that carries "-l fr": the first holds English
// words, the learner is asked and takes English for it; the second holds
// French words, as the shortcut says, and is voiced in French without a
// question. An answer is for the file it was asked for.
TEST_F(Explorer, JedeDateiIhreEigeneAntwort) {
  const std::string englisch = Englische_Datei();
  const std::string erste = ordner_ / "Kurs A/Englisch.vok2";
  const std::string zweite = ordner_ / "B/Franzoesisch.vok2";
  test::Schreiben(erste, englisch);
  test::Schreiben(zweite, Franzoesische_Datei());
  ASSERT_EQ(Starten({"-l", "fr", erste, zweite}, "\n\n"), 0) << fehler_.str();
  const std::string aus = aus_.str();
  std::size_t fragen = 0;
  for (std::size_t i = aus.find(" sehen nach "); i != std::string::npos;
       i = aus.find(" sehen nach ", i + 1)) {
    ++fragen;
  }
  EXPECT_EQ(fragen, 1u) << aus;
  // Asked before the first word, naming the file it is about.
  EXPECT_LT(aus.find("„Englisch.vok2“:\nDie Wörter sehen nach Englisch aus"),
            aus.find("house"))
      << aus;
  // Each file's language right before its lines.
  EXPECT_NE(aus.find("Sprache wird: en\nAusgabefile: Englisch.vok2\n"),
            std::string::npos)
      << aus;
  ASSERT_EQ(aufrufe_->size(), 60u);
  EXPECT_EQ((*aufrufe_)[0].sprache, "en");
  EXPECT_EQ((*aufrufe_)[29].sprache, "en");
  EXPECT_EQ((*aufrufe_)[30].sprache, "fr");
  EXPECT_EQ((*aufrufe_)[59].sprache, "fr");
}

// Files dropped together without a language, an English and a French
// one: each file is asked about on its own, named, Enter taking its own
// words' language; each is voiced in it (one question for all offered
// only one language, and Enter voiced the French words in English).
TEST_F(Explorer, GezogeneDateienJedeInIhrerSprache) {
  const std::string englisch = Englische_Datei();
  const std::string erste = ordner_ / "Kurs A/Englisch.vok2";
  const std::string zweite = ordner_ / "B/Franzoesisch.vok2";
  test::Schreiben(erste, englisch);
  test::Schreiben(zweite, Franzoesische_Datei());
  ASSERT_EQ(Starten({erste, zweite}, "\n\n"), 0) << fehler_.str();
  const std::string aus = aus_.str();
  EXPECT_NE(aus.find(Sprachfrage_Fuer("Englisch.vok2", "en") +
                     Sprachfrage_Fuer("Franzoesisch.vok2", "fr") +
                     "Sprache wird: en\nAusgabefile: Englisch.vok2\n"),
            std::string::npos)
      << aus;
  EXPECT_NE(aus.find("\nSprache wird: fr\nAusgabefile: Franzoesisch.vok2\n"),
            std::string::npos)
      << aus;
  EXPECT_EQ(aus.find(Sprachfrage("en")), std::string::npos) << aus;
  ASSERT_EQ(aufrufe_->size(), 60u);
  EXPECT_EQ((*aufrufe_)[0].sprache, "en");
  EXPECT_EQ((*aufrufe_)[29].sprache, "en");
  EXPECT_EQ((*aufrufe_)[30].sprache, "fr");
  EXPECT_EQ((*aufrufe_).back().sprache, "fr");
}

// What a learner reads in a console window of 40 and of 80 columns: the
// questions, the replies to odd answers, a stop, the list of failed files
// and the closing lines. No line is wider than the window, so the console
// never breaks a word in two. (The fixed lines, the file's words and its
// links stay as they are.)
TEST_F(Explorer, MeldungenPassenInSchmaleFenster) {
  const std::string lang = "Englisch Unit 3 Lektion 12 Schulweg";
  const std::string englisch = ordner_ / ("Kurs A/" + lang + ".vok2");
  const std::string franzoesisch = ordner_ / ("B/" + lang + " frz.vok2");
  const auto zeichen = [](std::string_view zeile) {
    std::size_t n = 0;
    for (char c : zeile) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
  };
  for (const std::size_t breite : {40u, 80u}) {
    SCOPED_TRACE(breite);
    start_.fehler_ist_terminal = true;
    start_.breite = [breite] { return breite; };
    std::string gesehen;
    // Dropped together: each file asked about, an odd answer, a yes; the
    // service fails in the second file.
    test::Schreiben(englisch, Englische_Datei());
    test::Schreiben(franzoesisch, Franzoesische_Datei());
    dienst_ = test::Test_Sprachdienst(35);
    EXPECT_EQ(Starten({englisch, franzoesisch}, "vielleicht\nja\n\n"), 1);
    gesehen += aus_.str() + fehler_.str();
    // A shortcut's language the words don't fit: a no.
    std::filesystem::remove_all(ordner_.Pfad() / ("Kurs A/" + lang + "-mp3"));
    test::Schreiben(englisch, Englische_Datei());
    dienst_ = test::Test_Sprachdienst();
    EXPECT_EQ(Starten({"-l", "fr", englisch}, "xyz\nnein\n"), 0);
    gesehen += aus_.str() + fehler_.str();
    // Nothing more to voice, then the links removed.
    EXPECT_EQ(Starten({"-l", "fr", englisch}, ""), 0);
    gesehen += aus_.str() + fehler_.str();
    EXPECT_EQ(Starten({"-r", englisch}, ""), 0);
    gesehen += aus_.str() + fehler_.str();
    for (const char* erwartet :
         {"kennt das Programm nicht", "also", "Angehalten bei Vokabel 5 von 30",
          "Nicht fertig geworden", "Fertig mit", "bleibt es bei",
          "Nichts zu vertonen", "Links aus 30 Vokabeln entfernt"}) {
      EXPECT_NE(gesehen.find(erwartet), std::string::npos) << erwartet;
    }
    // After an answer the console goes on at the start of a line.
    std::string zeilen;
    for (std::size_t i = 0; i < gesehen.size(); ++i) {
      zeilen += gesehen[i];
      if (gesehen.compare(i, 3, "): ") == 0) {
        zeilen += ":";
        zeilen += '\n';
        i += 2;
      }
    }
    std::istringstream text(zeilen);
    for (std::string zeile; std::getline(text, zeile);) {
      // What a "\r" leaves: the status line drawn over itself.
      zeile = zeile.substr(zeile.rfind('\r') + 1);
      if (zeile.starts_with("Ausgabefile: ") ||
          zeile.starts_with("Vokabelsatz ausgelassen, weil") ||
          zeile.starts_with("Vertonungslinks werden entfernt aus: ") ||
          zeile.find("-mp3/") != std::string::npos) {
        continue;
      }
      EXPECT_LE(zeichen(zeile), breite) << "[" << zeile << "]";
    }
  }
}

// Typed at a prompt: one note before the first request, and the run goes
// on as the command line says. A file in its own language, or one of a
// few names, gives none.
TEST(Befehlszeile, WoerterInEinerAnderenSpracheGebenEinenHinweis) {
  test::Arbeitsordner ordner;
  const std::string datei = ordner / "T.vok2";
  struct Fall {
    std::vector<std::string> argumente;
    std::string inhalt;
    bool hinweis;
  };
  for (const Fall& fall : {
           Fall{{"T.vok2"}, Franzoesische_Datei(), true},
           Fall{{"-l", "fr", "T.vok2"}, Franzoesische_Datei(), false},
           Fall{{"-l", "fr-CA", "T.vok2"}, Franzoesische_Datei(), false},
           Fall{{"T.vok2"},
                "<v><vokabelsatz><sprzwei>Pierre</sprzwei><bemerkung/>"
                "</vokabelsatz><vokabelsatz><sprzwei>Paris</sprzwei>"
                "<bemerkung/></vokabelsatz></v>",
                false},
       }) {
    test::Schreiben(datei, fall.inhalt);
    std::filesystem::remove_all(ordner / "T-mp3");
    test::Test_Sprachdienst dienst;
    std::vector<std::string> argumente = fall.argumente;
    argumente.insert(argumente.begin(), "Zelvarin-Vertonung");
    argumente.back() = datei;
    std::ostringstream aus, fehler;
    const Dienstfabrik fabrik = [&](std::string_view, const Hinweisgeber&,
                                    Dateisystem&) {
      return std::make_unique<Weiter>(dienst);
    };
    ASSERT_EQ(Programm(argumente, aus, fehler, fabrik, System_Dateisystem(),
                       Startumgebung{}),
              0)
        << fehler.str();
    const std::string hinweis =
        "Hinweis: Die Wörter sehen nach Französisch aus, vertont wird aber "
        "Englisch („-l en“).\nFür Französisch jetzt mit Strg+C abbrechen und "
        "mit „-l fr“ neu starten; ist die Datei schon fertig, vorher die "
        "Links mit „-r“ entfernen.\n";
    EXPECT_EQ(test::Ohne_Bilanz(fehler.str()), fall.hinweis ? hinweis : "")
        << fall.inhalt;
    ASSERT_FALSE(dienst.aufrufe.empty());
    EXPECT_EQ(dienst.aufrufe[0].sprache, fall.argumente.size() == 3
                                             ? fall.argumente[1]
                                             : std::string("en"));
  }
}

}  // namespace
}  // namespace zv
