#include "system/atomare_datei.h"

#include <utility>

#include "system/dateien_intern.h"
#include "system/fehler.h"

namespace zv {
namespace {

// How many temporary names are tried where leftovers of earlier runs
// (killed, their process numbers come round again) stand under them.
constexpr int kNamensversuche = 100;

}  // namespace

Atomare_Datei::Atomare_Datei(Dateisystem& dateisystem, std::string_view pfad,
                             std::string_view vorbild)
    : dateisystem_(dateisystem),
      pfad_(pfad),
      ziel_(dateisystem.Ersetzungsziel(pfad)) {
  const std::filesystem::path muster = vorbild.empty() ? ziel_ : Pfad(vorbild);
  std::error_code fehler;
  for (int versuch = 0; versuch < kNamensversuche; ++versuch) {
    temporaer_ = intern::Temporaerer_Pfad(ziel_, intern::Prozessnummer());
    // Registered and created together, so that no interruption's cleanup
    // falls between (on Windows it runs on a thread of its own). Where it
    // replaces a file, it is removed on an interruption only while that
    // stands: once a replacement has removed it and failed, this file
    // holds the only copy.
    const Abbruch_Aufschieben aufschub;
    aufraeumen_ = std::make_unique<Beim_Abbruch_Loeschen>(
        temporaer_,
        dateisystem_.Vorhanden(ziel_) ? ziel_ : std::filesystem::path());
    datei_ = dateisystem_.Anlegen(temporaer_, muster, fehler);
    if (datei_) return;
    aufraeumen_.reset();
    // A leftover under this name: the next name.
    if (fehler != std::errc::file_exists) break;
  }
  intern::Schreibfehler(pfad_, fehler);
}

Atomare_Datei::~Atomare_Datei() {
  datei_.reset();
  if (!eingesetzt_ && !behalten_) dateisystem_.Loeschen(temporaer_);
}

void Atomare_Datei::Schreiben(std::string_view stueck) {
  if (const std::error_code fehler = datei_->Schreiben(stueck)) {
    intern::Schreibfehler(pfad_, fehler);
  }
}

void Atomare_Datei::Abschliessen(Sicherung sicherung) {
  const std::error_code fehler = datei_->Abschliessen(sicherung);
  datei_.reset();
  if (fehler) intern::Schreibfehler(pfad_, fehler);
}

Einsetzversuch Atomare_Datei::Versuchen(Art art) {
  // An interruption meanwhile waits until the attempt is over, so that it
  // never removes the temporary file beside a replacement in progress.
  const Abbruch_Aufschieben aufschub;
  Einsetzversuch ergebnis;
  switch (art) {
    case Art::kErsetzen:
      ergebnis = dateisystem_.Ersetzen(ziel_, temporaer_);
      break;
    case Art::kErsetzenUndSichern: {
      // The replaced file, kept under the temporary name (POSIX) or the
      // backup name (Windows), is its caller's to look at; an interruption
      // before that removes it, as it removes any temporary file, while
      // the new content stands under the name.
      const std::filesystem::path sicherung =
          intern::Temporaerer_Pfad(ziel_, intern::Prozessnummer());
      sicherung_aufraeumen_ =
          std::make_unique<Beim_Abbruch_Loeschen>(sicherung, ziel_);
      ergebnis =
          dateisystem_.Ersetzen_Und_Sichern(ziel_, temporaer_, sicherung);
      if (!ergebnis.Gelungen() || ergebnis.alt != sicherung) {
        sicherung_aufraeumen_.reset();
      }
      break;
    }
    case Art::kWennFrei:
      ergebnis = dateisystem_.Verschieben(temporaer_, ziel_, false);
      break;
  }
  if (ergebnis.Gelungen()) eingesetzt_ = true;
  return ergebnis;
}

}  // namespace zv
