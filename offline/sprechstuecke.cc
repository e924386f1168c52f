/*
 * Cuts text into words, then packs them into pieces, and separately keeps a time limit for
 * speaking. The limit is stored per thread, so a static query deep in a loop finds it without
 * being handed the object. Lengths count decoded characters, not bytes.
 */
#include "offline/sprechstuecke.h"

#include <optional>

#include "system/utf8.h"

namespace zv {
namespace {

bool Ist_Leerraum(char32_t z) {
  return z == ' ' || z == '\t' || z == '\n' || z == '\r' || z == 0xA0 ||
         z == 0x3000;
}

// A word or a piece of one, with its length in characters.
struct Wort {
  std::string text;
  std::size_t zeichen = 0;
};

using Uhr = std::chrono::steady_clock;
std::chrono::milliseconds basis{5000};
std::chrono::milliseconds je_zeichen{20};
// One slot per thread: a second Sprechfrist on the same thread would replace the first one's limit
// and clear it when it ends.
thread_local std::optional<Uhr::time_point> frist;

}  // namespace

std::vector<std::string> In_Sprechstuecke(std::string_view text,
                                          std::size_t hoechstens,
                                          std::size_t wortlaenge) {
  // The words, over-long ones already cut.
  std::vector<Wort> woerter;
  Wort wort;
  bool im_wort = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t anfang = i;
    const char32_t z = Utf8_Zeichen_Lesen(text, i);
    if (Ist_Leerraum(z)) {
      if (im_wort) woerter.push_back(std::move(wort));
      wort = {};
      im_wort = false;
      continue;
    }
    // A cut waits until the next character is not a combining one, so a part can run past
    // `wortlaenge`. With the limit 48, 100 plain letters become 48, 48 and 4.
    if (im_wort && wort.zeichen >= wortlaenge && !Ist_Kombinierend(z)) {
      woerter.push_back(std::move(wort));
      wort = {};
    }
    wort.text.append(text.substr(anfang, i - anfang));
    ++wort.zeichen;
    im_wort = true;
  }
  if (im_wort) woerter.push_back(std::move(wort));
  if (woerter.empty()) return {std::string(text)};

  std::vector<std::string> stuecke;
  std::string stueck;
  std::size_t laenge = 0;
  for (const Wort& w : woerter) {
    // The extra 1 is the joining blank. Testing `laenge` first lets a word longer than
    // `hoechstens` form its own piece without an empty one before it.
    if (laenge > 0 && laenge + 1 + w.zeichen > hoechstens) {
      stuecke.push_back(std::move(stueck));
      stueck.clear();
      laenge = 0;
    }
    if (laenge > 0) {
      stueck += ' ';
      ++laenge;
    }
    stueck += w.text;
    laenge += w.zeichen;
  }
  stuecke.push_back(std::move(stueck));
  return stuecke;
}

Sprechfrist::Sprechfrist(std::string_view text, Tempo tempo) {
  std::size_t zeichen = 0;
  for (std::size_t i = 0; i < text.size(); ++zeichen) {
    Utf8_Zeichen_Lesen(text, i);
  }
  // With the preset values, 100 characters get 5000 + 2000 ms, so 7 seconds, or 14 when slow.
  dauer_ = basis + je_zeichen * static_cast<long long>(zeichen);
  if (tempo == Tempo::kLangsam) dauer_ *= 2;
  frist = Uhr::now() + dauer_;
}

Sprechfrist::~Sprechfrist() { frist.reset(); }

bool Sprechfrist::Abgelaufen() { return frist && Uhr::now() > *frist; }

long long Sprechfrist::Sekunden() const {
  return std::chrono::duration_cast<std::chrono::seconds>(dauer_).count();
}

// Affects only limits created afterwards, as a Sprechfrist works out its duration when it is
// constructed.
void Sprechfrist::Grenzen_Setzen(std::chrono::milliseconds neue_basis,
                                 std::chrono::milliseconds neu_je_zeichen) {
  basis = neue_basis;
  je_zeichen = neu_je_zeichen;
}

}  // namespace zv
