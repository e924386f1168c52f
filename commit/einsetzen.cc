#include "commit/einsetzen.h"

#include <string>

#include "system/fehler.h"

namespace zv {
namespace {

[[noreturn]] void Fehlschlag(const Atomare_Datei& datei,
                             std::error_code fehler) {
  throw Fehler(
      "Die Datei „" + datei.Name() +
      "“ kann nicht geschrieben werden: " + Fehlerbeschreibung(fehler) + ".");
}

// The new content is all there is: the system removed the old file and
// could not put the new one in its place.
[[noreturn]] void Einzige_Kopie(Atomare_Datei& datei, std::error_code fehler) {
  datei.Behalten();
  throw Fehler("Die Datei „" + datei.Name() +
               "“ konnte nicht ersetzt werden (" + Fehlerbeschreibung(fehler) +
               "), nachdem das System die alte Fassung schon entfernt "
               "hatte. Der neue Inhalt ist vollständig erhalten in „" +
               Pfadtext(datei.Temporaer()) + "“.\nBitte diese Datei in „" +
               Pfadtext(datei.Ziel().filename()) + "“ umbenennen.");
}

// True where the file took its place; `alt` as Einsetzergebnis.
bool Platzieren(Atomare_Datei& datei, Dateisystem& dateisystem,
                Sicherung sicherung, bool ueberschreiben,
                const Einsetzbedingung& bedingung, bool sichern,
                std::filesystem::path* alt) {
  using G = Einsetzgeduld;
  datei.Abschliessen(sicherung);
  const std::filesystem::path& ziel = datei.Ziel();
  const auto ordner_im_weg = [&] {
    if (dateisystem.Ist_Ordner(ziel)) {
      Fehlschlag(datei, std::make_error_code(std::errc::is_a_directory));
    }
  };
  // A folder in the way is no passing failure (Windows calls it denied
  // access, and Wine's ReplaceFileW even moves it aside). Asked here only
  // for a replacement; a new file finds it when its place is taken.
  if (ueberschreiben) ordner_im_weg();
  // A replacement of ours that the system gave up halfway has freed the
  // name: the old file, which had passed the condition, is gone.
  bool geraeumt = false;
  for (int versuch = 0;; ++versuch) {
    const bool letzter = versuch + 1 >= G::kVersuche;
    // A target held by another program is waited for before anything is
    // tried: a failed replacement may leave traces on some systems, and
    // one that succeeds beside a holder that writes through its handle
    // later loses that write. Held to the end, it is not replaced.
    if (dateisystem.Gehalten(ziel)) {
      if (letzter) {
        Fehlschlag(datei,
                   std::make_error_code(std::errc::device_or_resource_busy));
      }
      dateisystem.Warten(G::kTakt);
      continue;
    }
    const bool steht = dateisystem.Vorhanden(ziel);
    // Asked before every attempt: after a wait, the other program may have
    // saved the file meanwhile, and its save stays. Where the name is free
    // because of our own half-failed replacement, the move below takes it
    // only while it is still free, which is all that needs asking.
    if (bedingung && (steht || !geraeumt)) bedingung();
    const Atomare_Datei::Art art =
        !ueberschreiben || !steht ? Atomare_Datei::Art::kWennFrei
        : sichern                 ? Atomare_Datei::Art::kErsetzenUndSichern
                                  : Atomare_Datei::Art::kErsetzen;
    const Einsetzversuch ergebnis = datei.Versuchen(art);
    if (ergebnis.Gelungen()) {
      if (alt != nullptr) *alt = ergebnis.alt;
      return true;
    }
    if (ergebnis.besetzt) {
      ordner_im_weg();
      if (!ueberschreiben) return false;
      // Another program put a file there a moment ago: the condition
      // looks at it before the next attempt.
      if (letzter)
        Fehlschlag(datei, std::make_error_code(std::errc::file_exists));
      continue;
    }
    if (art != Atomare_Datei::Art::kWennFrei && !dateisystem.Vorhanden(ziel) &&
        dateisystem.Vorhanden(datei.Temporaer())) {
      geraeumt = true;
    }
    if (!ergebnis.voruebergehend || letzter) {
      if (geraeumt && !dateisystem.Vorhanden(ziel) &&
          dateisystem.Vorhanden(datei.Temporaer())) {
        Einzige_Kopie(datei, ergebnis.fehler);
      }
      Fehlschlag(datei, ergebnis.fehler);
    }
    dateisystem.Warten(G::kTakt);
  }
}

}  // namespace

Einsetzergebnis Einsetzen(Atomare_Datei& datei, Dateisystem& dateisystem,
                          Sicherung sicherung,
                          const Einsetzbedingung& bedingung, bool sichern) {
  Einsetzergebnis ergebnis;
  Platzieren(datei, dateisystem, sicherung, true, bedingung, sichern,
             &ergebnis.alt);
  return ergebnis;
}

bool Neu_Einsetzen(Atomare_Datei& datei, Dateisystem& dateisystem,
                   Sicherung sicherung) {
  return Platzieren(datei, dateisystem, sicherung, false, {}, false, nullptr);
}

void Datei_Ersetzen(Dateisystem& dateisystem, std::string_view pfad,
                    std::string_view inhalt, Sicherung sicherung,
                    std::string_view vorbild,
                    const Einsetzbedingung& bedingung) {
  Datei_Ersetzen_Stueckweise(
      dateisystem, pfad,
      [inhalt](const Schreibfunktion& schreibe) { schreibe(inhalt); },
      sicherung, vorbild, bedingung);
}

void Datei_Ersetzen_Stueckweise(
    Dateisystem& dateisystem, std::string_view pfad,
    const std::function<void(const Schreibfunktion&)>& erzeuge,
    Sicherung sicherung, std::string_view vorbild,
    const Einsetzbedingung& bedingung) {
  Atomare_Datei datei(dateisystem, pfad, vorbild);
  erzeuge([&datei](std::string_view stueck) { datei.Schreiben(stueck); });
  Einsetzen(datei, dateisystem, sicherung, bedingung);
}

bool Datei_Neu_Anlegen(Dateisystem& dateisystem, std::string_view pfad,
                       std::string_view inhalt, Sicherung sicherung) {
  Atomare_Datei datei(dateisystem, pfad);
  datei.Schreiben(inhalt);
  return Neu_Einsetzen(datei, dateisystem, sicherung);
}

}  // namespace zv
