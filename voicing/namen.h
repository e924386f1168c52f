// The names that voicing derives from a vocabulary file's path, and the
// form of the links to recordings in remarks.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// `filename` without its last five characters (Unicode characters, not
// bytes); empty when it has five or fewer.
std::string Basisname(std::string_view filename);

// The audio folder: Basisname followed by "-mp3".
std::string Audioordner(std::string_view filename);

// The path of audio file `nummer`: Basisname, "-mp3/", the number, ".mp3".
// The separator is "/" on every platform.
std::string Audiodatei(std::string_view filename, unsigned long nummer);

// The with-audio file: Basisname followed by " mit Audio.vok2".
std::string Mit_Audio_Datei(std::string_view filename);

// The without-audio file: Basisname followed by " ohne Audio.vok2".
std::string Ohne_Audio_Datei(std::string_view filename);

// The separator between a remark's own text and a link.
inline constexpr std::string_view kLinktrenner = "###";

// True when a remark counts as having a recording: it contains ".mp3".
bool Hat_Vertonung(std::string_view bemerkung);

// The remark with `link` added: the link alone when the remark is empty,
// else the remark, "###" and the link.
std::string Mit_Vertonungslink(std::string_view bemerkung,
                               std::string_view link);

}  // namespace zv
