#include "voicing/namen.h"

#include <optional>
#include <vector>

#include "system/fehler.h"

namespace zv {

std::string Dateinamen::Audiodatei(unsigned long nummer) const {
  return audioordner + "/" + std::to_string(nummer) + ".mp3";
}

Dateinamen Dateinamen_Bilden(std::string_view filename) {
  constexpr std::string_view kEndung = ".vok2";
  bool passt = filename.size() >= kEndung.size();
  for (std::size_t i = 0; passt && i < kEndung.size(); ++i) {
    char c = filename[filename.size() - kEndung.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    passt = c == kEndung[i];
  }
  if (!passt) {
    throw Fehler("Die Datei „" + std::string(filename) +
                 "“ ist keine Vokabeldatei: Ihr Name muss auf „.vok2“ "
                 "enden.");
  }
  Dateinamen namen;
  namen.filename = filename;
  namen.basisname = filename.substr(0, filename.size() - kEndung.size());
  namen.audioordner = namen.basisname + "-mp3";
  namen.mit_audio = namen.basisname + " mit Audio.vok2";
  namen.ohne_audio = namen.basisname + " ohne Audio.vok2";
  return namen;
}

bool Hat_Vertonung(std::string_view bemerkung) {
  return bemerkung.find(".mp3") != std::string_view::npos;
}

std::string Mit_Vertonungslink(std::string_view bemerkung,
                               std::string_view link) {
  if (bemerkung.empty()) return std::string(link);
  std::string ergebnis(bemerkung);
  ergebnis += kLinktrenner;
  ergebnis += link;
  return ergebnis;
}

namespace {

// `text` without a trailing "/", number and ".mp3"; nothing when it doesn't
// end so.
std::optional<std::string_view> Vor_Der_Nummer(std::string_view text) {
  constexpr std::string_view kEndung = ".mp3";
  if (!text.ends_with(kEndung)) return std::nullopt;
  text.remove_suffix(kEndung.size());
  std::size_t ziffern = 0;
  while (ziffern < text.size() && text[text.size() - 1 - ziffern] >= '0' &&
         text[text.size() - 1 - ziffern] <= '9') {
    ++ziffern;
  }
  if (ziffern == 0) return std::nullopt;
  text.remove_suffix(ziffern);
  if (!text.ends_with('/')) return std::nullopt;
  text.remove_suffix(1);
  return text;
}

// The length of the link into `audioordner` that `text` ends with, 0 when
// it ends with none.
std::size_t Eigener_Link_Am_Ende(std::string_view text,
                                 std::string_view audioordner) {
  const std::optional<std::string_view> ordner = Vor_Der_Nummer(text);
  if (audioordner.empty() || !ordner || !ordner->ends_with(audioordner)) {
    return 0;
  }
  return text.size() - ordner->size() + audioordner.size();
}

}  // namespace

bool Ist_Vertonungslink(std::string_view teil) {
  const std::optional<std::string_view> ordner = Vor_Der_Nummer(teil);
  return ordner && ordner->ends_with("-mp3");
}

Bemerkung_Ohne_Links Ohne_Vertonungslinks(std::string_view bemerkung,
                                          std::string_view audioordner) {
  // The parts, last first.
  std::vector<std::string_view> teile;
  std::string_view rest = bemerkung;
  for (;;) {
    // This file's own link is one part, whatever "#" its name holds.
    const std::size_t eigener = Eigener_Link_Am_Ende(rest, audioordner);
    const std::string_view davor = rest.substr(0, rest.size() - eigener);
    if (eigener > 0 && davor.empty()) {
      teile.push_back(rest);
      break;
    }
    if (eigener > 0 && davor.ends_with(kLinktrenner)) {
      teile.push_back(rest.substr(davor.size()));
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

  Bemerkung_Ohne_Links ergebnis;
  bool erster = true;
  for (auto teil = teile.rbegin(); teil != teile.rend(); ++teil) {
    if (Ist_Vertonungslink(*teil)) {
      ergebnis.geaendert = true;
      continue;
    }
    if (!erster) ergebnis.text += kLinktrenner;
    ergebnis.text += *teil;
    erster = false;
  }
  if (!ergebnis.geaendert) ergebnis.text = bemerkung;
  return ergebnis;
}

}  // namespace zv
