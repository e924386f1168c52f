// Where the tool keeps what it keeps per user, by the platform's rules.
#pragma once

#include <string>

namespace zv {

// The folder for the tool's recording cache, as a UTF-8 path:
// $XDG_CACHE_HOME/zelvarin-vertonung (by default
// ~/.cache/zelvarin-vertonung) on POSIX systems,
// %LOCALAPPDATA%\Zelvarin-Vertonung\Cache on Windows. Empty when the
// environment names no such place.
std::string Zwischenspeicher_Ordner();

}  // namespace zv
