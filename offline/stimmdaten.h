// The data of the offline voice (phoneme tables, one dictionary per
// language) as one compressed package, so that the Windows program can
// carry it inside and the learner still copies a single file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "system/dateisystem.h"

namespace zv {

// The files below folder `ordner` as one package: a short header, an
// index with each file's size and checksum, then a zlib stream of (path,
// size, bytes) records.
std::string Datenpaket_Packen(std::string_view ordner);

// A file as the index of a package names it.
struct Paketdatei {
  std::string pfad;  // below the folder, "/" between folders
  unsigned long long groesse = 0;
  std::string kennung;  // the checksum of its bytes (Dateistand::Kennung)
};

// The index of `paket`, read without unpacking it. Throws a Fehler for a
// damaged package.
std::vector<Paketdatei> Paketverzeichnis(std::string_view paket);

// Unpacks `paket` so that folder `ziel` holds its files. The files go to a
// temporary folder beside `ziel`, which is renamed to `ziel` at the end:
// two runs unpacking at once, or a run killed midway, never leave half a
// folder at `ziel`. Where `ziel` appears in the meantime, that one is
// kept. Throws a Fehler for a damaged package or a failing disk.
void Datenpaket_Entpacken(Dateisystem& dateisystem, std::string_view paket,
                          std::string_view ziel);

// Makes sure that folder `ziel` holds the files of `paket` as packed:
// unpacks it when it is missing, and restores each file that is missing or
// differs from the package (deleted, emptied or cut by a scanner or a
// learner). Cheap on every start: the files' sizes and times are compared
// with what the last check noted (in "ziel.stand"), and only a file whose
// marks moved is read. Also removes the half-unpacked folders that killed
// runs left beside `ziel`. Returns how many files it restored.
std::size_t Stimmdaten_Sicherstellen(Dateisystem& dateisystem,
                                     std::string_view paket,
                                     std::string_view ziel);

#ifdef _WIN32
// The espeak-ng-data folder of the Windows program, as a path the engine
// can open: the folder "espeak-ng-data" beside the .exe when there is one,
// else the data carried inside the .exe, unpacked on first use into
// %LOCALAPPDATA%\Zelvarin-Vertonung\<version>\. Throws a Fehler when
// neither can be had.
std::string Stimmdaten_Bereitstellen(Dateisystem& dateisystem);
#endif

}  // namespace zv
