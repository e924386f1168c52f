#include "offline/pico_motor.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>

#include "offline/sprechstuecke.h"
#include "system/fehler.h"

extern "C" {
#include "svoxpico.h"  // the engine, translated from WebAssembly
#include "wasm-rt-impl.h"
}

// The two modules whose functions the engine imports: this file is both.
struct Z_env_instance_t {
  zv::Pico_Motor::Zustand* zustand;
};
struct Z_wasi_snapshot_preview1_instance_t {
  zv::Pico_Motor::Zustand* zustand;
};

namespace zv {
namespace {

// The engine's status codes.
constexpr std::int32_t kOk = 0;
constexpr std::int32_t kSchrittFertig = 200;  // all given text is spoken
constexpr std::int32_t kSchrittWeiter = 201;  // more audio is waiting

// The engine's working memory (its own allocator inside the sandbox):
// enough for one language's data and the work on one text.
constexpr std::uint32_t kArbeitsspeicher = 3 * 1024 * 1024;
// The sandbox never grows past this: a damaged file can't make the engine
// take the computer's memory.
constexpr std::uint64_t kHoechstspeicher = 256ull * 1024 * 1024;
// What one text may give at most: ten minutes of speech, and calls to the
// engine in a row that neither take text nor give audio (a few hundred
// is usual): an engine that loops can't hang the run.
constexpr std::size_t kHoechstSamples = 10u * 60u * Pico_Motor::kAbtastrate;

// The engine's speed for slow speech, in percent of its normal one:
// measured on words and phrases to give about 1.4 times the normal length
// (bench/).
constexpr int kTempoLangsam = 72;
constexpr std::size_t kHoechstLeerlauf = 100000;

// Error numbers as the engine's C library knows them.
constexpr std::uint32_t kEacces = 2;
constexpr std::uint32_t kEbadf = 8;
constexpr std::uint32_t kEfault = 21;
constexpr std::uint32_t kEinval = 28;
constexpr std::uint32_t kEnoent = 44;
constexpr std::uint32_t kEnotty = 59;

std::int32_t Vorzeichen(std::uint32_t wert) {
  return static_cast<std::int32_t>(wert);
}

// A fault inside the engine, in the learner's words.
std::string Falle_Beschreiben(wasm_rt_trap_t falle) {
  switch (falle) {
    case WASM_RT_TRAP_OOB: return "Zugriff außerhalb seines Speichers";
    case WASM_RT_TRAP_INT_OVERFLOW:
    case WASM_RT_TRAP_DIV_BY_ZERO:
    case WASM_RT_TRAP_INVALID_CONVERSION: return "Rechenfehler";
    case WASM_RT_TRAP_EXHAUSTION: return "zu tiefe Verschachtelung";
    default:
      return "unerwarteter Abbruch, Nummer " +
             std::to_string(static_cast<int>(falle));
  }
}

void Einmal_Vorbereiten() {
  static std::once_flag einmal;
  std::call_once(einmal, [] {
    wasm_rt_init();
    Z_svoxpico_init_module();
  });
}

}  // namespace

struct Pico_Motor::Zustand {
  Z_svoxpico_instance_t modul{};
  Z_env_instance_t umgebung{};
  Z_wasi_snapshot_preview1_instance_t wasi{};
  bool angelegt = false;
  bool heil = true;

  ~Zustand() {
    if (angelegt) Z_svoxpico_free(&modul);
  }

  std::vector<Pico_Datei> dateien;
  struct Offen {
    const std::string* inhalt;
    std::uint64_t ort;
  };
  std::map<std::uint32_t, Offen> offen;
  std::uint32_t naechste_nummer = 3;  // after stdin, stdout, stderr

  // Addresses inside the sandbox.
  std::uint32_t system = 0;
  std::uint32_t motor = 0;
  std::uint32_t puffer = 0;  // text in, audio out
  std::uint32_t werte = 0;   // the engine's out parameters

  wasm_rt_memory_t& Speicher() { return modul.w2c_memory; }

