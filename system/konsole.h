// The console: standard output and the error stream.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// Prepares std::cout and std::cerr for the tool's UTF-8 lines. On Windows
// they then write UTF-16 to a console and UTF-8 with CR LF line breaks
// when redirected, and std::cin reads a console's input as Unicode,
// handing it on as UTF-8; elsewhere nothing changes.
void Konsole_Einrichten();

// True when the error stream goes to a terminal (on Windows: a console
// window), where a status line can be drawn and redrawn.
bool Fehlerausgabe_Ist_Terminal();

// The width of the terminal (console window) that the error stream goes
// to, in characters; 0 when it goes to none or can't be told. Asked anew
// each time, so that a resized window is followed.
std::size_t Fehlerausgabe_Breite();

// How the program's console stands, for the decision whether to wait
// before the window closes.
struct Konsolenlage {
  // The processes attached to the console window: 1 when it was opened
  // for this program alone (a double-click, a file dropped onto the
  // .exe); 0 where there is no console window (Linux, say).
  unsigned prozesse = 0;
  bool eingabe_ist_konsole = false;  // standard input is that console
  bool ausgabe_ist_konsole = false;  // standard output is that console
  // The window is on the screen (not hidden, not a console without one);
  // a console in a terminal application counts as shown.
  bool fenster_sichtbar = false;
};

Konsolenlage Konsole_Erfragen();

// Sets the title of the console window (on Windows; elsewhere nothing).
void Fenstertitel_Setzen(std::string_view titel);

// Sets the title of the console window a run shows in (Fenstertitel_Setzen,
// or a test's stand-in).
using Titelgeber = std::function<void(std::string_view titel)>;

// Waits until the learner presses Enter (reads one line of input).
void Auf_Eingabetaste_Warten();

// While it lives, whatever is written to the error stream's file
// descriptor (by a library, say) goes nowhere.
class Fehlerausgabe_Stumm {
 public:
  Fehlerausgabe_Stumm();
  ~Fehlerausgabe_Stumm();
  Fehlerausgabe_Stumm(const Fehlerausgabe_Stumm&) = delete;
  Fehlerausgabe_Stumm& operator=(const Fehlerausgabe_Stumm&) = delete;

 private:
  int gesichert_ = -1;
};

#ifdef _WIN32
// The wide argument list of wmain as UTF-8 texts.
std::vector<std::string> Argumente_Als_Utf8(int argc, wchar_t** argv);
#endif

}  // namespace zv
