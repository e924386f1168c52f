/*
 * Maps the name of a speech service to a new service object. "online" and web addresses both give
 * an Online_Sprachdienst and differ only in the address passed; "offline" depends on
 * ZV_OFFLINE_STIMME at build time. A name that fits none of these throws a Fehler, so the result
 * is never null.
 */
#include "voicing/dienstwahl.h"

#include <string>

#include "system/fehler.h"
#include "voicing/online_dienst.h"

#ifdef ZV_OFFLINE_STIMME
#include "voicing/offline_dienst.h"
#endif

namespace zv {

std::unique_ptr<Sprachdienst> Sprachdienst_Waehlen(std::string_view name) {
  if (name == "online") {
    return std::make_unique<Online_Sprachdienst>(
        std::string(kOeffentlicherDienst));
  }
  if (name.starts_with("http://") || name.starts_with("https://")) {
    // Everything after "#" stays in the client: the query appended to such
    // an address would never reach the service.
    if (name.find('#') != std::string_view::npos) {
      throw Fehler("Die Adresse des Sprachdienstes „" + std::string(name) +
                   "“ enthält ein „#“; dahinter angehängte Anfragen kämen "
                   "nie beim Dienst an. Bitte die Adresse ohne „#…“ "
                   "angeben.");
    }
    return std::make_unique<Online_Sprachdienst>(std::string(name));
  }
  // The name is recognised in builds without the voice too, so that the user reads that it isn't
  // included, not that the name is unknown.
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

}  // namespace zv
