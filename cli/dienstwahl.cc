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

namespace {

// The online service at `adresse`, with the cache in front.
std::unique_ptr<Sprachdienst> Online(std::string adresse,
                                     const Hinweisgeber& hinweis,
                                     Dateisystem& dateisystem) {
  auto dienst = std::make_unique<Online_Sprachdienst>(adresse, Zeitgrenzen{},
                                                      Wiederholung{}, hinweis);
  const std::string ordner = Zwischenspeicher_Ordner();
  if (ordner.empty()) return dienst;
  // The key tells services apart by their address, never by the
  // password that may stand in it (the entries are files).
  return std::make_unique<Zwischengespeicherter_Dienst>(
      std::move(dienst), Ohne_Zugangsdaten(adresse),
      std::make_unique<Zwischenspeicher>(dateisystem, ordner,
                                         kZwischenspeicherGroesse, hinweis));
}

}  // namespace

std::unique_ptr<Sprachdienst> Sprachdienst_Waehlen(std::string_view name,
                                                   const Hinweisgeber& hinweis,
                                                   Dateisystem& dateisystem) {
  if (name == "online") {
    return Online(std::string(kOeffentlicherDienst), hinweis, dateisystem);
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
    return Online(std::string(name), hinweis, dateisystem);
  }
  if (name == "offline") {
#ifdef ZV_OFFLINE_STIMME
    return std::make_unique<Offline_Sprachdienst>();
#else
    throw Fehler(
        "Die eingebaute Offline-Stimme ist in diesem Programm nicht "
        "enthalten. Bitte „-s online“ verwenden.");
#endif
  }
  throw Fehler("Unbekannter Sprachdienst „" + std::string(name) +
               "“. Möglich sind „online“, „offline“ oder eine Adresse, die "
               "mit http:// oder https:// beginnt.");
}

bool Offline_Stimme_Vorhanden() {
#ifdef ZV_OFFLINE_STIMME
  return true;
#else
  return false;
#endif
}

}  // namespace zv
