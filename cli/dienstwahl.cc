/*
 * Turns the name given after "-s" into a speech service that is ready to use. The name is first
 * read into a Dienstangabe, which settles kind, address and tempo or throws, and only then is a
 * service built from it. The public service and one at an address of the user's share one path,
 * with the recording cache in front where there is a folder for it. Whether the offline voice can
 * be built is fixed at compile time by ZV_OFFLINE_STIMME.
 */
#include "cli/dienstwahl.h"

#include <string>

#include "online/online_dienst.h"
#include "online/zwischenspeicher.h"
#include "system/fehler.h"
#include "system/umgebung.h"

#ifdef ZV_OFFLINE_STIMME
#include "offline/offline_dienst.h"
#endif

namespace zv {

std::unique_ptr<Sprachdienst> Online_Mit_Zwischenspeicher(
    const std::string& adresse, Tempo tempo, const Hinweisgeber& hinweis,
    Dateisystem& dateisystem) {
  auto dienst = std::make_unique<Online_Sprachdienst>(
      adresse, Zeitgrenzen{}, Wiederholung{}, hinweis, tempo);
  const std::string ordner = Zwischenspeicher_Ordner();
  // Without a folder there is nowhere to keep recordings, so the caller gets the online service
  // itself, which has the same interface.
  if (ordner.empty()) return dienst;
  // The key tells services apart by their address, never by the
  // password that may stand in it (the entries are files), and slow
  // speech from normal ("#" never stands in an address used here).
  return std::make_unique<Zwischengespeicherter_Dienst>(
      std::move(dienst),
      Ohne_Zugangsdaten(adresse) + (tempo == Tempo::kLangsam ? "#langsam" : ""),
      std::make_unique<Zwischenspeicher>(dateisystem, ordner,
                                         kZwischenspeicherGroesse, hinweis));
}

// Names are compared exactly, so "Langsam" or an empty name falls through to the last throw.
// `adresse` is filled only for kAdresse.
Dienstangabe Dienst_Lesen(std::string_view name) {
  if (name == "online") return {Dienstangabe::Art::kOnline, {}, Tempo::kNormal};
  if (name == "langsam") {
    return {Dienstangabe::Art::kOnline, {}, Tempo::kLangsam};
  }
  if (name == "offline") {
    return {Dienstangabe::Art::kOffline, {}, Tempo::kNormal};
  }
  if (name == "offline-langsam") {
    return {Dienstangabe::Art::kOffline, {}, Tempo::kLangsam};
  }
  if (name.starts_with("http://") || name.starts_with("https://")) {
    // Everything after "#" stays in the client: the query appended to such
    // an address would never reach the service.
    if (name.find('#') != std::string_view::npos) {
      throw Fehler("Die Adresse des Sprachdienstes „" +
                   Passwort_Verdeckt(name) +
                   "“ enthält ein „#“; dahinter angehängte Anfragen kämen "
                   "nie beim Dienst an. Bitte die Adresse ohne „#…“ "
                   "angeben.");
    }
    // Copied into a string, because the view doesn't own its text. An address has no slow form
    // here.
    return {Dienstangabe::Art::kAdresse, std::string(name), Tempo::kNormal};
  }
  throw Fehler("Unbekannter Sprachdienst „" + std::string(name) +
               "“.\nMöglich sind „online“, „langsam“ (online, langsam "
               "gesprochen), „offline“, „offline-langsam“ oder eine Adresse, "
               "die mit http:// oder https:// beginnt.");
}

std::unique_ptr<Sprachdienst> Sprachdienst_Waehlen(std::string_view name,
                                                   const Hinweisgeber& hinweis,
                                                   Dateisystem& dateisystem) {
  const Dienstangabe angabe = Dienst_Lesen(name);
  switch (angabe.art) {
    case Dienstangabe::Art::kOnline:
      return Online_Mit_Zwischenspeicher(std::string(kOeffentlicherDienst),
                                         angabe.tempo, hinweis, dateisystem);
    case Dienstangabe::Art::kAdresse:
      return Online_Mit_Zwischenspeicher(angabe.adresse, angabe.tempo, hinweis,
                                         dateisystem);
    // Leaves the switch for the code below, which differs between builds.
    case Dienstangabe::Art::kOffline: break;
  }
#ifdef ZV_OFFLINE_STIMME
  return std::make_unique<Offline_Sprachdienst>(angabe.tempo);
#else
  // The name is valid, so Dienst_Lesen accepts it in every build; only the attempt to use the
  // voice fails.
  throw Fehler(
      "Die eingebaute Offline-Stimme ist in diesem Programm nicht "
      "enthalten. Bitte „-s online“ verwenden.");
#endif
}

// Lets a caller find out beforehand, without provoking the exception above.
bool Offline_Stimme_Vorhanden() {
#ifdef ZV_OFFLINE_STIMME
  return true;
#else
  return false;
#endif
}

}  // namespace zv
