#include "system/statuszeile.h"

#include <gtest/gtest.h>

#include <sstream>

#include "system/utf8.h"

namespace zv {
namespace {

// The widest stretch of `text` between two line starts, in characters.
std::size_t Breiteste_Strecke(const std::string& text) {
  std::size_t breiteste = 0, zeichen = 0;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      zeichen = 0;
      continue;
    }
    zeichen += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    breiteste = std::max(breiteste, zeichen);
  }
  return breiteste;
}

// The line follows the window: made narrower, neither the line nor the
// blanks that clear it reach the last column.
TEST(Statuszeile, FolgtDerBreiteDesFensters) {
  std::size_t fenster = 100;
  std::ostringstream fehler;
  Statuszeile status(fehler, true, [&] { return fenster; });
  const std::string lang =
      "Vokabel 312 von 1000 · 280 aus dem Zwischenspeicher · 3 ausgelassen · "
      "noch etwa 6 Minuten";
  status.Setzen(lang);
  EXPECT_NE(fehler.str().find(lang), std::string::npos);
  for (std::size_t breite : {60u, 40u, 20u, 8u}) {
    fenster = breite;
    fehler.str("");
    status.Hinweis("x");
    status.Setzen(lang);
    EXPECT_LT(Breiteste_Strecke(fehler.str()), breite) << fehler.str();
  }
  fenster = 60;
  fehler.str("");
  status.Setzen(lang);
  // Without the word first, then without the middle parts.
  EXPECT_NE(fehler.str().find("\r312 von 1000 · 3 ausgelassen · noch etwa 6 "
                              "Minuten"),
            std::string::npos)
      << fehler.str();
  fenster = 0;  // can't be told: the usual 80 columns
  fehler.str("");
  status.Setzen(lang);
  EXPECT_NE(fehler.str().find("\r312 von 1000 · "), std::string::npos);
  EXPECT_LT(Breiteste_Strecke(fehler.str()), 80u);
}

// A console breaks a long line at its last column, in the middle of a
// word: on a terminal, notes and messages are broken at blanks instead
// (a line that fills the width exactly would leave an empty line, so one
// column stays free); elsewhere they stay as they are.
TEST(Statuszeile, HinweiseBrechenAmTerminalZwischenWoertern) {
  const std::string hinweis =
      "Hinweis: Ohne Internet spricht die Offline-Stimme: Rechtsklick auf "
      "die Vokabeldatei, dann „Vertonen ohne Internet“.\nZweite Zeile.";
  std::ostringstream fehler;
  Statuszeile status(fehler, true, [] { return std::size_t{40}; });
  status.Hinweis(hinweis);
  EXPECT_EQ(fehler.str(),
            "Hinweis: Ohne Internet spricht die\n"
            "Offline-Stimme: Rechtsklick auf die\n"
            "Vokabeldatei, dann „Vertonen ohne\n"
            "Internet“.\n"
            "Zweite Zeile.\n");
  std::ostringstream umgeleitet;
  Statuszeile datei(umgeleitet, false, [] { return std::size_t{40}; });
  datei.Hinweis(hinweis);
  EXPECT_EQ(umgeleitet.str(), hinweis + "\n");

  struct Fall {
    const char* text;
    std::size_t breite;
    const char* umbrochen;
  };
  for (const Fall& f : {
           Fall{"", 10, ""},
           Fall{"kurz", 10, "kurz"},
           Fall{"genau zehn", 10, "genau zehn"},
           Fall{"ein Wort zu viel", 10, "ein Wort\nzu viel"},
           Fall{"Donaudampfschifffahrt ab", 10, "Donaudampfschifffahrt\nab"},
           Fall{"äöü äöü äöü", 7, "äöü äöü\näöü"},
           Fall{"a\n\nb", 10, "a\n\nb"},
       }) {
    EXPECT_EQ(Umbrochen(f.text, f.breite), f.umbrochen) << f.text;
  }
}

}  // namespace
}  // namespace zv