  // True when [adresse, adresse + laenge) lies inside the sandbox.
  bool Innen(std::uint32_t adresse, std::uint64_t laenge) {
    return std::uint64_t{adresse} + laenge <= Speicher().size;
  }
  std::uint8_t* Zeiger(std::uint32_t adresse) {
    return Speicher().data + adresse;
  }
  std::uint32_t Lesen32(std::uint32_t adresse) {
    std::uint32_t wert = 0;
    if (Innen(adresse, 4)) std::memcpy(&wert, Zeiger(adresse), 4);
    return wert;
  }
  std::int16_t Lesen16(std::uint32_t adresse) {
    std::int16_t wert = 0;
    if (Innen(adresse, 2)) std::memcpy(&wert, Zeiger(adresse), 2);
    return wert;
  }
  void Schreiben(std::uint32_t adresse, const void* daten, std::size_t n) {
    if (Innen(adresse, n)) std::memcpy(Zeiger(adresse), daten, n);
  }
  // A NUL-terminated text of the sandbox, at most `hoechstens` bytes.
  std::string Text(std::uint32_t adresse, std::size_t hoechstens = 4096) {
    std::string text;
    while (Innen(adresse, 1) && text.size() < hoechstens && *Zeiger(adresse)) {
      text += static_cast<char>(*Zeiger(adresse++));
    }
    return text;
  }
  // Copies `text` with its NUL into the sandbox at a fresh allocation.
  std::uint32_t Ablegen(std::string_view text) {
    const std::uint32_t adresse =
        Z_svoxpicoZ_malloc(&modul, static_cast<std::uint32_t>(text.size() + 1));
    if (adresse == 0 || !Innen(adresse, text.size() + 1)) {
      throw Fehler("Die Offline-Stimme hat keinen Speicher mehr.");
    }
    std::memcpy(Zeiger(adresse), text.data(), text.size());
    *Zeiger(adresse + static_cast<std::uint32_t>(text.size())) = 0;
    return adresse;
  }
  // The engine's own texts are English: its code is named instead.
  static std::string Meldung(std::int32_t status) {
    return "Code " + std::to_string(status);
  }
};

namespace {

// Runs `aufruf` inside the engine. A fault there (a read outside its
// memory, say, from damaged data) jumps back here: only C frames and
// frames without destructors lie in between.
template <typename Aufruf>
wasm_rt_trap_t Im_Motor(Aufruf&& aufruf) {
  const auto falle = static_cast<wasm_rt_trap_t>(wasm_rt_impl_try());
  if (falle != WASM_RT_TRAP_NONE) return falle;
  aufruf();
  return WASM_RT_TRAP_NONE;
}

}  // namespace

Pico_Motor::Pico_Motor(std::vector<Pico_Datei> dateien)
    : zustand_(std::make_unique<Zustand>()) {
  Einmal_Vorbereiten();
  Zustand& z = *zustand_;
  z.dateien = std::move(dateien);
  z.umgebung.zustand = &z;
  z.wasi.zustand = &z;
  std::string fehler;
  const wasm_rt_trap_t falle = Im_Motor([&] {
    Z_svoxpico_instantiate(&z.modul, &z.umgebung, &z.wasi);
    z.angelegt = true;
    Z_svoxpicoZ_emscripten_stack_init(&z.modul);
    Z_svoxpicoZ___wasm_call_ctors(&z.modul);
    z.puffer = Z_svoxpicoZ_malloc(&z.modul, 2048);
    z.werte = Z_svoxpicoZ_malloc(&z.modul, 16);
    const std::uint32_t speicher =
        Z_svoxpicoZ_malloc(&z.modul, kArbeitsspeicher);
    if (z.puffer == 0 || z.werte == 0 || speicher == 0) {
      fehler = "kein Speicher";
      return;
    }
    std::int32_t status = Vorzeichen(Z_svoxpicoZ_pico_initialize(
        &z.modul, speicher, kArbeitsspeicher, z.werte));
    if (status != kOk) {
      fehler = "Start, Code " + std::to_string(status);
      return;
    }
    z.system = z.Lesen32(z.werte);
    const std::uint32_t stimme = z.Ablegen("Stimme");
    status = Vorzeichen(
        Z_svoxpicoZ_pico_createVoiceDefinition(&z.modul, z.system, stimme));
    for (const Pico_Datei& datei : z.dateien) {
      if (status != kOk) break;
      const std::uint32_t name = z.Ablegen(datei.name);
      status = Vorzeichen(
          Z_svoxpicoZ_pico_loadResource(&z.modul, z.system, name, z.werte));
      if (status != kOk) {
        fehler = datei.name + ": " + z.Meldung(status);
        return;
      }
      const std::uint32_t resource = z.Lesen32(z.werte);
      status = Vorzeichen(Z_svoxpicoZ_pico_getResourceName(&z.modul, z.system,
                                                           resource, z.puffer));
      if (status != kOk) break;
      const std::uint32_t resourcename = z.Ablegen(z.Text(z.puffer, 200));
      // (200: the engine's size for names it gives back)
      status = Vorzeichen(Z_svoxpicoZ_pico_addResourceToVoiceDefinition(
          &z.modul, z.system, stimme, resourcename));
    }
    if (status == kOk) {
      status = Vorzeichen(
          Z_svoxpicoZ_pico_newEngine(&z.modul, z.system, stimme, z.werte));
    }
    if (status != kOk) {
      fehler = z.Meldung(status);
      return;
    }
    z.motor = z.Lesen32(z.werte);
  });
  if (falle != WASM_RT_TRAP_NONE) {
    z.heil = false;
    fehler = "Fehler im Sprachmotor: " + Falle_Beschreiben(falle);
  }
  if (!fehler.empty()) {
    throw Fehler("Die Offline-Stimme kann ihre Sprachdaten nicht laden (" +
                 fehler + ").");
  }
}

Pico_Motor::~Pico_Motor() = default;

bool Pico_Motor::Heil() const { return zustand_->heil; }

Sprachklang Pico_Motor::Sprechen(std::string_view text, Tempo tempo) {
  Zustand& z = *zustand_;
  if (!z.heil) {
    throw Fehler("Die Offline-Stimme ist nach einem Fehler angehalten.");
  }
  // Plain text: the engine reads "<" as the start of its markup (which
  // could change the voice or name files to play), and stops at a NUL.
  std::string eingabe(text);
  for (char& c : eingabe) {
    if (c == '<' || c == '>' || (static_cast<unsigned char>(c) < 0x20)) {
      c = ' ';
    }
  }
  // Slow speech in the engine's own markup, around the text that can hold
  // none of its own.
  if (tempo == Tempo::kLangsam) {
    eingabe = "<speed level=\"" + std::to_string(kTempoLangsam) + "\">" +
              eingabe + "</speed>";
  }
  eingabe += '\0';  // the end of the text: the engine speaks all it has

  Sprachklang klang{{}, kAbtastrate};
  std::string fehler;
  constexpr std::size_t kStueck = 1024;  // text per call, below the buffer
  const wasm_rt_trap_t falle = Im_Motor([&] {
    std::size_t gegeben = 0;
    std::size_t leerlauf = 0;
    const auto leer = [&](bool ertrag) {
      leerlauf = ertrag ? 0 : leerlauf + 1;
      if (leerlauf <= kHoechstLeerlauf) return false;
      fehler = "der Sprachmotor kommt zu keinem Ende";
      return true;
    };
    while (gegeben < eingabe.size()) {
      const std::size_t stueck = std::min(kStueck, eingabe.size() - gegeben);
      z.Schreiben(z.puffer, eingabe.data() + gegeben, stueck);
      const std::int32_t status = Vorzeichen(Z_svoxpicoZ_pico_putTextUtf8(
          &z.modul, z.motor, z.puffer, static_cast<std::uint32_t>(stueck),
          z.werte));
      const std::int16_t genommen = z.Lesen16(z.werte);
      if (status != kOk || genommen < 0) {
        fehler = z.Meldung(status);
        return;
      }
      gegeben += static_cast<std::size_t>(genommen);
      if (leer(genommen > 0)) return;
      // What the text so far gives, until the engine wants more text.
      std::int32_t schritt = kSchrittWeiter;
      while (schritt == kSchrittWeiter) {
        schritt = Vorzeichen(Z_svoxpicoZ_pico_getData(
            &z.modul, z.motor, z.puffer, 1024, z.werte, z.werte + 4));
        const std::int16_t bytes = z.Lesen16(z.werte);
        if (bytes > 0 && z.Innen(z.puffer, static_cast<std::size_t>(bytes))) {
          const std::size_t anzahl = static_cast<std::size_t>(bytes) / 2;
          const std::size_t alt = klang.pcm.size();
          klang.pcm.resize(alt + anzahl);
          std::memcpy(klang.pcm.data() + alt, z.Zeiger(z.puffer), anzahl * 2);
        }
        if (klang.pcm.size() > kHoechstSamples) {
          fehler = "die Aufnahme wird zu lang";
          return;
        }
        if (Sprechfrist::Abgelaufen()) {
          fehler = "die Zeit für den Text ist um";
          return;
        }
        if (leer(bytes > 0)) return;
      }
      if (schritt != kSchrittFertig) {
        fehler = z.Meldung(schritt);
        return;
      }
    }
  });
  if (falle != WASM_RT_TRAP_NONE) {
    z.heil = false;
    throw Fehler(
        "Die Offline-Stimme ist am Text gescheitert (Fehler im "
        "Sprachmotor: " +
            Falle_Beschreiben(falle) + ").",
        Fehler::Art::kEndgueltig, Fehler::Ursache::kText);
  }
  if (!fehler.empty()) {
    // Ready for the next text, whatever this one left behind.
    Im_Motor([&] { Z_svoxpicoZ_pico_resetEngine(&z.modul, z.motor, 0); });
    throw Fehler(
        "Die Offline-Stimme kann den Text nicht sprechen (" + fehler + ").",
        Fehler::Art::kEndgueltig, Fehler::Ursache::kText);
  }
  return klang;
}

}  // namespace zv

