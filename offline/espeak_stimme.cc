#include "offline/espeak_stimme.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <clocale>
#include <mutex>

#include "offline/pico_daten.h"
#include "offline/schriften.h"
#include "offline/sprechstuecke.h"
#include "offline/stimmdaten.h"
#include "system/fehler.h"
#include "system/konsole.h"
#include "system/utf8.h"

namespace zv {
namespace {

// The words per minute of slow speech: measured on words and phrases to
// give about 1.4 times the normal length (bench/); the normal rate is the
// engine's 175.
constexpr int kRateLangsam = 126;

// The engine is process-wide state: started once, used under this lock.
std::mutex& Motorsperre() {
  static std::mutex sperre;
  return sperre;
}

// The engine's own texts are English: its code is named instead.
std::string Statuscode(espeak_ng_STATUS status) {
  static const char* kHex = "0123456789ABCDEF";
  std::string code = "0x";
  for (int i = 28; i >= 0; i -= 4) {
    code += kHex[(static_cast<unsigned>(status) >> i) & 0xF];
  }
  return code;
}

// What a learner can do when the voice's data is missing or damaged.
std::string Daten_Rat() {
#ifdef _WIN32
  return "Bitte das Programm noch einmal starten, es stellt seine Daten "
         "dabei wieder her. Hilft das nicht: " +
         Programmdaten_Rat();
#else
  return "Bitte das Paket espeak-ng-data neu installieren (apt-get install "
         "--reinstall espeak-ng-data).";
#endif
}

// Starts the engine once; returns an empty text or why it failed.
const std::string& Motor_Starten_Einmal() {
  static const std::string fehler = [] {
    // The engine sets the process locale and writes to stderr; neither
    // may leak into the tool.
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    Fehlerausgabe_Stumm stumm;
    std::string grund;
#ifdef _WIN32
    // The data travels inside the .exe and is unpacked on first use.
    std::string daten;
    try {
      // The engine starts once per process, for every service object; its
      // data is the program's own, never a learner's file.
      daten = Stimmdaten_Bereitstellen(System_Dateisystem());
    } catch (const Fehler& f) {
      return std::string(f.what());
    }
    espeak_ng_InitializePath(daten.c_str());
#else
    espeak_ng_InitializePath(nullptr);
#endif
    espeak_ng_ERROR_CONTEXT kontext = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&kontext);
    if (status == ENS_OK) {
      status =
          espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    }
    if (status != ENS_OK) {
      grund = "Die Sprachdaten fehlen oder sind beschädigt.\n" + Daten_Rat() +
              " (Code " + Statuscode(status) + ")";
    }
    espeak_ng_ClearErrorContext(&kontext);
    std::setlocale(LC_ALL, locale.c_str());
    if (status == ENS_OK && espeak_ng_GetSampleRate() != kAbtastrate) {
      grund = "Die Sprachdaten passen nicht zum Programm.\n" + Daten_Rat() +
              " (unerwartete Abtastrate)";
    }
    return grund;
  }();
  return fehler;
}

int Sammeln(short* samples, int anzahl, espeak_EVENT* ereignisse) {
  if (samples != nullptr && anzahl > 0) {
    auto* pcm = static_cast<std::vector<std::int16_t>*>(ereignisse->user_data);
    pcm->insert(pcm->end(), samples, samples + anzahl);
  }
  // 1 stops the engine: the text's time is up (the caller says so).
  return Sprechfrist::Abgelaufen() ? 1 : 0;
}

// True when espeak-ng took the voice for `code` (by name, else by the
// language it speaks) and it is a voice of its own (no MBROLA voice,
// whose data isn't there).
bool Stimme_Genommen(const std::string& code) {
  espeak_ng_STATUS status = espeak_ng_SetVoiceByName(code.c_str());
  if (status != ENS_OK) {
    espeak_VOICE merkmale{};
    merkmale.languages = code.c_str();
    status = espeak_ng_SetVoiceByProperties(&merkmale);
  }
  const espeak_VOICE* stimme = espeak_GetCurrentVoice();
  return status == ENS_OK && stimme != nullptr &&
         !(stimme->identifier != nullptr &&
           std::string_view(stimme->identifier).starts_with("mb/"));
}

// Takes the most specific voice for `sprache`: the code as typed (the
// engine has voices such as "en-gb-x-rp"), with its script and region,
// else the base language's.
void Stimme_Waehlen(const Sprachkuerzel& sprache) {
  if (!sprache.Sprache().empty()) {
    std::string getippt = sprache.Getippt();
    std::replace(getippt.begin(), getippt.end(), '_', '-');
    for (const std::string& code :
         {getippt, sprache.Mit_Region(), sprache.Sprache()}) {
      // A failed change leaves the previous voice active: never speak
      // with it.
      if (Stimme_Genommen(code)) return;
    }
  }
  throw Fehler("Für die Sprache „" + sprache.Getippt() +
                   "“ gibt es keine Offline-Stimme.\nMöglich sind zum "
                   "Beispiel die Kürzel en, de, fr, es, it, la, ru und en-GB.",
               Fehler::Art::kEndgueltig, Fehler::Ursache::kSprache);
}

// Starts the engine if it isn't running; throws when it can't be started.
void Motor_Starten() {
  const std::string& fehler = Motor_Starten_Einmal();
  if (!fehler.empty()) {
    throw Fehler("Die Offline-Stimme kann nicht starten. " + fehler);
  }
}

}  // namespace

