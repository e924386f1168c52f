// The data of the offline voice (phoneme tables, one dictionary per
// language) as one compressed package, so that the Windows program can
// carry it inside and the learner still copies a single file.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// The files below folder `ordner` as one package: a short header, then a
// zlib stream of (path, size, bytes) records.
std::string Datenpaket_Packen(std::string_view ordner);

// Unpacks `paket` so that folder `ziel` holds its files. The files go to a
// temporary folder beside `ziel`, which is renamed to `ziel` at the end:
// two runs unpacking at once, or a run killed midway, never leave half a
// folder at `ziel`. Where `ziel` appears in the meantime, that one is
// kept. Throws a Fehler for a damaged package or a failing disk.
void Datenpaket_Entpacken(std::string_view paket, std::string_view ziel);

#ifdef _WIN32
// The espeak-ng-data folder of the Windows program, as a path the engine
// can open: the folder "espeak-ng-data" beside the .exe when there is one,
// else the data carried inside the .exe, unpacked on first use into
// %LOCALAPPDATA%\Zelvarin-Vertonung\<version>\. Throws a Fehler when
// neither can be had.
std::string Stimmdaten_Bereitstellen();
#endif

}  // namespace zv
