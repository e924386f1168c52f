// The offline voice's language files as the build embeds them in the
// program (pico_daten_eingebettet.cc.in).
#pragma once

#include <span>
#include <string_view>

namespace zv {

struct Eingebettete_Datei {
  std::string_view name;    // "de-DE_ta.bin", …
  std::string_view inhalt;  // gzip-compressed
};

// Every embedded file, sorted by name.
std::span<const Eingebettete_Datei> Eingebettete_Pico_Dateien();

}  // namespace zv