bool Ist_Sprechbar(char32_t z) {
  if (z < 0x80) {
    return (z >= '0' && z <= '9') || (z >= 'A' && z <= 'Z') ||
           (z >= 'a' && z <= 'z');
  }
  if (Ist_Kombinierend(z)) return false;
  return Zeichenart_Von(z).sprechbar;
}

// True when `text` has a letter or digit.
bool Hat_Sprechbares(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (Ist_Sprechbar(Utf8_Zeichen_Lesen(text, i))) return true;
  }
  return false;
}

bool Hoerbar(const std::vector<std::int16_t>& pcm) {
  // At least a few milliseconds clearly above the noise floor.
  int laut = 0;
  for (std::int16_t s : pcm) {
    if (s > 1000 || s < -1000) {
      if (++laut >= 100) return true;
    }
  }
  return false;
}

std::vector<std::int16_t> Espeak_Roh(std::string_view text,
                                     const Sprachkuerzel& sprache,
                                     Tempo tempo) {
  Motor_Starten();
  std::vector<std::int16_t> pcm;
  std::lock_guard<std::mutex> sperre(Motorsperre());
  Fehlerausgabe_Stumm stumm;
  Stimme_Waehlen(sprache);
  // Set on each call: the engine keeps it for the next.
  espeak_SetParameter(
      espeakRATE, tempo == Tempo::kLangsam ? kRateLangsam : espeakRATE_NORMAL,
      0);
  espeak_SetSynthCallback(&Sammeln);
  const std::string eingabe(text);  // NUL-terminated
  // Plain UTF-8 text: no SSML, no phoneme input.
  espeak_ng_STATUS status =
      espeak_ng_Synthesize(eingabe.c_str(), eingabe.size() + 1, 0,
                           POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &pcm);
  if (status == ENS_OK) status = espeak_ng_Synchronize();
  if (status != ENS_OK) {
    throw Fehler("Die Offline-Stimme kann den Text nicht sprechen.\n" +
                 Daten_Rat() + " (Code " + Statuscode(status) + ")");
  }
  return pcm;
}

Sprachklang Kurze_Stille(int abtastrate) {
  return {std::vector<std::int16_t>(static_cast<std::size_t>(abtastrate / 4)),
          abtastrate};
}

Sprachklang Espeak_Sprechen(std::string_view text, const Sprachkuerzel& sprache,
                            Tempo tempo) {
  std::vector<std::int16_t> pcm = Espeak_Roh(text, sprache, tempo);
  if (!Hoerbar(pcm)) {
    // Letters that come out silent: the voice's data is damaged. Never a
    // silent recording linked as if it were the word.
    if (Hat_Sprechbares(text)) {
      throw Fehler(
          "Die Offline-Stimme hat für den Text nichts Hörbares erzeugt; ihre "
          "Daten sind vermutlich beschädigt.\n" +
          Daten_Rat());
    }
    return Kurze_Stille(kAbtastrate);
  }
  return {std::move(pcm), kAbtastrate};
}

}  // namespace zv
