#include "offline/flite_stimme.h"

#include <flite/flite.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <mutex>
#include <string>

#include "offline/pico_daten.h"
#include "system/fehler.h"
#include "system/konsole.h"

// The voice, compiled into the program (libflite_cmu_us_rms).
extern "C" cst_voice* register_cmu_us_rms(const char* voxdir);

namespace zv {
namespace {

// The engine keeps process-wide state: started once, used under this lock.
std::mutex& Motorsperre() {
  static std::mutex sperre;
  return sperre;
}

// How much longer each sound is when spoken slowly: measured on words and
// phrases to give about 1.4 times the normal length (bench/).
constexpr float kDehnungLangsam = 1.45f;

cst_voice* Stimme() {
  static cst_voice* const stimme = [] {
    flite_init();
    return register_cmu_us_rms(nullptr);
  }();
  return stimme;
}

// The engine ends the process on an internal error unless a jump target is
// set: the failure comes back here as a null wave instead. Only C frames
// lie between setjmp and the engine's longjmp.
cst_wave* Welle_Erzeugen(const char* text, cst_voice* stimme) {
  std::jmp_buf sprung;
  std::jmp_buf* vorher = cst_errjmp;
  cst_errjmp = &sprung;
  cst_wave* welle = nullptr;
  if (setjmp(sprung) == 0) welle = flite_text_to_wave(text, stimme);
  cst_errjmp = vorher;
  return welle;
}

}  // namespace

bool Englische_Stimme_Spricht(const Sprachkuerzel& sprache) {
  return sprache.Sprache() == "en";
}

Sprachklang Englisch_Sprechen(std::string_view text, Tempo tempo) {
  const std::string eingabe(text);  // NUL-terminated
  Sprachklang klang;
  {
    std::lock_guard<std::mutex> sperre(Motorsperre());
    Fehlerausgabe_Stumm stumm;  // the engine's English notes
    cst_voice* stimme = Stimme();
    if (stimme == nullptr) {
      throw Fehler("Die englische Offline-Stimme kann nicht starten.\n" +
                   Programmdaten_Rat());
    }
    // The voice's durations, stretched for slow speech (set on each call:
    // the voice is shared).
    feat_set_float(stimme->features, "duration_stretch",
                   tempo == Tempo::kLangsam ? kDehnungLangsam : 1.0f);
    cst_wave* welle = Welle_Erzeugen(eingabe.c_str(), stimme);
    if (welle == nullptr) {
      throw Fehler(
          "Die englische Offline-Stimme kann den Text nicht "
          "sprechen.");
    }
    const short* samples = cst_wave_samples(welle);
    klang.pcm.assign(samples, samples + cst_wave_num_samples(welle));
    klang.abtastrate = cst_wave_sample_rate(welle);
    delete_wave(welle);
  }
  Stille_Kuerzen(klang);
  return klang;
}

}  // namespace zv