// --- What the engine imports: the few system calls of its C library -------
// Files: only the language files given, read-only. Output (its traces)
// goes nowhere. Memory: grown on request, within kHoechstspeicher.

namespace {

std::uint32_t Fehlernummer(std::uint32_t nummer) { return 0u - nummer; }

}  // namespace

extern "C" {

void Z_envZ__emscripten_memcpy_js(Z_env_instance_t* u, u32 ziel, u32 quelle,
                                  u32 anzahl) {
  auto& z = *u->zustand;
  if (!z.Innen(ziel, anzahl) || !z.Innen(quelle, anzahl)) {
    wasm_rt_trap(WASM_RT_TRAP_OOB);
  }
  std::memmove(z.Zeiger(ziel), z.Zeiger(quelle), anzahl);
}

u32 Z_envZ_emscripten_resize_heap(Z_env_instance_t* u, u32 gewuenscht) {
  auto& z = *u->zustand;
  wasm_rt_memory_t& speicher = z.Speicher();
  if (gewuenscht <= speicher.size) return 1;
  if (gewuenscht > zv::kHoechstspeicher) return 0;
  constexpr std::uint64_t kSeite = 65536;
  const std::uint64_t seiten =
      (std::uint64_t{gewuenscht} - speicher.size + kSeite - 1) / kSeite;
  return wasm_rt_grow_memory(&speicher, static_cast<std::uint32_t>(seiten)) ==
                 static_cast<std::uint32_t>(-1)
             ? 0
             : 1;
}

u32 Z_envZ___syscall_openat(Z_env_instance_t* u, u32 /*ordner*/, u32 pfad,
                            u32 art, u32 /*weiteres*/) {
  auto& z = *u->zustand;
  std::string name = z.Text(pfad);
  while (!name.empty() && name.front() == '/') name.erase(0, 1);
  if ((art & 3) != 0) return Fehlernummer(zv::kEacces);  // read-only
  for (const zv::Pico_Datei& datei : z.dateien) {
    if (datei.name == name) {
      const std::uint32_t nummer = z.naechste_nummer++;
      z.offen[nummer] = {&datei.inhalt, 0};
      return nummer;
    }
  }
  return Fehlernummer(zv::kEnoent);
}

u32 Z_envZ___syscall_fcntl64(Z_env_instance_t* u, u32 nummer, u32, u32) {
  return u->zustand->offen.count(nummer) || nummer < 3
             ? 0
             : Fehlernummer(zv::kEbadf);
}

u32 Z_envZ___syscall_ioctl(Z_env_instance_t*, u32, u32, u32) {
  return Fehlernummer(zv::kEnotty);
}

u32 Z_wasi_snapshot_preview1Z_fd_write(Z_wasi_snapshot_preview1_instance_t* w,
                                       u32 nummer, u32 teile, u32 anzahl,
                                       u32 geschrieben) {
  auto& z = *w->zustand;
  if (nummer != 1 && nummer != 2) return zv::kEbadf;
  if (!z.Innen(teile, std::uint64_t{anzahl} * 8)) return zv::kEfault;
  std::uint32_t summe = 0;
  for (std::uint32_t i = 0; i < anzahl; ++i) {
    summe += z.Lesen32(teile + 8 * i + 4);
  }
  if (!z.Innen(geschrieben, 4)) return zv::kEfault;
  z.Schreiben(geschrieben, &summe, 4);
  return 0;
}

u32 Z_wasi_snapshot_preview1Z_fd_read(Z_wasi_snapshot_preview1_instance_t* w,
                                      u32 nummer, u32 teile, u32 anzahl,
                                      u32 gelesen) {
  auto& z = *w->zustand;
  const auto datei = z.offen.find(nummer);
  if (datei == z.offen.end()) return zv::kEbadf;
  if (!z.Innen(teile, std::uint64_t{anzahl} * 8) || !z.Innen(gelesen, 4)) {
    return zv::kEfault;
  }
  const std::string& inhalt = *datei->second.inhalt;
  std::uint32_t summe = 0;
  for (std::uint32_t i = 0; i < anzahl; ++i) {
    const std::uint32_t ziel = z.Lesen32(teile + 8 * i);
    const std::uint32_t laenge = z.Lesen32(teile + 8 * i + 4);
    if (!z.Innen(ziel, laenge)) return zv::kEfault;
    const std::uint64_t ort = datei->second.ort;
    const std::uint64_t rest = ort < inhalt.size() ? inhalt.size() - ort : 0;
    const auto n =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(laenge, rest));
    if (n > 0) std::memcpy(z.Zeiger(ziel), inhalt.data() + ort, n);
    datei->second.ort += n;
    summe += n;
    if (n < laenge) break;
  }
  z.Schreiben(gelesen, &summe, 4);
  return 0;
}

