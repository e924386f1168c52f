#include "cli/befehlszeile.h"

#include "system/dateien.h"
#include "system/fehler.h"
#include "voicing/protokoll.h"

namespace zv {
namespace {

// The existing file that arguments `ab`… name when joined with blanks,
// where they are at least two; else empty.
std::string Zusammengesetzt(Dateisystem& dateisystem,
                            const std::vector<std::string>& argumente,
                            std::size_t ab) {
  if (ab + 2 > argumente.size()) return {};
  std::string name = argumente[ab];
  for (std::size_t i = ab + 1; i < argumente.size(); ++i) {
    name += ' ' + argumente[i];
  }
  return dateisystem.Ist_Datei(Pfad(name)) ? name : std::string();
}

// The note on arguments `p` and `q` that the rules pass over before file
// `f`: a mistyped "-s", a second "-l", or files of a shell's "*.vok2" that
// only one run each can voice.
std::string Nicht_Beachtet(Dateisystem& dateisystem, const std::string& p,
                           const std::string& q, const std::string& f) {
  const std::string beide = "„" + p + " " + q + "“ wurde nicht beachtet: ";
  if (p == "-S" || p == "--s" || p == "/s") {
    return beide + "Den Sprachdienst wählt nur „-s“ (klein geschrieben).";
  }
  if (p == "-l" || p == "-L") {
    return beide + "Die Sprache wählt nur „-l“ als erstes Argument.";
  }
  std::string dateien;
  for (const std::string* a : {&p, &q}) {
    if (!dateisystem.Ist_Datei(Pfad(*a))) continue;
    dateien += (dateien.empty() ? "„" : ", „") + *a + "“";
  }
  if (!dateien.empty()) {
    return "Vertont wird nur „" + f +
           "“: Jede Vokabeldatei braucht einen eigenen Start. Nicht "
           "vertont: " +
           dateien + ".";
  }
  return beide + "Nur der Name der Vokabeldatei am Ende zählt.";
}

// The note that goes with the help where arguments `ab`… were meant as a
// file to work on: the file that isn't there, or several files where one
// run takes one. Empty where they look like no such thing.
std::string Hilfehinweis(Dateisystem& dateisystem,
                         const std::vector<std::string>& argumente,
                         std::size_t ab) {
  std::vector<std::string> dateien;
  for (std::size_t i = ab; i < argumente.size(); ++i) {
    if (!argumente[i].empty() && argumente[i].front() != '-' &&
        (i == 0 || argumente[i - 1] != "-s")) {
      dateien.push_back(argumente[i]);
    }
  }
  if (dateien.empty()) return {};
  std::string name = dateien[0];
  if (dateien.size() > 1) {
    // Words of which none is a file and only the last ends like one: a
    // name with blanks, typed without quotes (and mistyped, since no such
    // file is there).
    std::size_t vorhanden = 0, mit_endung = 0;
    for (std::size_t i = 0; i < dateien.size(); ++i) {
      vorhanden += dateisystem.Ist_Datei(Pfad(dateien[i]));
      mit_endung += dateien[i].ends_with(".vok2");
      if (i > 0) name += ' ' + dateien[i];
    }
    if (vorhanden > 0 || mit_endung > 1 ||
        (mit_endung == 1 && !dateien.back().ends_with(".vok2"))) {
      return "Es wurde nichts vertont: Bitte nur eine Vokabeldatei angeben; "
             "jede weitere mit einem neuen Start.";
    }
  }
  if (dateisystem.Ist_Ordner(Pfad(name))) {
    return "„" + name + "“ ist ein Ordner, keine Vokabeldatei.";
  }
  if (dateisystem.Ist_Datei(Pfad(name))) return {};
  const bool mit_ordner = name.find_first_of("/\\") != std::string::npos;
  return "Die Datei „" + name + "“ gibt es " +
         (mit_ordner ? "nicht." : "in diesem Ordner nicht.") +
         (dateien.size() > 1 ? " Ein Name mit Leerzeichen gehört in "
                               "Anführungszeichen, etwa: \"" +
                                   name + "\""
                             : std::string());
}

}  // namespace

std::string Auftrag::Hinweis_Nach_Scheitern() const {
  if (ohne_anfuehrungszeichen.empty()) return {};
  return "Hinweis: Ein Dateiname mit Leerzeichen gehört in "
         "Anführungszeichen: \"" +
         ohne_anfuehrungszeichen + "\"";
}

std::vector<std::string> Auftrag::Hinweise() const {
  std::vector<std::string> hinweise;
  if (!nicht_beachtet.empty()) hinweise.push_back("Hinweis: " + nicht_beachtet);
  if (art == Art::kHilfe && !ohne_anfuehrungszeichen.empty()) {
    hinweise.push_back(Hinweis_Nach_Scheitern());
  }
  if (!hilfehinweis.empty()) hinweise.push_back("Hinweis: " + hilfehinweis);
  return hinweise;
}

std::optional<Auftrag> Explorerauftrag_Lesen(
    const std::vector<std::string>& argumente) {
  Auftrag auftrag;
  auftrag.art = Auftrag::Art::kVertonen;
  auftrag.im_eigenen_ordner = true;
  std::size_t i = 1;
  // "-r" from the right-click command, or several files dropped onto a
  // shortcut that carries it: every file is cleaned.
  if (argumente.size() >= 3 && argumente[1] == "-r") {
    auftrag.art = Auftrag::Art::kLinksEntfernen;
    i = 2;
  } else if (i + 1 < argumente.size() && argumente[i] == "-l") {
    auftrag.sprache = argumente[i + 1];
    i += 2;
  }
  // A shortcut for the built-in voice may have "-s" alone.
  if (auftrag.art == Auftrag::Art::kVertonen && i + 1 < argumente.size() &&
      argumente[i] == "-s") {
    auftrag.dienst = argumente[i + 1];
    i += 2;
  }
  for (; i < argumente.size(); ++i) {
    if (argumente[i].empty() || argumente[i].front() == '-') return {};
    auftrag.dateien.push_back(argumente[i]);
  }
  if (auftrag.dateien.empty()) return {};
  return auftrag;
}

Auftrag Befehlszeile_Auswerten(const std::vector<std::string>& argumente,
                               std::ostream& aus, Dateisystem& dateisystem) {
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
    if (!dateisystem.Ist_Datei(Pfad(argumente[2]))) {
      auftrag.ohne_anfuehrungszeichen =
          Zusammengesetzt(dateisystem, argumente, 2);
    } else if (n > 3) {
      // "-r F G": G is passed over, and the learner is told so.
      std::string rest;
      for (std::size_t i = 3; i < n; ++i) {
        rest += (i > 3 ? ", „" : "„") + argumente[i] + "“";
      }
      auftrag.nicht_beachtet =
          "Die Links werden nur aus „" + argumente[2] +
          "“ entfernt: Jede Vokabeldatei braucht einen eigenen Start. "
          "Nicht beachtet: " +
          rest + ".";
    }
    return auftrag;
  }

