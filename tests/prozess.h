// Running the built program as a learner would, for end-to-end tests.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/testhilfen.h"

namespace zv::test {

struct Lauf {
  int status = -1;      // the exit status; 128 + signal when killed
  std::string aus;      // standard output, CR LF turned into LF
  std::string fehler;   // the error stream, CR LF turned into LF (from a
                        // terminal: as written)
  std::string aus_roh;  // standard output as written
};

// Limits and faults for one run (POSIX only; not with ZV_EMULATOR).
struct Laufbedingungen {
  int zeitgrenze_s = 120;    // killed after this long: counts as a hang
  long dateigroesse = -1;    // RLIMIT_FSIZE in bytes, SIGXFSZ ignored
  long speicher = -1;        // RLIMIT_AS in bytes (not under ASan)
  bool als_niemand = false;  // run as user "nobody" (uid 65534) when root
  int toeten_nach_ms = -1;   // SIGKILL after this many milliseconds
  // The folder the program takes as the user's cache folder
  // (XDG_CACHE_HOME, or LOCALAPPDATA for the Windows program); empty: a
  // fresh one for this run alone. Never the user's own.
  std::string zwischenspeicher;
  // The Windows program: LOCALAPPDATA emptied (as "set LOCALAPPDATA=" in a
  // script does); the places come from the Wine prefix's own settings.
  bool ohne_lokale_daten = false;
  bool fehler_am_terminal = false;     // the error stream is a pseudo-terminal
  unsigned short terminal_breite = 0;  // its columns; 0: none told
  std::string programm;  // the program to run; empty: the one under test
  // Where standard output goes: a file (read back as Lauf::aus), a full
  // disk (/dev/full), or a pipe whose reader has already gone.
  enum class Ausgabe { kDatei, kVoll, kGeschlosseneLeitung };
  Ausgabe ausgabe = Ausgabe::kDatei;
  std::vector<std::string> umgebung;  // further "NAME=wert" entries
};

// Zelvarin-Vertonung started in the background, to act on it while it
// runs. Killed when dropped unwaited.
class Hintergrundlauf {
 public:
  Hintergrundlauf(const std::vector<std::string>& argumente,
                  const std::string& arbeitsordner,
                  const Laufbedingungen& bedingungen = {});
  ~Hintergrundlauf();
  Hintergrundlauf(const Hintergrundlauf&) = delete;
  Hintergrundlauf& operator=(const Hintergrundlauf&) = delete;

  // Sends `signal` to the program (under an emulator: to the emulator).
  void Signal(int signal);
  // What the program has written to standard output so far.
  std::string Ausgabe_Bisher() const;
  // Waits for the end, at most the time limit; throws on a hang.
  Lauf Warten();

 private:
  void Terminal_Lesen();

  Laufbedingungen bedingungen_;
  std::chrono::steady_clock::time_point start_;
  Arbeitsordner ausgaben_;
  std::string aus_datei_, fehler_datei_;
  int kind_ = -1;
  bool beendet_ = false;
  int terminal_ = -1;  // the pseudo-terminal's master side
  std::string terminal_text_;
};

// Runs Zelvarin-Vertonung with `argumente` in the folder `arbeitsordner`
// and waits for it (at most `bedingungen.zeitgrenze_s`). The program is the one
// built with the tests, or the one that the environment variable ZV_PROGRAMM
// names; ZV_EMULATOR, when set, is put in front (for the Windows build
// under Wine).
Lauf Ausfuehren(const std::vector<std::string>& argumente,
                const std::string& arbeitsordner,
                const Laufbedingungen& bedingungen = {});

// The path of the program under test.
std::string Programmpfad();

// The environment entries that make a trainer save `datei` with `inhalt`
// at the `nummer`-th file that the program flushes to disk before putting
// it in place (tests/trainer_einschub.cc; the Linux program only).
// With `pause_ms`, the trainer empties the file at that moment and writes
// `inhalt` that much later.
std::vector<std::string> Trainer_Speichert_Beim(int nummer,
                                                const std::string& datei,
                                                const std::string& inhalt,
                                                int pause_ms = -1);

// True when the program under test is the Windows build (the environment
// variable ZV_WINDOWS is set): saved files and console lines end in CR LF
// and the offline voice is not built in.
bool Windows_Programm();

// `text` with LF line breaks as the program under test writes them.
std::string Mit_Zeilenumbruch(std::string_view text);

}  // namespace zv::test
