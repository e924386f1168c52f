// The error stream of a run: notes as whole lines and, when it is a
// terminal, one status line at the bottom that tells how far the run is.
//
// Threading: used from the run's thread only; a speech service's notes
// reach it through the Hinweisgeber on that thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace zv {

// `text` with each of its lines broken at blanks so that no line takes
// more than `breite` characters, for a console that would otherwise break
// a word in two; a word longer than that stays whole on a line of its own.
std::string Umbrochen(std::string_view text, std::size_t breite);

// The width of the terminal in characters, asked anew at each drawing so
// that the line follows a resized window; 0 when it can't be told.
using Breitenabfrage = std::function<std::size_t()>;

class Statuszeile {
 public:
  // Writes to `fehler`; shows the status line only when `terminal`, fitted
  // to the width that `breite` tells (78 characters when it tells none).
  Statuszeile(std::ostream& fehler, bool terminal,
              Breitenabfrage breite = nullptr);
  ~Statuszeile();
  Statuszeile(const Statuszeile&) = delete;
  Statuszeile& operator=(const Statuszeile&) = delete;

  bool Aktiv() const { return terminal_; }

  // A note on a line of its own (a retry, a cache that can't be used),
  // above the status line; on a terminal broken at blanks to fit it.
  void Hinweis(std::string_view zeile);

  // Replaces the status line's text.
  void Setzen(std::string text);

  // Clears the status line before lines go to standard output, and draws
  // it again after them.
  void Verbergen();
  void Zeigen();

  // Takes the status line away for good: nothing of it stays on screen.
  void Beenden();

 private:
  // The columns the line may take in the terminal now.
  std::size_t Platz() const;

  std::ostream& fehler_;
  bool terminal_;
  Breitenabfrage breitenabfrage_;
  bool sichtbar_ = false;
  std::string text_;
  std::size_t breite_ = 0;  // characters on screen
};

// How far a voicing run is, as the status line tells it.
struct Fortschritt {
  std::size_t eintrag = 0, eintraege = 0;  // entry n of N
  std::size_t aus_zwischenspeicher = 0, ausgelassen = 0;
  std::size_t angefragt = 0;         // recordings that needed a request
  std::size_t noch_zu_vertonen = 0;  // entries still to voice after this one
  std::chrono::steady_clock::duration anfragezeit{};  // spent on requests

  // "Vokabel 312 von 1000 · 280 aus dem Zwischenspeicher · noch etwa 6
  // Minuten": the parts that have something to say.
  std::string Text() const;
};

}  // namespace zv
