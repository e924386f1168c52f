#include "voicing/dienste/flite_stimme.h"

#include <flite/flite.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <mutex>
#include <string>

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

// Cuts the silence the engine puts at either end down to a short pause:
// what lies below 1 % of the peak, keeping a margin for soft onsets and
// fading ends.
void Stille_Kuerzen(Sprachklang& klang) {
  std::vector<std::int16_t>& pcm = klang.pcm;
  int spitze = 0;
  for (std::int16_t s : pcm) spitze = std::max(spitze, std::abs(int{s}));
  const int schwelle = std::max(64, spitze / 100);
  const auto laut = [schwelle](std::int16_t s) {
    return std::abs(int{s}) > schwelle;
  };
  const auto erster = std::find_if(pcm.begin(), pcm.end(), laut);
  if (erster == pcm.end()) return;
  const auto letzter = std::find_if(pcm.rbegin(), pcm.rend(), laut).base();
  const std::ptrdiff_t vorlauf = klang.abtastrate / 20;   // 50 ms
  const std::ptrdiff_t nachlauf = klang.abtastrate / 10;  // 100 ms
  const auto anfang = erster - std::min(vorlauf, erster - pcm.begin());
  const auto ende = letzter + std::min(nachlauf, pcm.end() - letzter);
  pcm = std::vector<std::int16_t>(anfang, ende);
}

}  // namespace

bool Englische_Stimme_Spricht(std::string_view sprache) {
  if (sprache.size() < 2) return false;
  const auto klein = [](char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  };
  if (klein(sprache[0]) != 'e' || klein(sprache[1]) != 'n') return false;
  return sprache.size() == 2 || sprache[2] == '-' || sprache[2] == '_';
}

Sprachklang Englisch_Sprechen(std::string_view text) {
  const std::string eingabe(text);  // NUL-terminated
  Sprachklang klang;
  {
    std::lock_guard<std::mutex> sperre(Motorsperre());
    Fehlerausgabe_Stumm stumm;  // the engine's English notes
    cst_voice* stimme = Stimme();
    if (stimme == nullptr) {
      throw Fehler(
          "Die englische Offline-Stimme kann nicht gestartet "
          "werden. Bitte das Programm neu installieren.");
    }
    cst_wave* welle = Welle_Erzeugen(eingabe.c_str(), stimme);
    if (welle == nullptr) {
      throw Fehler("Die englische Offline-Stimme kann „" + eingabe +
                   "“ nicht sprechen.");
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
