// Interruptions of a run: Ctrl-C, SIGTERM, SIGHUP, or the console window
// being closed. The run then ends at once with a German message and exit
// status 130, after removing the files that must not stay half written.
//
// Threading: on POSIX systems the cleanup runs in the signal handler, on
// the thread that was interrupted, and touches only plain memory and
// async-signal-safe calls; on Windows it runs on a thread of the system's
// own, beside the run. On both, it waits while an Abbruch_Aufschieben
// lives (an attempt to put a file in place), so that it never removes a
// file beside a replacement in progress. The message goes to the error
// stream as it was when Abbruch_Abfangen ran, also while a library has
// pointed the standard one elsewhere.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace zv {

// The exit status of an interrupted run (as after Ctrl-C in a shell).
inline constexpr int kAbbruchStatus = 130;

// The message an interrupted run leaves on the error stream before any
// file is worked on: a stop the learner asked for, nothing changed.
inline constexpr const char* kAbbruchMeldung =
    "Abgebrochen. Es wurde nichts verändert.";

// Installs the handling of interruptions for the whole process. Call once,
// early in main, on the thread that does the run. A pipe on standard output
// that its reader closes is no interruption: writing to it fails, and the
// run goes on.
void Abbruch_Abfangen();

// The message an interruption leaves from now on, in place of the one
// before (kAbbruchMeldung until the first call): what became of the file
// being worked on. Broken between words to the terminal's width as
// Abbruch_Statuszeile last told it. At most 2000 bytes.
void Abbruchmeldung_Setzen(std::string_view meldung);

// The status line now takes `zeichen` characters at the bottom of a
// terminal that gives lines `breite` characters (0: none is shown): an
// interruption clears them before its message, so that no half of it
// stays above.
void Abbruch_Statuszeile(std::size_t zeichen, std::size_t breite);

// After Ctrl-C the console window waits, showing `pausenzeile`, until
// Enter is pressed, and the run stands still meanwhile: for a window
// opened for this run alone, which would close before the message could
// be read. Windows only; elsewhere nothing changes.
void Abbruch_Mit_Pause(std::string_view pausenzeile);

// While it lives, an interruption of the run removes the file at `pfad`
// before the process ends. With `solange_da`, only while a file stands at
// that path: a new file that is to replace it is the only copy of its
// content once the old one has gone (Windows' ReplaceFileW may remove it
// and then fail), and is kept. At most a few such files at a time (one
// being written, the lock file); the constructor does nothing for a path
// that doesn't fit.
class Beim_Abbruch_Loeschen {
 public:
  explicit Beim_Abbruch_Loeschen(const std::filesystem::path& pfad,
                                 const std::filesystem::path& solange_da = {});
  ~Beim_Abbruch_Loeschen();
  Beim_Abbruch_Loeschen(const Beim_Abbruch_Loeschen&) = delete;
  Beim_Abbruch_Loeschen& operator=(const Beim_Abbruch_Loeschen&) = delete;

 private:
  int platz_ = -1;
};

// While it lives, an interruption waits: its cleanup runs once the object
// is gone. For the few system calls that put one file in place; nested
// use is allowed.
class Abbruch_Aufschieben {
 public:
  Abbruch_Aufschieben();
  ~Abbruch_Aufschieben();
  Abbruch_Aufschieben(const Abbruch_Aufschieben&) = delete;
  Abbruch_Aufschieben& operator=(const Abbruch_Aufschieben&) = delete;
};

namespace intern {
// What an interruption does to the registered files, without ending the
// process (for tests).
void Abbruch_Aufraeumen();
// True on the thread that holds an Abbruch_Aufschieben now (for tests).
bool Abbruch_Aufgeschoben();
}  // namespace intern

}  // namespace zv
