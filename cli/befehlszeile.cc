#include "cli/befehlszeile.h"

#include "system/dateien.h"
#include "system/fehler.h"

namespace zv {
namespace {

// The existing file that arguments `ab`… name when joined with blanks,
// where they are at least two; else empty.
std::string Zusammengesetzt(const std::vector<std::string>& argumente,
                            std::size_t ab) {
  if (ab + 2 > argumente.size()) return {};
  std::string name = argumente[ab];
  for (std::size_t i = ab + 1; i < argumente.size(); ++i) {
    name += ' ' + argumente[i];
  }
  return Ist_Datei(name) ? name : std::string();
}

}  // namespace

Auftrag Befehlszeile_Auswerten(const std::vector<std::string>& argumente,
                               std::ostream& aus) {
  Auftrag auftrag;
  // `a` starts at the program's path; "-l" moves it on by two.
  std::size_t a = 0;
  std::size_t n = argumente.size();

  if (n <= 1 || argumente[1] == "-h") return auftrag;

  if (argumente[1] == "-r") {
    if (n == 2) return auftrag;
    aus << "Vertonungslinks werden entfernt aus: " << argumente[2] << '\n';
    auftrag.art = Auftrag::Art::kLinksEntfernen;
    auftrag.dateien = {argumente[2]};
    if (!Ist_Datei(argumente[2])) {
      auftrag.ohne_anfuehrungszeichen = Zusammengesetzt(argumente, 2);
    }
    return auftrag;
  }

  if (argumente[1] == "-l") {
    if (n == 2) {
      throw Fehler(
          "Nach „-l“ fehlt die Sprache, zum Beispiel: -l fr "
          "\"Testfile.vok2\"");
    }
    aus << "Sprache wird: " << argumente[2] << '\n';
    auftrag.sprache = argumente[2];
    a = 2;
    n -= 2;
  }

  // Where the file's name begins when it isn't one argument.
  const std::size_t name_ab =
      n >= 4 && argumente[a + 1] == "-s" ? a + 3 : a + 1;
  std::string filename;
  if (n == 2) {
    filename = argumente[a + 1];
  } else if (n == 4) {
    filename = argumente[a + 3];
    if (argumente[a + 1] == "-s") auftrag.dienst = argumente[a + 2];
  }
  if (filename.empty() || !Ist_Datei(filename)) {
    auftrag.ohne_anfuehrungszeichen = Zusammengesetzt(argumente, name_ab);
    return auftrag;
  }
  auftrag.art = Auftrag::Art::kVertonen;
  auftrag.dateien = {filename};
  if (!auftrag.sprache) auftrag.sprache = "en";
  return auftrag;
}

}  // namespace zv
