// Choosing the speech service by the name the user gives after "-s".
#pragma once

#include <memory>
#include <string_view>

#include "speech/sprachdienst.h"
#include "system/dateisystem.h"

namespace zv {

// "online": the public web service; "offline": the built-in voice (where
// this build has it); an http:// or https:// URL: a service at that
// address answering the public service's query (no "#" fragment). Online
// services try again after passing failures and have the user's
// recording cache in front (where the environment names a place for it);
// their notes go to `hinweis`, the cache's files through `dateisystem`.
// Throws a Fehler for anything else.
std::unique_ptr<Sprachdienst> Sprachdienst_Waehlen(std::string_view name,
                                                   const Hinweisgeber& hinweis,
                                                   Dateisystem& dateisystem);

// True when this build has the offline voice ("-s offline").
bool Offline_Stimme_Vorhanden();

}  // namespace zv
