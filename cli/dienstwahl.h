// Choosing the speech service by the name the user gives after "-s".
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "speech/sprachdienst.h"
#include "speech/tempo.h"
#include "system/dateisystem.h"

namespace zv {

// What "-s" names: a service, and how fast it speaks.
struct Dienstangabe {
  enum class Art {
    kOnline,   // the public web service
    kOffline,  // the built-in voice
    kAdresse,  // a service at `adresse` answering the public one's query
  };
  Art art = Art::kOnline;
  std::string adresse;
  Tempo tempo = Tempo::kNormal;
};

// Reads the name given after "-s": "online", "langsam" (online, slowly),
// "offline", "offline-langsam", or an http:// or https:// URL (no "#"
// fragment). Throws a Fehler naming every value for anything else.
Dienstangabe Dienst_Lesen(std::string_view name);

// The service that `name` names (see Dienst_Lesen), where this build has
// it. Online services try again after passing failures and have the
// user's recording cache in front (where the environment names a place
// for it; slow and normal recordings under keys of their own); their
// notes go to `hinweis`, the cache's files through `dateisystem`. Throws
// a Fehler for any other name, and for the offline voice where this build
// has none.
std::unique_ptr<Sprachdienst> Sprachdienst_Waehlen(std::string_view name,
                                                   const Hinweisgeber& hinweis,
                                                   Dateisystem& dateisystem);

// The online service at `adresse` speaking at `tempo`, with the user's
// recording cache in front (see Sprachdienst_Waehlen).
std::unique_ptr<Sprachdienst> Online_Mit_Zwischenspeicher(
    const std::string& adresse, Tempo tempo, const Hinweisgeber& hinweis,
    Dateisystem& dateisystem);

// True when this build has the offline voice ("-s offline").
bool Offline_Stimme_Vorhanden();

}  // namespace zv