u32 Z_wasi_snapshot_preview1Z_fd_seek(Z_wasi_snapshot_preview1_instance_t* w,
                                      u32 nummer, u32 unten, u32 oben,
                                      u32 woher, u32 neuer_ort) {
  auto& z = *w->zustand;
  const auto datei = z.offen.find(nummer);
  if (datei == z.offen.end()) return zv::kEbadf;
  const auto versatz =
      static_cast<std::int64_t>((std::uint64_t{oben} << 32) | unten);
  std::int64_t basis = 0;
  if (woher == 1) basis = static_cast<std::int64_t>(datei->second.ort);
  if (woher == 2) {
    basis = static_cast<std::int64_t>(datei->second.inhalt->size());
  }
  if (woher > 2 || versatz < -basis ||
      versatz > std::numeric_limits<std::int64_t>::max() - basis) {
    return zv::kEinval;
  }
  if (!z.Innen(neuer_ort, 8)) return zv::kEfault;
  const auto ort = static_cast<std::uint64_t>(basis + versatz);
  datei->second.ort = ort;
  z.Schreiben(neuer_ort, &ort, 8);
  return 0;
}

u32 Z_wasi_snapshot_preview1Z_fd_close(Z_wasi_snapshot_preview1_instance_t* w,
                                       u32 nummer) {
  return w->zustand->offen.erase(nummer) > 0 || nummer < 3 ? 0 : zv::kEbadf;
}

}  // extern "C"
