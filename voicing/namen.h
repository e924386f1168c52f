// The names that voicing derives from a vocabulary file's path, and the
// form of the links to recordings in remarks.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// The files that belong to one vocabulary file, all derived from its path
// as typed (`filename`) by replacing the ending ".vok2".
struct Dateinamen {
  std::string filename;     // as typed
  std::string basisname;    // without ".vok2"
  std::string audioordner;  // Basisname + "-mp3"
  std::string mit_audio;    // Basisname + " mit Audio.vok2"
  std::string ohne_audio;   // Basisname + " ohne Audio.vok2"

  // The path of recording `nummer`: Basisname, "-mp3/", the number,
  // ".mp3". The separator is "/" on every platform; this path is also the
  // link written into remarks.
  std::string Audiodatei(unsigned long nummer) const;
};

// The names for `filename`. Throws a Fehler when it doesn't end in
// ".vok2" (in any letter case): other names would give folders and
// backups that clash with other files.
Dateinamen Dateinamen_Bilden(std::string_view filename);

// The separator between a remark's own text and a link.
inline constexpr std::string_view kLinktrenner = "###";

// True when a remark counts as having a recording: it contains ".mp3".
// Voicing skips such entries.
bool Hat_Vertonung(std::string_view bemerkung);

// The remark with `link` added: the link alone when the remark is empty,
// else the remark, "###" and the link.
std::string Mit_Vertonungslink(std::string_view bemerkung,
                               std::string_view link);

// True when `teil` is a link as voicing writes it: a path ending in
// "-mp3/", a number and ".mp3".
bool Ist_Vertonungslink(std::string_view teil);

// A remark with the links that voicing added taken out again.
struct Bemerkung_Ohne_Links {
  std::string text;
  bool geaendert = false;  // at least one link was taken out
};

// Splits `bemerkung` at every "###" (from the end, so that "###" the
// learner wrote before a link stays with the text), drops each part that
// is a link and joins the rest with "###". A link into `audioordner` (the
// file's own audio folder, if given) counts as one part even where the
// folder's name holds "#". A remark without a link part comes back
// unchanged.
Bemerkung_Ohne_Links Ohne_Vertonungslinks(std::string_view bemerkung,
                                          std::string_view audioordner = {});

}  // namespace zv
