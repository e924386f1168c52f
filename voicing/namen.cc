/*
 * Derives from a vocabulary file's name the names of its audio folder, audio files, links and two
 * sibling files, and finds, splits and removes such links in a remark's text. Dateinamen_Bilden
 * comes first, since the own name and link folder it fills in are what the remark functions
 * compare against. Links are recognised from the end of the text backwards: number, folder ending,
 * own name, then whatever stands before. Splitting a remark and dropping its links both rest on
 * that recognition, while collecting link numbers scans forward on its own.
 */
#include "voicing/namen.h"

#include <charconv>
#include <optional>
#include <vector>

#include "system/fehler.h"

namespace zv {

std::string Dateinamen::Audiodatei(unsigned long nummer) const {
  return audioordner + "/" + std::to_string(nummer) + ".mp3";
}

// Numbered like the audio file, but built on the link folder, which lacks the "\\?\" prefix that
// the audio folder keeps.
std::string Dateinamen::Vertonungslink(unsigned long nummer) const {
  return linkordner + "/" + std::to_string(nummer) + ".mp3";
}

Dateinamen Dateinamen_Bilden(std::string_view filename) {
  constexpr std::string_view kEndung = ".vok2";
  // The length test guards the index in the loop: for a name shorter than the ending the unsigned
  // subtraction would wrap around. Only ASCII capitals are folded, so "Kurs.VOK2" passes too.
  bool passt = filename.size() >= kEndung.size();
  for (std::size_t i = 0; passt && i < kEndung.size(); ++i) {
    char c = filename[filename.size() - kEndung.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    passt = c == kEndung[i];
  }
  if (!passt) {
    throw Fehler("Die Datei „" + std::string(filename) +
                 "“ ist keine Vokabeldatei: Der Name einer Vokabeldatei "
                 "endet auf „.vok2“.");
  }
  Dateinamen namen;
  namen.filename = filename;
  namen.basisname = filename.substr(0, filename.size() - kEndung.size());
  // Either slash counts as a folder separator, whichever comes last: "C:\x/Kurs.vok2" gives the
  // own name "Kurs".
  const std::size_t ordner = namen.basisname.find_last_of("/\\");
  namen.eigener_name = ordner == std::string::npos
                           ? namen.basisname
                           : namen.basisname.substr(ordner + 1);
  namen.audioordner = namen.basisname + "-mp3";
  namen.linkordner = namen.audioordner;
  constexpr std::string_view kLang = "\\\\?\\", kNetz = "\\\\?\\UNC\\";
  // The network prefix has to be tested first because it also begins with the shorter one.
  // "\\?\UNC\srv\x" becomes "\\srv\x"; with the tests swapped, "UNC\srv\x" would be left.
  if (namen.linkordner.starts_with(kNetz)) {
    namen.linkordner.replace(0, kNetz.size(), "\\\\");
  } else if (namen.linkordner.starts_with(kLang)) {
    namen.linkordner.erase(0, kLang.size());
  }
  namen.mit_audio = namen.basisname + " mit Audio.vok2";
  namen.ohne_audio = namen.basisname + " ohne Audio.vok2";
  return namen;
}

// Looks for ".mp3" anywhere, in lower case, whether or not it belongs to a link of this file.
bool Hat_Vertonung(std::string_view bemerkung) {
  return bemerkung.find(".mp3") != std::string_view::npos;
}

std::string Mit_Vertonungslink(std::string_view bemerkung,
                               std::string_view link) {
  // An empty remark becomes the bare link, with no separator in front that would later split off
  // an empty part.
  if (bemerkung.empty()) return std::string(link);
  std::string ergebnis(bemerkung);
  ergebnis += kLinktrenner;
  ergebnis += link;
  return ergebnis;
}

namespace {

constexpr std::string_view kOrdnerendung = "-mp3";

// `text` without its trailing "/", number and ".mp3"; nothing when it
// doesn't end so. `nummer` gets the number's digits.
std::optional<std::string_view> Vor_Der_Nummer(
    std::string_view text, std::string_view* nummer = nullptr) {
  constexpr std::string_view kEndung = ".mp3";
  if (!text.ends_with(kEndung)) return std::nullopt;
  text.remove_suffix(kEndung.size());
  std::size_t ziffern = 0;
  while (ziffern < text.size() && text[text.size() - 1 - ziffern] >= '0' &&
         text[text.size() - 1 - ziffern] <= '9') {
    ++ziffern;
  }
  if (ziffern == 0) return std::nullopt;
  if (nummer != nullptr) *nummer = text.substr(text.size() - ziffern);
  text.remove_suffix(ziffern);
  if (!text.ends_with('/')) return std::nullopt;
  text.remove_suffix(1);
  return text;
}

// Where in `text` the file's own name begins when `text` ends with a
// link into its audio folder (name, "-mp3/", number, ".mp3"); npos when it
// doesn't.
std::size_t Eigener_Name_Am_Ende(std::string_view text,
                                 std::string_view eigener_name) {
  const std::optional<std::string_view> ordner = Vor_Der_Nummer(text);
  if (!ordner || !ordner->ends_with(kOrdnerendung)) return std::string::npos;
  const std::string_view name =
      ordner->substr(0, ordner->size() - kOrdnerendung.size());
  // Only the end is compared: for "Kurs", "D:/Kurs-mp3/12.mp3" gives 3, but "MeinKurs-mp3/1.mp3"
  // gives 4. Callers must therefore check what stands before the name.
  if (!name.ends_with(eigener_name)) return std::string::npos;
  return name.size() - eigener_name.size();
}

bool Ist_Ordnerende(std::string_view davor) {
  return davor.ends_with('/') || davor.ends_with('\\');
}

// The length of the link into the file's own audio folder, with its
// folder part, that `text` ends with as a part of its own (at the start
// or behind "###"); 0 when it ends with none. A link as this spelling of
// the name writes it is taken whole, whatever "#" its folder holds.
std::size_t Eigener_Link_Am_Ende(std::string_view text,
                                 const Dateinamen& namen) {
  const std::optional<std::string_view> vor = Vor_Der_Nummer(text);
  if (vor && vor->ends_with(namen.linkordner)) {
    const std::string_view davor =
        text.substr(0, vor->size() - namen.linkordner.size());
    if (davor.empty() || davor.ends_with(kLinktrenner)) {
      return text.size() - davor.size();
    }
  }
  const std::size_t name = Eigener_Name_Am_Ende(text, namen.eigener_name);
  if (name == std::string::npos) return 0;
  const std::string_view davor = text.substr(0, name);
  if (davor.empty() || davor.ends_with(kLinktrenner)) return text.size() - name;
  if (!Ist_Ordnerende(davor)) return 0;
  // The folder part reaches back to the separator before it.
  const std::size_t trenner = davor.rfind(kLinktrenner);
  // For "Haus###D:/Kurs-mp3/12.mp3" the separator is at 4, so the link's length is 25 - 4 - 3 =
  // 18.
  return trenner == std::string_view::npos
             ? text.size()
             : text.size() - trenner - kLinktrenner.size();
}

}  // namespace

// The folder in front may be any, so a link written while the file lay elsewhere still counts; a
// longer name that merely ends in this one doesn't.
bool Ist_Eigener_Link(std::string_view teil, std::string_view eigener_name) {
  const std::size_t name = Eigener_Name_Am_Ende(teil, eigener_name);
  return name != std::string::npos &&
         (name == 0 || Ist_Ordnerende(teil.substr(0, name)));
}

bool Ist_Vertonungslink(std::string_view teil, std::string_view eigener_name) {
  if (Ist_Eigener_Link(teil, eigener_name)) return true;
  const std::optional<std::string_view> ordner = Vor_Der_Nummer(teil);
  // Links into another file's audio folder count as well, but only without a space, so "siehe
  // Alt-mp3/3.mp3" stays as text when "Alt" isn't the own name.
  return ordner && ordner->ends_with(kOrdnerendung) &&
         teil.find(' ') == std::string_view::npos;
}

// The parts are views into `bemerkung`, which must outlive them. There is at least one part, an
// empty one for an empty remark, and joining them with the separator gives the remark back.
std::vector<std::string_view> Bemerkungsteile(std::string_view bemerkung,
                                              const Dateinamen& namen) {
  // Taken apart from the end: a link is always the last part.
  std::vector<std::string_view> teile;
  std::string_view rest = bemerkung;
  for (;;) {
    // The own link is tried before the plain separator search, which would cut a link in two if
    // its folder contains "###".
    const std::size_t eigener = Eigener_Link_Am_Ende(rest, namen);
    const std::string_view davor = rest.substr(0, rest.size() - eigener);
    if (eigener > 0 && davor.empty()) {
      teile.push_back(rest);
      break;
    }
    if (eigener > 0) {
      teile.push_back(rest.substr(davor.size()));
      // A non-empty `davor` ends with the separator whenever a link was found, so this subtraction
      // can't wrap around.
      rest = davor.substr(0, davor.size() - kLinktrenner.size());
      continue;
    }
    const std::size_t trenner = rest.rfind(kLinktrenner);
    if (trenner == std::string_view::npos) {
      teile.push_back(rest);
      break;
    }
    teile.push_back(rest.substr(trenner + kLinktrenner.size()));
    rest = rest.substr(0, trenner);
  }
  // Collected last part first, so reversed here into the order of the text.
  return {teile.rbegin(), teile.rend()};
}

std::vector<unsigned long> Eigene_Linknummern(std::string_view bemerkung,
                                              const Dateinamen& namen) {
  // Every place where the folder's name, "/", digits and ".mp3" stand.
  const std::string ordner =
      namen.eigener_name + std::string(kOrdnerendung) + "/";
  std::vector<unsigned long> nummern;
  for (std::size_t stelle = bemerkung.find(ordner);
       stelle != std::string_view::npos;
       stelle = bemerkung.find(ordner, stelle + 1)) {
    const std::string_view rest = bemerkung.substr(stelle + ordner.size());
    unsigned long nummer = 0;
    const auto [ende, fehler] =
        std::from_chars(rest.data(), rest.data() + rest.size(), nummer);
    // A number too large for unsigned long makes from_chars report an error and is left out.
    // Duplicates stay in, in text order, and "007" counts as 7.
    if (fehler == std::errc() && ende != rest.data() &&
        std::string_view(ende, rest.data() + rest.size() - ende)
            .starts_with(".mp3")) {
      nummern.push_back(nummer);
    }
  }
  return nummern;
}

Bemerkung_Ohne_Links Ohne_Vertonungslinks(std::string_view bemerkung,
                                          const Dateinamen& namen) {
  Bemerkung_Ohne_Links ergebnis;
  bool erster = true;
  for (std::string_view teil : Bemerkungsteile(bemerkung, namen)) {
    if (Ist_Vertonungslink(teil, namen.eigener_name)) {
      ergebnis.geaendert = true;
      continue;
    }
    // The flag is needed because a kept first part may be empty: testing for empty text instead
    // would lose the separator in "###Haus".
    if (!erster) ergebnis.text += kLinktrenner;
    ergebnis.text += teil;
    erster = false;
  }
  // With no link dropped the remark is taken over as it was; a remark of links alone ends up empty
  // and marked as changed.
  if (!ergebnis.geaendert) ergebnis.text = bemerkung;
  return ergebnis;
}

}  // namespace zv
