#include "system/ersatzdatei.h"

#include <utility>

#include "system/dateien_intern.h"
#include "system/fehler.h"
#include "system/utf16.h"

namespace zv {

Ersatzdatei::Ersatzdatei(std::string_view pfad, std::string_view vorbild,
                         Dateisystem& dateisystem)
    : dateisystem_(dateisystem),
      pfad_(pfad),
      ziel_(intern::Ersetzungsziel(pfad)),
      temporaer_(intern::Temporaerer_Pfad(ziel_, intern::Prozessnummer())),
      // Registered before the file exists, so that no interruption falls
      // between; the name is this process's own. Where it replaces a file,
      // only while that stands: once a replacement has removed it and
      // failed, this file holds the only copy.
      aufraeumen_(temporaer_, dateisystem.Vorhanden(ziel_)
                                  ? ziel_
                                  : std::filesystem::path()) {
  std::error_code fehler;
  datei_ = dateisystem_.Anlegen(
      temporaer_, vorbild.empty() ? ziel_ : Pfad(vorbild), fehler);
  if (!datei_) intern::Schreibfehler(pfad_, fehler);
}

Ersatzdatei::~Ersatzdatei() {
  datei_.reset();
  if (!erledigt_) dateisystem_.Loeschen(temporaer_);
}

void Ersatzdatei::Schreiben(std::string_view stueck) {
  if (const std::error_code fehler = datei_->Schreiben(stueck)) {
    intern::Schreibfehler(pfad_, fehler);
  }
}

void Ersatzdatei::Einsetzen(Sicherung sicherung,
                            const Einsetzbedingung& bedingung) {
  Platzieren(sicherung, true, bedingung);
}

bool Ersatzdatei::Neu_Einsetzen(Sicherung sicherung) {
  return Platzieren(sicherung, false, {});
}

void Ersatzdatei::Fehlschlag(std::error_code fehler) {
  intern::Schreibfehler(pfad_, fehler);
}

bool Ersatzdatei::Platzieren(Sicherung sicherung, bool ueberschreiben,
                             const Einsetzbedingung& bedingung) {
  const std::error_code fehler = datei_->Abschliessen(sicherung);
  datei_.reset();
  if (fehler) Fehlschlag(fehler);
  // A folder in the way is no passing failure (Windows calls it denied
  // access, and Wine's ReplaceFileW even moves it aside). Asked here only
  // for a replacement; a new file finds it when its place is taken.
  if (ueberschreiben && dateisystem_.Ist_Ordner(ziel_)) {
    Fehlschlag(std::make_error_code(std::errc::is_a_directory));
  }
  for (int versuch = 0;; ++versuch) {
    const bool letzter = versuch + 1 >= kVersuche;
    // A target held by another program is waited for before anything is
    // tried: a failed replacement may leave traces on some systems.
    if (!letzter && dateisystem_.Gehalten(ziel_)) {
      dateisystem_.Warten(kTakt);
      continue;
    }
    // Asked before every attempt: after a wait, the other program may have
    // saved the file meanwhile, and its save stays.
    if (bedingung) bedingung();
    const Einsetzversuch ergebnis = Ein_Versuch(ueberschreiben);
    if (erledigt_) return true;
    if (ergebnis.besetzt) {
      if (dateisystem_.Ist_Ordner(ziel_)) {
        Fehlschlag(std::make_error_code(std::errc::is_a_directory));
      }
      return false;
    }
    if (!ergebnis.voruebergehend || letzter) Fehlschlag(ergebnis.fehler);
    dateisystem_.Warten(kTakt);
  }
}

Einsetzversuch Ersatzdatei::Ein_Versuch(bool ueberschreiben) {
  // An interruption meanwhile waits until the attempt is over, so that it
  // never removes the temporary file beside a replacement in progress.
  const Abbruch_Aufschieben aufschub;
  Einsetzversuch ergebnis;
  if (!ueberschreiben) {
    ergebnis = dateisystem_.Verschieben(temporaer_, ziel_, false);
  } else if (!dateisystem_.Vorhanden(ziel_)) {
    ergebnis = dateisystem_.Verschieben(temporaer_, ziel_, true);
  } else {
    ergebnis = dateisystem_.Ersetzen(ziel_, temporaer_);
    if (!ergebnis.Gelungen() && !dateisystem_.Vorhanden(ziel_) &&
        dateisystem_.Vorhanden(temporaer_)) {
      // The system gave up after the old file had gone: the new content,
      // complete, is all there is, and takes the name by a plain move.
      ergebnis = Geduldig_Verschieben();
      if (!ergebnis.Gelungen() && !dateisystem_.Vorhanden(ziel_) &&
          dateisystem_.Vorhanden(temporaer_)) {
        erledigt_ = true;
        throw Fehler("Die Datei „" + pfad_ + "“ konnte nicht ersetzt werden (" +
                     Fehlerbeschreibung(ergebnis.fehler) +
                     "), nachdem das System die alte Fassung schon entfernt "
                     "hatte. Der neue Inhalt ist vollständig erhalten in „" +
                     Pfadtext(temporaer_) + "“: Bitte diese Datei in „" +
                     Pfadtext(ziel_.filename()) + "“ umbenennen.");
      }
    }
  }
  if (ergebnis.Gelungen()) erledigt_ = true;
  return ergebnis;
}

Einsetzversuch Ersatzdatei::Geduldig_Verschieben() {
  for (int versuch = 1;; ++versuch) {
    const Einsetzversuch ergebnis =
        dateisystem_.Verschieben(temporaer_, ziel_, true);
    if (ergebnis.Gelungen() || !ergebnis.voruebergehend ||
        versuch >= kVersuche) {
      return ergebnis;
    }
    dateisystem_.Warten(kTakt);
  }
}

}  // namespace zv
