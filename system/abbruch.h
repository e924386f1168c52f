// Interruptions of a run: Ctrl-C, SIGTERM, SIGHUP, or the console window
// being closed. The run then ends at once with a German message and exit
// status 130, after removing the files that must not stay half written.
#pragma once

#include <filesystem>

namespace zv {

// The exit status of an interrupted run (as after Ctrl-C in a shell).
inline constexpr int kAbbruchStatus = 130;

// The message an interrupted run leaves on the error stream.
inline constexpr const char* kAbbruchMeldung =
    "Fehler: Der Lauf wurde abgebrochen. Es bleibt keine halb geschriebene "
    "Datei zurück.";

// Installs the handling of interruptions for the whole process. Call once,
// early in main. A pipe on standard output that its reader closes is no
// interruption: writing to it fails, and the run goes on.
void Abbruch_Abfangen();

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

namespace intern {
// What an interruption does to the registered files, without ending the
// process (for tests).
void Abbruch_Aufraeumen();
}  // namespace intern

}  // namespace zv
