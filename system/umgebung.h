// Where the tool keeps what it keeps per user, by the platform's rules.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// The folder for the tool's recording cache, as a UTF-8 path:
// $XDG_CACHE_HOME/zelvarin-vertonung (by default
// ~/.cache/zelvarin-vertonung) on POSIX systems,
// %LOCALAPPDATA%\Zelvarin-Vertonung\Cache on Windows (the variable, or
// where the system keeps that folder when it is empty). Empty when no
// such place can be found.
std::string Zwischenspeicher_Ordner();

// The number of this process.
unsigned long Prozessnummer();

#ifdef _WIN32
// The folder of the running .exe.
std::string Programmordner();

// %LOCALAPPDATA%\Zelvarin-Vertonung, found as for the cache; empty when
// there is no such place.
std::string Nutzerdaten_Ordner();

// The bytes of the RCDATA resource `name` in the .exe; empty when it has
// none.
std::string_view Eingebettete_Daten(const char* name);

// The path of an existing file or folder in a form that libraries taking
// char paths in the ANSI code page can open: its short (8.3) form where
// the long one has characters outside ASCII.
std::string Kurzer_Pfad(std::string_view pfad);
#endif

}  // namespace zv