  if (argumente[1] == "-l") {
    if (n == 2) {
      throw Fehler(
          "Nach „-l“ fehlt die Sprache, zum Beispiel: -l fr "
          "\"Testfile.vok2\"");
    }
    Sprache_Ansagen(aus, argumente[2]);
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
  if (filename.empty() || !dateisystem.Ist_Datei(Pfad(filename))) {
    auftrag.ohne_anfuehrungszeichen =
        Zusammengesetzt(dateisystem, argumente, name_ab);
    if (auftrag.ohne_anfuehrungszeichen.empty()) {
      auftrag.hilfehinweis = Hilfehinweis(dateisystem, argumente, a + 1);
    }
    return auftrag;
  }
  if (n == 4 && argumente[a + 1] != "-s") {
    // "Lektion 1 neu.vok2" typed without quotes, where "neu.vok2" exists
    // too: the learner meant the other file.
    auftrag.ohne_anfuehrungszeichen =
        Zusammengesetzt(dateisystem, argumente, a + 1);
    if (!auftrag.ohne_anfuehrungszeichen.empty()) return auftrag;
    auftrag.nicht_beachtet = Nicht_Beachtet(dateisystem, argumente[a + 1],
                                            argumente[a + 2], filename);
  }
  auftrag.art = Auftrag::Art::kVertonen;
  auftrag.dateien = {filename};
  if (!auftrag.sprache) auftrag.sprache = "en";
  return auftrag;
}

}  // namespace zv
