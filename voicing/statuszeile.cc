/*
 * Keeps one progress line on a terminal, redrawn in place with carriage returns, and builds its
 * text from a run's counts. Setzen stores the text and draws it; Hinweis clears it, writes a
 * lasting line and draws it again; Beenden clears and forgets it. Without a terminal only the
 * lasting lines are written.
 */
#include "voicing/statuszeile.h"

#include <algorithm>

namespace zv {
namespace {

// The widest status line: narrower than the narrowest usual console, so
// that it never wraps (a wrapped line can't be cleared with "\r").
constexpr std::size_t kBreite = 78;

std::size_t Zeichenzahl(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// `s` cut to at most `n` characters.
std::string Gekuerzt(const std::string& s, std::size_t n) {
  std::size_t zeichen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut falls before a character's
    // first byte, not inside one.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && zeichen++ == n) {
      return s.substr(0, i);
    }
  }
  return s;
}

}  // namespace

Statuszeile::Statuszeile(std::ostream& fehler, bool terminal)
    : fehler_(fehler), terminal_(terminal) {}

Statuszeile::~Statuszeile() { Verbergen(); }

void Statuszeile::Hinweis(std::string_view zeile) {
  Verbergen();
  fehler_ << zeile << '\n' << std::flush;
  Zeigen();
}

void Statuszeile::Setzen(std::string text) {
  text_ = Gekuerzt(text, kBreite);
  if (terminal_) Zeigen();
}

void Statuszeile::Beenden() {
  Verbergen();
  // Without this a later Hinweis would draw the line again.
  text_.clear();
}

void Statuszeile::Verbergen() {
  if (!sichtbar_) return;
  fehler_ << '\r' << std::string(breite_, ' ') << '\r' << std::flush;
  sichtbar_ = false;
}

void Statuszeile::Zeigen() {
  if (!terminal_ || text_.empty()) return;
  const std::size_t breite = Zeichenzahl(text_);
  // Blanks cover what a longer previous text left.
  fehler_ << '\r' << text_
          << std::string(breite_ > breite ? breite_ - breite : 0, ' ') << '\r'
          << std::flush;
  // Keeps the widest width drawn so far, so that Verbergen blanks out enough.
  breite_ = std::max(breite_, breite);
  sichtbar_ = true;
}

std::string Fortschritt::Text() const {
  std::string text = "Vokabel " + std::to_string(eintrag) + " von " +
                     std::to_string(eintraege);
  if (aus_zwischenspeicher > 0) {
    text += " · " + std::to_string(aus_zwischenspeicher) +
            " aus dem Zwischenspeicher";
  }
  if (ausgelassen > 0) {
    text += " · " + std::to_string(ausgelassen) + " ausgelassen";
  }
  // The estimate needs at least one measured request, which also keeps the divisor from being
  // zero.
  if (angefragt > 0 && noch_zu_vertonen > 0) {
    const double je_anfrage =
        std::chrono::duration<double>(anfragezeit).count() /
        static_cast<double>(angefragt);
    const long sekunden = static_cast<long>(
        je_anfrage * static_cast<double>(noch_zu_vertonen) + 0.5);
    if (sekunden < 60) {
      text += " · noch etwa " + std::to_string(std::max(1L, sekunden)) +
              (sekunden <= 1 ? " Sekunde" : " Sekunden");
    } else {
      // Rounds to the nearest minute: 10 requests in 25 s with 36 left give 90 s, shown as 2
      // Minuten.
      const long minuten = (sekunden + 30) / 60;
      text += " · noch etwa " + std::to_string(minuten) +
              (minuten == 1 ? " Minute" : " Minuten");
    }
  }
  return text;
}

}  // namespace zv
