// The names that voicing derives from a vocabulary file's path, and the
// form of the links to recordings in remarks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv {

// The files that belong to one vocabulary file, all derived from its path
// as typed (`filename`) by replacing the ending ".vok2".
struct Dateinamen {
  std::string filename;      // as typed
  std::string basisname;     // without ".vok2"
  std::string eigener_name;  // Basisname without any folder ("/" or "\")
  std::string audioordner;   // Basisname + "-mp3"
  std::string linkordner;    // the audio folder as links name it
  std::string mit_audio;     // Basisname + " mit Audio.vok2"
  std::string ohne_audio;    // Basisname + " ohne Audio.vok2"

  // The path of recording `nummer`: Basisname, "-mp3/", the number,
  // ".mp3". The separator is "/" on every platform.
  std::string Audiodatei(unsigned long nummer) const;

  // The link to recording `nummer` as it is written into remarks: its
  // path, without the "\\?\" prefix of long Windows paths, which no
  // other program can open (linkordner, "/", the number, ".mp3").
  std::string Vertonungslink(unsigned long nummer) const;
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

// True when `teil`, as a whole, is a link into the audio folder of the
// file whose name without folder is `eigener_name` (Dateinamen's
// eigener_name): perhaps a folder part ending in "/" or "\", then that
// name, "-mp3/", a number and ".mp3". Links written while the file was
// typed with another folder ("./T.vok2", a full path) count too.
bool Ist_Eigener_Link(std::string_view teil, std::string_view eigener_name);

// True when `teil` is a link that "-r" removes: one of the file's own
// (Ist_Eigener_Link), or a link without any blank that ends in "-mp3/", a
// number and ".mp3" (left from a name the file had before). Text the
// learner wrote in front of a link ("Merke: T-mp3/2.mp3") makes it none.
bool Ist_Vertonungslink(std::string_view teil, std::string_view eigener_name);

// The parts of `bemerkung` between the "###" separators, in order. A link
// into the file's own audio folder is one part, whatever "#" its name or
// folder holds: a link exactly as this spelling of the name writes it
// (Vertonungslink) comes first, then one written with another folder;
// "###" the learner wrote before a link stays with the text.
std::vector<std::string_view> Bemerkungsteile(std::string_view bemerkung,
                                              const Dateinamen& namen);

// The numbers of the recordings that `bemerkung` links to in the file's
// own audio folder, wherever such a link stands in it (behind the
// learner's words, between them, in any folder form): they are taken,
// whether the files exist or not. A number in doubt counts as taken.
std::vector<unsigned long> Eigene_Linknummern(std::string_view bemerkung,
                                              const Dateinamen& namen);

// A remark with the links that voicing added taken out again.
struct Bemerkung_Ohne_Links {
  std::string text;
  bool geaendert = false;  // at least one link was taken out
};

// Drops each part of `bemerkung` (Bemerkungsteile) that is a link
// (Ist_Vertonungslink) and joins the rest with "###", every byte as it
// was. A remark without a link part comes back unchanged.
Bemerkung_Ohne_Links Ohne_Vertonungslinks(std::string_view bemerkung,
                                          const Dateinamen& namen);

}  // namespace zv
