#include "system/statuszeile.h"

#include <algorithm>
#include <utility>

#include "system/abbruch.h"
#include "system/utf8.h"

namespace zv {

std::string Umbrochen(std::string_view text, std::size_t breite) {
  std::string ergebnis;
  std::size_t anfang = 0;
  while (anfang <= text.size()) {
    std::size_t ende = text.find('\n', anfang);
    if (ende == std::string_view::npos) ende = text.size();
    std::string_view zeile = text.substr(anfang, ende - anfang);
    for (;;) {
      // Where the line's `breite`-th character ends, and the last blank
      // before that.
      std::size_t i = 0, zeichen = 0, blank = std::string_view::npos;
      while (i < zeile.size() && zeichen < breite) {
        if (zeile[i] == ' ') blank = i;
        Utf8_Zeichen_Lesen(zeile, i);
        ++zeichen;
      }
      if (i >= zeile.size()) break;
      if (zeile[i] == ' ') blank = i;
      if (blank == std::string_view::npos || blank == 0) {
        blank = zeile.find(' ', i);
        if (blank == std::string_view::npos) break;
      }
      ergebnis += zeile.substr(0, blank);
      ergebnis += '\n';
      zeile = zeile.substr(blank + 1);
    }
    ergebnis += zeile;
    if (ende == text.size()) break;
    ergebnis += '\n';
    anfang = ende + 1;
  }
  return ergebnis;
}

namespace {

// The width assumed where the terminal tells none: narrower than the
// usual console. A line must never wrap: "\r" can't clear a wrapped one.
constexpr std::size_t kBreite = 80;

std::size_t Zeichenzahl(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// `s` cut to at most `n` characters.
std::string Gekuerzt(const std::string& s, std::size_t n) {
  std::size_t zeichen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && zeichen++ == n) {
      return s.substr(0, i);
    }
  }
  return s;
}

// `text` in at most `hoechstens` characters: without the word "Vokabel"
// first, then without the middle parts (between " · "), then cut.
std::string Einpassen(std::string text, std::size_t hoechstens) {
  constexpr std::string_view kWort = "Vokabel ", kTrenner = " · ";
  if (Zeichenzahl(text) > hoechstens && text.starts_with(kWort)) {
    text.erase(0, kWort.size());
  }
  while (Zeichenzahl(text) > hoechstens) {
    const std::size_t erster = text.find(kTrenner);
    const std::size_t letzter = text.rfind(kTrenner);
    if (erster == std::string::npos || erster == letzter) break;
    const std::size_t zweiter = text.find(kTrenner, erster + kTrenner.size());
    text.erase(erster, zweiter - erster);
  }
  return Gekuerzt(text, hoechstens);
}

}  // namespace

Statuszeile::Statuszeile(std::ostream& fehler, bool terminal,
                         Breitenabfrage breite)
    : fehler_(fehler), terminal_(terminal), breitenabfrage_(std::move(breite)) {
  if (terminal_) Abbruch_Statuszeile(0, Platz());
}

std::size_t Statuszeile::Platz() const {
  std::size_t breite = breitenabfrage_ ? breitenabfrage_() : 0;
  if (breite == 0) breite = kBreite;
  // The last column stays free: a line that fills it wraps on some
  // terminals.
  return breite > 1 ? breite - 1 : 1;
}

Statuszeile::~Statuszeile() { Verbergen(); }

void Statuszeile::Hinweis(std::string_view zeile) {
  Verbergen();
  // A console breaks a line at its last column, in the middle of a word.
  if (terminal_) {
    fehler_ << Umbrochen(zeile, Platz()) << '\n' << std::flush;
  } else {
    fehler_ << zeile << '\n' << std::flush;
  }
  Zeigen();
}

void Statuszeile::Setzen(std::string text) {
  text_ = std::move(text);
  if (terminal_) Zeigen();
}

void Statuszeile::Beenden() {
  Verbergen();
  text_.clear();
}

void Statuszeile::Verbergen() {
  if (!sichtbar_) return;
  // Never more blanks than fit now: in a window made narrower they would
  // wrap themselves.
  fehler_ << '\r' << std::string(std::min(breite_, Platz()), ' ') << '\r'
          << std::flush;
  sichtbar_ = false;
  breite_ = 0;
  Abbruch_Statuszeile(0, Platz());
}

void Statuszeile::Zeigen() {
  if (!terminal_ || text_.empty()) return;
  const std::size_t platz = Platz();
  const std::string zeile = Einpassen(text_, platz);
  const std::size_t breite = Zeichenzahl(zeile);
  // Blanks cover what a longer previous text left, as far as they fit.
  const std::size_t bis = std::min(breite_, platz);
  const std::size_t rest = bis > breite ? bis - breite : 0;
  fehler_ << '\r' << zeile << std::string(rest, ' ') << '\r' << std::flush;
  breite_ = std::max(breite_, breite);
  sichtbar_ = true;
  Abbruch_Statuszeile(std::min(breite_, platz), platz);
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
      const long minuten = (sekunden + 30) / 60;
      text += " · noch etwa " + std::to_string(minuten) +
              (minuten == 1 ? " Minute" : " Minuten");
    }
  }
  return text;
}

}  // namespace zv
