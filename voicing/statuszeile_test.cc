#include "voicing/statuszeile.h"

#include <gtest/gtest.h>

#include <sstream>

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

}  // namespace
}  // namespace zv
