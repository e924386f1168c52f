// Speaks a word list with the offline voice's engine for German, French,
// Spanish and Italian, as the program does (silence cut, MP3 at 16 kHz),
// but with the language data of any language from a folder: so that a
// measure can set the engine's English beside the other voices' English.
//   zv_pico_sprechen SPRACHE DATENORDNER WORTLISTE ZIELORDNER [KBITS]
// writes ZIELORDNER/1.mp3, 2.mp3, … in the list's order, at the program's
// bit rate or at KBITS kbit/s.
// With "-" as ZIELORDNER it writes nothing and prints the seconds the
// engine took and the samples it gave (bench/pico_vergleich.sh).
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "offline/offline_dienst.h"
#include "offline/pico_motor.h"
#include "system/fehler.h"

namespace fs = std::filesystem;

namespace {

std::string Lesen(const fs::path& pfad) {
  std::ifstream datei(pfad, std::ios::binary);
  std::stringstream inhalt;
  inhalt << datei.rdbuf();
  return inhalt.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::cerr << "Aufruf: zv_pico_sprechen SPRACHE DATENORDNER WORTLISTE "
                 "ZIELORDNER [KBITS]\n";
    return 2;
  }
  const int kbits = argc == 6 ? std::stoi(argv[5]) : zv::kMp3Kbits;
  const std::string sprache = argv[1];
  const fs::path daten = argv[2];
  try {
    std::vector<zv::Pico_Datei> dateien;
    for (const std::string teil : {"_ta.bin", "_sg.bin"}) {
      for (const auto& e : fs::directory_iterator(daten)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(sprache + "_") && name.ends_with(teil)) {
          dateien.push_back({name, Lesen(e.path())});
        }
      }
    }
    zv::Pico_Motor motor(std::move(dateien));
    std::ifstream liste(argv[3]);
    std::string wort;
    int nummer = 0;
    if (std::string(argv[4]) == "-") {
      double sekunden = 0;
      long samples = 0;
      while (std::getline(liste, wort)) {
        const auto start = std::chrono::steady_clock::now();
        samples += static_cast<long>(motor.Sprechen(wort).pcm.size());
        sekunden += std::chrono::duration<double>(
                        std::chrono::steady_clock::now() - start)
                        .count();
      }
      std::cout << sekunden << " " << samples << "\n";
      return 0;
    }
    while (std::getline(liste, wort)) {
      zv::Sprachklang klang = motor.Sprechen(wort);
      zv::Stille_Kuerzen(klang);
      std::ofstream(fs::path(argv[4]) / (std::to_string(++nummer) + ".mp3"),
                    std::ios::binary)
          << zv::Mp3_Kodieren(klang, kbits);
    }
  } catch (const zv::Fehler& f) {
    std::cerr << f.what() << "\n";
    return 1;
  }
  return 0;
}
