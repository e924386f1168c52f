// The save at the end of a run on the scripted file system: another
// program acting before each step (saving, emptying or cutting the file,
// deleting it, holding it), and what each file holds afterwards, with the
// message the learner reads.
#include "commit/vokabelsicherung.h"

#include <gtest/gtest.h>

#include <string>

#include "system/fehler.h"
#include "system/skript_dateisystem.h"
#include "vocab/speichern.h"

namespace zv {
namespace {

using test::Skript_Dateisystem;

const std::string kKopf = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" +
                          std::string(kZeilenumbruch);
// The file as read, already in the tool's own form: the without-audio
// file made from the document is then the same bytes.
const std::string kAlt = kKopf +
                         "<v><vokabelsatz><sprzwei>dog</sprzwei><bemerkung>Tier"
                         "</bemerkung></vokabelsatz></v>";
const std::string kVertont =
    kKopf +
    "<v><vokabelsatz><sprzwei>dog</sprzwei><bemerkung>Tier###T-mp3/"
    "1.mp3</bemerkung></vokabelsatz></v>";
const std::string kOhneLinks =
    kKopf +
    "<v><vokabelsatz><sprzwei>dog</sprzwei><bemerkung></bemerkung>"
    "</vokabelsatz></v>";
const std::string kTrainer =
    kKopf +
    "<v><vokabelsatz><sprzwei>dog</sprzwei><bemerkung>Tier"
    "</bemerkung><richtig>3</richtig></vokabelsatz></v>";
const std::string kHalb = kAlt.substr(0, kAlt.size() / 2);

const std::string kDatei = "T.vok2", kMit = "T mit Audio.vok2",
                  kOhne = "T ohne Audio.vok2";

enum class Tat {
  kNichts,
  kGespeichert,
  kGeleert,
  kAbgeschnitten,
  kGeloescht,
  kGehalten
};

void Ausfuehren(Tat tat, Skript_Dateisystem& s) {
  switch (tat) {
    case Tat::kNichts: break;
    case Tat::kGespeichert: s.Speichern(kDatei, kTrainer); break;
    case Tat::kGeleert: s.Speichern(kDatei, ""); break;
    case Tat::kAbgeschnitten: s.Speichern(kDatei, kHalb); break;
    case Tat::kGeloescht: s.dateien.erase(kDatei); break;
    case Tat::kGehalten: s.unlesbar.insert(kDatei); break;
  }
}

struct Ergebnis {
  std::string meldung;  // "" where the save went through
  std::optional<std::string> datei, mit, ohne;
};

std::optional<std::string> Inhalt(Skript_Dateisystem& s,
                                  const std::string& pfad) {
  if (!s.dateien.contains(pfad)) return std::nullopt;
  return s.dateien[pfad];
}

// A run on T.vok2 that voiced its one entry, or ("-r") took the link out
// of it, with `tat` done right before the comparison of step `schritt`
// (0: before the save begins; 1, 2: after the first, second file took its
// place).
Ergebnis Lauf(bool vertonen, Tat tat, int schritt,
              bool beim_einsetzen = false) {
  Skript_Dateisystem s;
  s.Speichern(kDatei, vertonen ? kAlt : kVertont);
  Vokabelsicherung sicherung(s, {kDatei, kMit, kOhne, "T-mp3", vertonen});
  Vokabeldokument dokument = sicherung.Lesen();
  Element& bemerkung =
      *dokument.Wurzel().Erstes_Kind("vokabelsatz")->Erstes_Kind("bemerkung");
  Alte_Bemerkungen alt;
  alt.emplace_back(&bemerkung, std::string(*bemerkung.Text()));
  dokument.Text_Setzen(bemerkung, vertonen ? "Tier###T-mp3/1.mp3" : "");
  // Before the comparison of step n is right after the n-th file took
  // its place; `beim_einsetzen`: in the instant between the comparison
  // of step n and its replacement.
  int eingesetzt = 0, versucht = 0;
  s.nach_dem_einsetzen = [&](Skript_Dateisystem& t) {
    if (++eingesetzt == schritt && !beim_einsetzen) Ausfuehren(tat, t);
  };
  s.vor_dem_einsetzen = [&](Skript_Dateisystem& t) {
    if (++versucht == schritt && beim_einsetzen) Ausfuehren(tat, t);
  };
  if (schritt == 0) Ausfuehren(tat, s);
  Ergebnis e;
  try {
    if (vertonen) {
      sicherung.Vertont_Speichern(dokument, alt, true);
    } else {
      sicherung.Am_Ort_Speichern(dokument);
    }
  } catch (const Fehler& f) {
    e.meldung = f.what();
  }
  s.unlesbar.clear();
  e.datei = Inhalt(s, kDatei);
  e.mit = Inhalt(s, kMit);
  e.ohne = Inhalt(s, kOhne);
  EXPECT_TRUE(s.Temporaere().empty());
  return e;
}

const char* kGeaendert =
    "wurde von einem anderen Programm (etwa dem Vokabeltrainer) geändert, "
    "während dieses Programm lief.\nDamit diese Änderung bleibt, wurde "
    "nichts gespeichert";
const char* kNichtUeberschrieben =
    "Sie wurde nicht überschrieben, damit diese Änderung bleibt; die "
    "Vertonung ohne sie steht in „T mit Audio.vok2“";
const char* kUnvollstaendig =
    "wurde leer oder unvollständig, während das Programm lief";

// Every comparison before every step of the voicing save: a complete
// other version, a held or a deleted file keep what stands and stop; a
// file left empty or cut stays as it is, and every entry is kept beside
// it, with the links and as read.
TEST(Vokabelsicherung, JedeTatVorJedemSchritt) {
  const std::optional<std::string> keine;
  struct Fall {
    Tat tat;
    int schritt;
    const char* meldung;  // a part of it; "" where the save went through
    std::optional<std::string> datei, mit, ohne;
  };
  const Fall faelle[] = {
      {Tat::kNichts, 0, "", kVertont, kVertont, kAlt},
      {Tat::kGespeichert, 0, kGeaendert, kTrainer, keine, keine},
      {Tat::kGespeichert, 1, kNichtUeberschrieben, kTrainer, kVertont, keine},
      {Tat::kGespeichert, 2, kNichtUeberschrieben, kTrainer, kVertont, kAlt},
      {Tat::kGehalten, 0, "ist in einem anderen Programm geöffnet", kAlt, keine,
       keine},
      {Tat::kGehalten, 2, kNichtUeberschrieben, kAlt, kVertont, kAlt},
      {Tat::kGeloescht, 0,
       "gelöscht oder umbenannt, während das Programm lief.\nEs wurde "
       "nichts gespeichert",
       keine, keine, keine},
      {Tat::kGeloescht, 1, "gelöscht oder umbenannt", keine, kVertont, keine},
      {Tat::kGeleert, 0, kUnvollstaendig, "", kVertont, kAlt},
      {Tat::kGeleert, 1, kUnvollstaendig, "", kVertont, kAlt},
      {Tat::kGeleert, 2, kUnvollstaendig, "", kVertont, kAlt},
      {Tat::kAbgeschnitten, 0, kUnvollstaendig, kHalb, kVertont, kAlt},
      {Tat::kAbgeschnitten, 1, kUnvollstaendig, kHalb, kVertont, kAlt},
      {Tat::kAbgeschnitten, 2, kUnvollstaendig, kHalb, kVertont, kAlt},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(std::to_string(static_cast<int>(fall.tat)) + " vor Schritt " +
                 std::to_string(fall.schritt));
    const Ergebnis e = Lauf(true, fall.tat, fall.schritt);
    if (*fall.meldung == '\0') {
      EXPECT_EQ(e.meldung, "");
    } else {
      EXPECT_NE(e.meldung.find(fall.meldung), std::string::npos) << e.meldung;
    }
    EXPECT_EQ(e.datei, fall.datei);
    EXPECT_EQ(e.mit, fall.mit);
    EXPECT_EQ(e.ohne, fall.ohne);
  }
}

// A trainer that saves in the instant between the last comparison and the
// replacement of the file itself: the replacement keeps what stood there,
// sees that it is not what was read, and gives it back at once. One that
// saves right after the replacement simply keeps its save.
TEST(Vokabelsicherung, SpeichernImLetztenAugenblick) {
  Ergebnis e = Lauf(true, Tat::kGespeichert, 3, true);
  EXPECT_NE(e.meldung.find(kNichtUeberschrieben), std::string::npos)
      << e.meldung;
  EXPECT_EQ(e.datei, kTrainer);
  EXPECT_EQ(e.mit, kVertont);
  EXPECT_EQ(e.ohne, kAlt);

  e = Lauf(false, Tat::kGespeichert, 1, true);
  EXPECT_NE(e.meldung.find(kGeaendert), std::string::npos) << e.meldung;
  EXPECT_EQ(e.datei, kTrainer);

  e = Lauf(true, Tat::kGespeichert, 3, false);
  EXPECT_EQ(e.meldung, "");
  EXPECT_EQ(e.datei, kTrainer);
  EXPECT_EQ(e.mit, kVertont);
}

// The message for a file left empty names where the complete entries are
// and what to do, for a learner without a command line.
TEST(Vokabelsicherung, MeldungFuerEineLeereDatei) {
  EXPECT_EQ(Lauf(true, Tat::kGeleert, 0).meldung,
            "Die Datei „T.vok2“ wurde leer oder unvollständig, während das "
            "Programm lief (vielleicht hat der Vokabeltrainer nicht fertig "
            "gespeichert). Sie bleibt so.\nDie eine Vokabel steht in „T mit "
            "Audio.vok2“, mit neuer Aufnahme, und wie vorher in „T ohne "
            "Audio.vok2“.\nBitte den Vokabeltrainer schließen und „T.vok2“ "
            "löschen.\nDann „T mit Audio.vok2“ umbenennen in „T.vok2“ (wo "
            "der Explorer keine Endungen zeigt: „T“).");
}

// "-r" in place: a file left empty keeps the entries, without the links,
// in the without-audio file; any other change keeps what stands.
TEST(Vokabelsicherung, LinksEntfernenAmOrt) {
  Ergebnis e = Lauf(false, Tat::kNichts, 0);
  EXPECT_EQ(e.meldung, "");
  EXPECT_EQ(e.datei, kOhneLinks);

  e = Lauf(false, Tat::kGeleert, 0);
  EXPECT_NE(e.meldung.find("Die eine Vokabel steht ohne die Links in „T "
                           "ohne Audio.vok2“."),
            std::string::npos)
      << e.meldung;
  EXPECT_EQ(e.datei, "");
  EXPECT_EQ(e.ohne, kOhneLinks);
  EXPECT_FALSE(e.mit);

  e = Lauf(false, Tat::kGespeichert, 0);
  EXPECT_NE(e.meldung.find("die Links dann noch einmal entfernen"),
            std::string::npos);
  EXPECT_EQ(e.datei, kTrainer);
  EXPECT_FALSE(e.ohne);
}

// During the run, before a request: a file left empty ends the run with
// the entries voiced so far beside it; a trainer's complete save ends it
// with nothing written.
TEST(Vokabelsicherung, WaehrendDesLaufs) {
  for (const Tat tat : {Tat::kGeleert, Tat::kGespeichert}) {
    Skript_Dateisystem s;
    s.Speichern(kDatei, kAlt);
    Vokabelsicherung sicherung(s, {kDatei, kMit, kOhne, "T-mp3", true});
    Vokabeldokument dokument = sicherung.Lesen();
    Element& bemerkung =
        *dokument.Wurzel().Erstes_Kind("vokabelsatz")->Erstes_Kind("bemerkung");
    Alte_Bemerkungen alt;
    alt.emplace_back(&bemerkung, std::string(*bemerkung.Text()));
    dokument.Text_Setzen(bemerkung, "Tier###T-mp3/1.mp3");
    sicherung.Aenderung_Pruefen(dokument, alt, true);  // unchanged: passes
    Ausfuehren(tat, s);
    std::string meldung;
    try {
      sicherung.Aenderung_Pruefen(dokument, alt, true);
    } catch (const Fehler& f) {
      meldung = f.what();
    }
    if (tat == Tat::kGeleert) {
      EXPECT_NE(meldung.find(kUnvollstaendig), std::string::npos) << meldung;
      EXPECT_EQ(s.dateien[kMit], kVertont);
      EXPECT_EQ(s.dateien[kOhne], kAlt);
      EXPECT_EQ(s.dateien[kDatei], "");
    } else {
      EXPECT_NE(meldung.find(kGeaendert), std::string::npos) << meldung;
      EXPECT_FALSE(s.dateien.contains(kMit));
      EXPECT_EQ(s.dateien[kDatei], kTrainer);
    }
  }
}

// A file left empty while a place beside it can't be written: each place
// is tried on its own, then a free name beside the file, then the
// fall-back folders; the message names every place that holds the entries,
// and only where none could be written says that nothing was kept, and
// why.
TEST(Vokabelsicherung, RettungHatMehrAlsEinenOrt) {
  struct Fall {
    const char* wie;
    bool vertonen;
    std::function<void(Skript_Dateisystem&)> vorher;
    std::vector<std::pair<std::string, std::string>> gerettet;  // path, content
    std::vector<const char*> meldung;
  };
  const std::vector<Fall> faelle = {
      {"mit Audio ist ein Ordner",
       true,
       [](auto& s) { s.ordner.insert(kMit); },
       {{kOhne, kAlt}},
       {"Die eine Vokabel steht wie vorher in „T ohne Audio.vok2“.",
        "„T mit Audio.vok2“",
        "Dann „T ohne Audio.vok2“ umbenennen in „T.vok2“"}},
      {"mit Audio gehalten",
       true,
       [](auto& s) {
         s.Speichern(kMit, "alt");
         s.gehalten.insert(kMit);
       },
       {{kOhne, kAlt}},
       {"steht wie vorher in „T ohne Audio.vok2“"}},
      {"beide Ordner",
       true,
       [](auto& s) {
         s.ordner.insert(kMit);
         s.ordner.insert(kOhne);
       },
       {{"T gerettet.vok2", kVertont}},
       {"Die eine Vokabel steht in „T gerettet.vok2“, mit neuer Aufnahme.",
        "Dann „T gerettet.vok2“ umbenennen in „T.vok2“"}},
      {"Ordner schreibgeschützt",
       true,
       [](auto& s) {
         s.unbeschreibbare_ordner.insert(".");
         s.ordner.insert("/home/lea");
         s.ausweichordner = {"/home/lea"};
       },
       {{"/home/lea/T gerettet.vok2", kVertont}},
       {"steht in „/home/lea/T gerettet.vok2“, mit neuer Aufnahme.",
        "„/home/lea/T gerettet.vok2“ in den Ordner der Vokabeldatei "
        "verschieben und dort umbenennen in „T.vok2“"}},
      {"nirgends",
       true,
       [](auto& s) { s.unbeschreibbare_ordner.insert("."); },
       {},
       {"Die Vokabeln konnten nirgends gesichert werden: Die Datei",
        "Zugriff verweigert"}},
      {"-r: ohne Audio ist ein Ordner",
       false,
       [](auto& s) { s.ordner.insert(kOhne); },
       {{"T gerettet.vok2", kOhneLinks}},
       {"steht ohne die Links in „T gerettet.vok2“."}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.wie);
    Skript_Dateisystem s;
    s.Speichern(kDatei, f.vertonen ? kAlt : kVertont);
    Vokabelsicherung sicherung(s, {kDatei, kMit, kOhne, "T-mp3", f.vertonen});
    Vokabeldokument dokument = sicherung.Lesen();
    Element& bemerkung =
        *dokument.Wurzel().Erstes_Kind("vokabelsatz")->Erstes_Kind("bemerkung");
    Alte_Bemerkungen alt;
    alt.emplace_back(&bemerkung, std::string(*bemerkung.Text()));
    dokument.Text_Setzen(bemerkung, f.vertonen ? "Tier###T-mp3/1.mp3" : "");
    f.vorher(s);
    s.Speichern(kDatei, "");
    std::string meldung;
    try {
      if (f.vertonen) {
        sicherung.Vertont_Speichern(dokument, alt, true);
      } else {
        sicherung.Am_Ort_Speichern(dokument);
      }
    } catch (const Fehler& fehler) {
      meldung = fehler.what();
    }
    for (const auto& [pfad, inhalt] : f.gerettet) {
      EXPECT_EQ(Inhalt(s, pfad), inhalt) << pfad;
    }
    for (const char* teil : f.meldung) {
      EXPECT_NE(meldung.find(teil), std::string::npos) << "[" << meldung << "]";
    }
    EXPECT_EQ(s.dateien[kDatei], "");
    EXPECT_TRUE(s.Temporaere().empty());
  }
}

}  // namespace
}  // namespace zv
