/*
 * Turns a language code into the pair of engine files embedded in the program. The code is first
 * mapped to a data language, whose name then selects files by prefix; each is inflated in memory
 * and the pair is put in loading order. Damage found on the way ends in one German error with
 * advice suited to the platform.
 */
#include "offline/pico_daten.h"

#include <zlib.h>

#include <utility>

#include "offline/pico_daten_eingebettet.h"
#include "system/fehler.h"

namespace zv {
namespace {

[[noreturn]] void Beschaedigt(std::string_view was) {
  throw Fehler("Die Sprachdaten der Offline-Stimme (" + std::string(was) +
               ") im Programm sind beschädigt.\n" + Programmdaten_Rat());
}

}  // namespace

std::string Programmdaten_Rat() {
#ifdef _WIN32
  return "Bitte das Programm neu herunterladen oder neu installieren.";
#else
  return "Bitte das Programm neu bauen (scripts/beispiel.sh).";
#endif
}

std::string Pico_Sprache(const Sprachkuerzel& sprache) {
  const std::string& code = sprache.Sprache();
  if (code == "de") return "de-DE";
  if (code == "fr") return "fr-FR";
  if (code == "es") return "es-ES";
  if (code == "it") return "it-IT";
  return {};
}

std::string Gzip_Entpacken(std::string_view gz) {
  z_stream strom{};
  // 16 + 15: a gzip file (with its CRC-32 and length), the largest window.
  if (inflateInit2(&strom, 16 + 15) != Z_OK) {
    throw Fehler("Der Entpacker kann nicht gestartet werden.");
  }
  std::string inhalt;
  strom.next_in =
      reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));  // zlib API
  strom.avail_in = static_cast<uInt>(gz.size());
  int status = Z_OK;
  while (status == Z_OK) {
    const std::size_t alt = inhalt.size();
    inhalt.resize(alt + 256 * 1024);
    strom.next_out = reinterpret_cast<Bytef*>(inhalt.data() + alt);
    strom.avail_out = 256 * 1024;
    status = inflate(&strom, Z_NO_FLUSH);
    // Trims the block to the bytes written: 300000 bytes of output fill 262144 in the first round,
    // then the second grows to 524288 and cuts back 224288.
    inhalt.resize(inhalt.size() - strom.avail_out);
    if (status == Z_BUF_ERROR && strom.avail_in > 0) status = Z_OK;
  }
  // A cut file never reaches the stream's end, and bytes after it leave input over; both are
  // refused.
  const bool ganz = status == Z_STREAM_END && strom.avail_in == 0;
  inflateEnd(&strom);
  // Pico_Sprachdaten replaces this bare text with one naming the file.
  if (!ganz) throw Fehler("beschädigt");
  return inhalt;
}

std::vector<Pico_Datei> Pico_Sprachdaten(std::string_view sprache) {
  std::vector<Pico_Datei> dateien;
  for (const Eingebettete_Datei& datei : Eingebettete_Pico_Dateien()) {
    const std::string_view name = datei.name;
    if (!name.starts_with(std::string(sprache) + "_")) continue;
    try {
      dateien.push_back({std::string(name), Gzip_Entpacken(datei.inhalt)});
    } catch (const Fehler&) {
      Beschaedigt(name);
    }
  }
  // The text analysis ("…_ta.bin") before the signal data ("…_sg.bin").
  if (dateien.size() == 2 && dateien[0].name.ends_with("_sg.bin")) {
    std::swap(dateien[0], dateien[1]);
  }
  // A missing, surplus or misnamed file counts as damage, so callers can rely on exactly two
  // entries in this order.
  if (dateien.size() != 2 || !dateien[0].name.ends_with("_ta.bin") ||
      !dateien[1].name.ends_with("_sg.bin")) {
    Beschaedigt(sprache);
  }
  return dateien;
}

}  // namespace zv
