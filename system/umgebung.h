// Where the tool keeps what it keeps per user, by the platform's rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The folder for the tool's recording cache, as a UTF-8 path:
// $XDG_CACHE_HOME/zelvarin-vertonung (by default
// ~/.cache/zelvarin-vertonung) on POSIX systems,
// %LOCALAPPDATA%\Zelvarin-Vertonung\Cache on Windows (the variable, or
// where the system keeps that folder when it is empty). Empty when no
// such place can be found.
std::string Zwischenspeicher_Ordner();

// Where a rescue may put a learner's entries when nothing beside the
// vocabulary file can be written, as UTF-8 paths, most fitting first: the
// user's documents (Windows; the home folder on POSIX systems) and the
// temporary folder. Only those that can be found.
std::vector<std::string> Ausweichordner();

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
// the long one has characters outside ASCII. Nothing when neither form
// can be written in that code page (a name with "Ł" on a German Windows,
// on a volume without short names).
std::optional<std::string> Kurzer_Pfad(std::string_view pfad);

// `text` in the code page `codepage`, or nothing when a character of it
// has no place there (never a look-alike or "?").
std::optional<std::string> Ansi_Form(std::wstring_view text, unsigned codepage);

// The folder for data that all users of the computer share
// (%ProgramData%\Zelvarin-Vertonung); empty when there is none.
std::string Gemeinsamer_Daten_Ordner();
#endif

}  // namespace zv
