#include "voicing/namen.h"

namespace zv {

std::string Basisname(std::string_view filename) {
  // Walk back five characters; UTF-8 continuation bytes belong to the
  // character before them.
  std::size_t ende = filename.size();
  for (int zeichen = 0; zeichen < 5 && ende > 0; ++zeichen) {
    --ende;
    while (ende > 0 &&
           (static_cast<unsigned char>(filename[ende]) & 0xC0) == 0x80) {
      --ende;
    }
  }
  return std::string(filename.substr(0, ende));
}

std::string Audioordner(std::string_view filename) {
  return Basisname(filename) + "-mp3";
}

std::string Audiodatei(std::string_view filename, unsigned long nummer) {
  return Audioordner(filename) + "/" + std::to_string(nummer) + ".mp3";
}

std::string Mit_Audio_Datei(std::string_view filename) {
  return Basisname(filename) + " mit Audio.vok2";
}

std::string Ohne_Audio_Datei(std::string_view filename) {
  return Basisname(filename) + " ohne Audio.vok2";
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

}  // namespace zv
