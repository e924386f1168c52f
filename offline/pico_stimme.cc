#include "offline/pico_stimme.h"

#include <memory>
#include <mutex>
#include <string>

#include "offline/pico_daten.h"
#include "offline/pico_motor.h"
#include "system/fehler.h"

namespace zv {
namespace {

// The engine of the language last spoken, started on first use.
struct Geladen {
  std::mutex sperre;
  std::string sprache;
  std::unique_ptr<Pico_Motor> motor;
};

Geladen& Stimme() {
  static Geladen geladen;
  return geladen;
}

}  // namespace

bool Pico_Stimme_Spricht(const Sprachkuerzel& sprache) {
  return !Pico_Sprache(sprache).empty();
}

Sprachklang Pico_Sprechen(std::string_view text, const Sprachkuerzel& sprache,
                          Tempo tempo) {
  const std::string daten_sprache = Pico_Sprache(sprache);
  Geladen& g = Stimme();
  Sprachklang klang;
  {
    std::lock_guard<std::mutex> sperre(g.sperre);
    if (!g.motor || !g.motor->Heil() || g.sprache != daten_sprache) {
      // One language at a time: the engine's memory holds one.
      g.motor.reset();
      g.sprache.clear();
      try {
        g.motor = std::make_unique<Pico_Motor>(Pico_Sprachdaten(daten_sprache));
      } catch (const Fehler& f) {
        const std::string meldung = f.what();
        if (meldung.find(Programmdaten_Rat()) != std::string::npos) throw;
        throw f.Mit_Meldung(meldung + " " + Programmdaten_Rat());
      }
      g.sprache = daten_sprache;
    }
    try {
      klang = g.motor->Sprechen(text, tempo);
    } catch (const Fehler& f) {
      if (g.motor->Heil()) throw;
      // A fault inside the engine: its data passed the checksums, so the
      // program itself may be damaged. The next text starts it anew.
      throw f.Mit_Meldung(std::string(f.what()) + " " + Programmdaten_Rat());
    }
  }
  Stille_Kuerzen(klang);
  return klang;
}

}  // namespace zv
