/*
 * Guards a pass over a vocabulary file: one check that the file can be replaced, and others that
 * it still holds what was read. Unveraendert_Pruefen and Aenderungswache report a change through
 * the same Geaendert, so the learner reads the same wording from both.
 */
#include "voicing/eintraege.h"

#include <utility>

#include "system/dateien.h"
#include "system/fehler.h"

namespace zv {

Element& Pflichtkind(Element& satz, std::string_view name,
                     std::string_view filename, std::size_t nummer) {
  Element* kind = satz.Erstes_Kind(name);
  if (kind == nullptr) {
    throw Fehler("Die Datei „" + std::string(filename) + "“ ist keine " +
                 "gültige Vokabeldatei: Der " + std::to_string(nummer) +
                 ". Vokabelsatz hat kein Element „" + std::string(name) + "“.");
  }
  return *kind;
}

void Veraenderbar_Pruefen(std::string_view filename) {
  if (Ist_Schreibgeschuetzt(filename)) {
    throw Fehler("Die Datei „" + std::string(filename) +
                 "“ ist schreibgeschützt und wird deshalb nicht verändert. "
                 "Bitte den Schreibschutz aufheben und noch einmal "
                 "versuchen.");
  }
  Schreibbar_Pruefen(filename);
}

namespace {

// `weiter` follows "gespeichert" directly and must bring its own punctuation: "." just ends the
// sentence.
[[noreturn]] void Geaendert(std::string_view filename,
                            std::string_view weiter) {
  throw Fehler("Die Datei „" + std::string(filename) +
               "“ wurde während des Laufs von einem anderen Programm "
               "geändert. Damit nichts davon verloren geht, wurde nichts "
               "gespeichert" +
               std::string(weiter));
}

}  // namespace

void Unveraendert_Pruefen(std::string_view filename, const Dateistand& gelesen,
                          const Dateistand& jetzt, std::string_view weiter) {
  if (jetzt != gelesen) Geaendert(filename, weiter);
}

Aenderungswache::Aenderungswache(std::string_view filename,
                                 const Dateistand& gelesen, std::string weiter)
    : filename_(filename),
      gelesen_(gelesen),
      weiter_(std::move(weiter)),
      merkmale_(Dateimerkmale_Ermitteln(filename)) {}

void Aenderungswache::Pruefen() {
  // Taken before the content is read: a save that falls in between shows up as a difference at the
  // next call.
  const Dateimerkmale jetzt = Dateimerkmale_Ermitteln(filename_);
  if (jetzt == merkmale_) return;
  // Touched, or saved: only the content tells. A file that can't be read
  // just now is in the middle of a save.
  bool gleich = false;
  try {
    gleich = Dateistand_Ermitteln(filename_) == gelesen_;
  } catch (const Fehler&) {
  }
  if (!gleich) Geaendert(filename_, weiter_);
  // Reached only when the content is the same, so a merely touched file is read once, not at every
  // entry. After a Fehler the old values stay, and the next call checks again.
  merkmale_ = jetzt;
}

}  // namespace zv
