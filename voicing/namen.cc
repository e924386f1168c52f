#include "voicing/namen.h"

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

bool Ist_Vertonungslink(std::string_view teil) {
  constexpr std::string_view kOrdner = "-mp3/", kEndung = ".mp3";
  if (!teil.ends_with(kEndung)) return false;
  teil.remove_suffix(kEndung.size());
  std::size_t ziffern = 0;
  while (ziffern < teil.size() && teil[teil.size() - 1 - ziffern] >= '0' &&
         teil[teil.size() - 1 - ziffern] <= '9') {
    ++ziffern;
  }
  if (ziffern == 0) return false;
  teil.remove_suffix(ziffern);
  return teil.ends_with(kOrdner);
}

Bemerkung_Ohne_Links Ohne_Vertonungslinks(std::string_view bemerkung) {
  // The parts, last first.
  std::vector<std::string_view> teile;
  std::string_view rest = bemerkung;
  for (;;) {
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
