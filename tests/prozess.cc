/*
 * Starts the program under test as a child process, directly or through an emulator, and gathers
 * its output and exit status. The constructor prepares command line, environment, output files
 * and, if asked, a pseudo-terminal, and then forks. Warten() polls until the child ends, is killed
 * as planned or overruns its time, and beendet_ tells the destructor whether there is still a
 * child to kill and reap.
 */
#include "tests/prozess.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "tests/testhilfen.h"

namespace zv::test {
namespace {

// Drops a CR only where an LF follows it, so a lone CR stays, even as the last character.
std::string Ohne_Cr(std::string s) {
  std::string ergebnis;
  ergebnis.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    ergebnis += s[i];
  }
  return ergebnis;
}

// Sets a per-user environment variable in the Wine prefix through
// `emulator`.
void Windows_Variable_Setzen(const std::string& emulator,
                             const std::string& name, const std::string& wert) {
  const pid_t kind = ::fork();
  if (kind == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execlp(emulator.c_str(), emulator.c_str(), "reg", "add",
             "HKCU\\Volatile Environment", "/v", name.c_str(), "/d",
             wert.c_str(), "/f", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Waits for the command to finish, so that the registry is written before the program under test
  // starts.
  if (kind > 0) ::waitpid(kind, nullptr, 0);
}

}  // namespace

std::string Programmpfad() {
  const char* programm = std::getenv("ZV_PROGRAMM");
  // A variable that is set but empty counts as not set and gives the path built in at compile
  // time.
  return programm && *programm ? programm : ZV_PROGRAMM_PFAD;
}

std::vector<std::string> Trainer_Speichert_Beim(int nummer,
                                                const std::string& datei,
                                                const std::string& inhalt,
                                                int pause_ms) {
  std::vector<std::string> umgebung = {
      "LD_PRELOAD=" ZV_TRAINER_EINSCHUB,
      // The sanitizers' runtime would insist on coming first.
      "ASAN_OPTIONS=verify_asan_link_order=0",
      "ZV_TRAINER_BEI=" + std::to_string(nummer), "ZV_TRAINER_DATEI=" + datei,
      "ZV_TRAINER_INHALT=" + inhalt};
  // A negative pause leaves the variable out altogether, while 0 is passed on.
  if (pause_ms >= 0) {
    umgebung.push_back("ZV_TRAINER_PAUSE=" + std::to_string(pause_ms));
  }
  return umgebung;
}

Hintergrundlauf::Hintergrundlauf(const std::vector<std::string>& argumente,
                                 const std::string& arbeitsordner,
                                 const Laufbedingungen& bedingungen)
    : bedingungen_(bedingungen), start_(std::chrono::steady_clock::now()) {
  std::vector<std::string> befehl;
  if (const char* emulator = std::getenv("ZV_EMULATOR");
      emulator && *emulator) {
    befehl.push_back(emulator);
  }
  befehl.push_back(bedingungen.programm.empty() ? Programmpfad()
                                                : bedingungen.programm);
  befehl.insert(befehl.end(), argumente.begin(), argumente.end());

  aus_datei_ = ausgaben_ / "aus";
  fehler_datei_ = ausgaben_ / "fehler";
  std::string zwischenspeicher = bedingungen.zwischenspeicher;
  // Without a folder of the caller's, the cache lies beside this run's output files.
  if (zwischenspeicher.empty()) zwischenspeicher = ausgaben_ / "cache";
  // Wine shows the Linux root as drive Z:.
  std::string windows_pfad = "Z:" + zwischenspeicher;
  // "/tmp/a/cache" becomes "Z:\tmp\a\cache".
  for (char& c : windows_pfad) {
    if (c == '/') c = '\\';
  }
  if (const char* emulator = std::getenv("ZV_EMULATOR");
      Windows_Programm() && emulator && *emulator) {
    // Wine sets LOCALAPPDATA from the registry of its prefix, whatever the
    // environment says: the folder goes there, for this run.
    Windows_Variable_Setzen(emulator, "LOCALAPPDATA",
                            bedingungen.ohne_lokale_daten ? "" : windows_pfad);
  }
  int sklave = -1;
  struct winsize groesse {};
  groesse.ws_col = bedingungen.terminal_breite;
  // With no width given, rows and columns are both 0, which is how a terminal says that its size
  // is unknown.
  groesse.ws_row = bedingungen.terminal_breite > 0 ? 24 : 0;
  if (bedingungen.fehler_am_terminal &&
      ::openpty(&terminal_, &sklave, nullptr, nullptr, &groesse) != 0) {
    throw std::runtime_error("openpty failed");
  }
  // Created here, so that they exist even when the child is killed before
  // it gets to them.
  Schreiben(aus_datei_, "");
  Schreiben(fehler_datei_, "");
  // Everything the child needs is made here: between fork and exec it may
  // not allocate (another thread of the tests may hold the allocator's
  // lock at the fork, and the child would wait for it forever).
  std::vector<char*> argv;
  // These pointers reach into the strings of befehl, which may not change before the exec.
  for (auto& a : befehl) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> umgebung;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view eintrag(*e);
    // Inherited entries that are set anew below are left out, as a name listed twice could still
    // yield its old value.
    bool ersetzt = eintrag.starts_with("XDG_CACHE_HOME=") ||
                   eintrag.starts_with("LOCALAPPDATA=");
    for (const std::string& neu : bedingungen.umgebung) {
      // The name keeps its "=", so "LANG=C" replaces "LANG=de" but not "LANGUAGE=de". Each entry
      // must therefore contain a "=".
      const std::string_view name =
          std::string_view(neu).substr(0, neu.find('=') + 1);
      ersetzt = ersetzt || eintrag.starts_with(name);
    }
    if (!ersetzt) umgebung.emplace_back(eintrag);
  }
  umgebung.insert(umgebung.end(), bedingungen.umgebung.begin(),
                  bedingungen.umgebung.end());
  umgebung.push_back("XDG_CACHE_HOME=" + zwischenspeicher);
  umgebung.push_back("LOCALAPPDATA=" +
                     (bedingungen.ohne_lokale_daten ? "" : windows_pfad));
  std::vector<char*> envp;
  for (auto& e : umgebung) envp.push_back(e.data());
  envp.push_back(nullptr);
  // A pipe without a reader: every write to it fails.
  int leitung[2] = {-1, -1};
  if (bedingungen.ausgabe == Laufbedingungen::Ausgabe::kGeschlosseneLeitung) {
    if (::pipe(leitung) != 0) throw std::runtime_error("pipe failed");
    ::close(leitung[0]);
  }
  // Opening /dev/full works, but each write to it fails as on a full disk.
  const char* ausgabedatei =
      bedingungen.ausgabe == Laufbedingungen::Ausgabe::kVoll
          ? "/dev/full"
          : aus_datei_.c_str();
  kind_ = ::fork();
  if (kind_ < 0) throw std::runtime_error("fork failed");
  if (kind_ == 0) {
    const int aus =
        leitung[1] >= 0
            ? leitung[1]
            : ::open(ausgabedatei, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int fehler =
        ::open(fehler_datei_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = ::open("/dev/null", O_RDONLY);
    // Failures before the program runs have exit codes of their own, which Warten() passes on: 126
    // here, 125 for the change of user, 127 when the exec fails.
    if (aus < 0 || fehler < 0 || null < 0 ||
        ::chdir(arbeitsordner.c_str()) != 0) {
      ::_exit(126);
    }
    ::dup2(null, 0);
    ::dup2(aus, 1);
    ::dup2(sklave >= 0 ? sklave : fehler, 2);
    // With SIGXFSZ ignored, which lasts across the exec, a write beyond the limit fails with an
    // error instead of killing the program. The limit also holds for the files that take its
    // output.
    if (bedingungen.dateigroesse >= 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlim_t grenze = static_cast<rlim_t>(bedingungen.dateigroesse);
      struct rlimit r = {grenze, grenze};
      ::setrlimit(RLIMIT_FSIZE, &r);
    }
    if (bedingungen.speicher >= 0) {
      const rlim_t grenze = static_cast<rlim_t>(bedingungen.speicher);
      struct rlimit r = {grenze, grenze};
      ::setrlimit(RLIMIT_AS, &r);
    }
    if (bedingungen.als_niemand && ::getuid() == 0) {
      // The group goes first: once the user is changed, the process no longer has the right to
      // change its group.
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(125);
    }
    ::execvpe(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  // The parent must give up its copy of the child's side, or reading the terminal would not report
  // the end once the program has closed its own.
  if (sklave >= 0) ::close(sklave);
  if (leitung[1] >= 0) ::close(leitung[1]);
}

Hintergrundlauf::~Hintergrundlauf() {
  // After a wait has reaped the child its process id may belong to another process, so it is
  // signalled only while beendet_ is false.
  if (!beendet_) {
    ::kill(kind_, SIGKILL);
    ::waitpid(kind_, nullptr, 0);
  }
  if (terminal_ >= 0) ::close(terminal_);
}

void Hintergrundlauf::Terminal_Lesen() {
  if (terminal_ < 0) return;
  char puffer[4096];
  for (;;) {
    pollfd p{terminal_, POLLIN, 0};
    // A timeout of 0 takes what is there and returns at once, so Warten() can call this in its
    // loop.
    if (::poll(&p, 1, 0) <= 0) return;
    const ssize_t n = ::read(terminal_, puffer, sizeof puffer);
    if (n <= 0) return;  // EIO once the program has closed its side
    terminal_text_.append(puffer, static_cast<std::size_t>(n));
  }
}

void Hintergrundlauf::Signal(int signal) { ::kill(kind_, signal); }

std::string Hintergrundlauf::Ausgabe_Bisher() const {
  return Lesen(aus_datei_);
}

Lauf Hintergrundlauf::Warten() {
  int status = 0;
  // The limit counts from the construction, not from this call: with 10 s allowed and 4 s gone by,
  // 6 s are left.
  const auto ende = start_ + std::chrono::seconds(bedingungen_.zeitgrenze_s);
  for (;;) {
    // Read in each round, since a terminal buffers little and the program would block on a write
    // if no one emptied it.
    Terminal_Lesen();
    const pid_t r = ::waitpid(kind_, &status, WNOHANG);
    if (r == kind_) break;
    const auto jetzt = std::chrono::steady_clock::now();
    // This kill is part of the test, so it leads to a normal result and not to an exception; a
    // negative value turns it off.
    if (bedingungen_.toeten_nach_ms >= 0 &&
        jetzt - start_ >=
            std::chrono::milliseconds(bedingungen_.toeten_nach_ms)) {
      ::kill(kind_, SIGKILL);
      ::waitpid(kind_, &status, 0);
      break;
    }
    if (jetzt > ende) {
      ::kill(kind_, SIGKILL);
      ::waitpid(kind_, &status, 0);
      // Set before the throw, so that the destructor doesn't signal and reap the child a second
      // time.
      beendet_ = true;
      throw std::runtime_error("program did not end in time: a hang");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  beendet_ = true;
  Lauf lauf;
  // Follows the shell's way: exit code 3 stays 3, and a death by SIGKILL, signal 9, gives 137.
  lauf.status =
      WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  lauf.aus_roh = Lesen(aus_datei_);
  lauf.aus = Ohne_Cr(lauf.aus_roh);
  // Fetches what the program wrote between the last round's read and its end.
  Terminal_Lesen();
  // From a terminal, everything as it came: the status line lives by CR.
  lauf.fehler = terminal_ >= 0 ? terminal_text_ : Ohne_Cr(Lesen(fehler_datei_));
  return lauf;
}

Lauf Ausfuehren(const std::vector<std::string>& argumente,
                const std::string& arbeitsordner,
                const Laufbedingungen& bedingungen) {
  // The temporary lives until the result is made, and its destructor then finds the child already
  // reaped.
  return Hintergrundlauf(argumente, arbeitsordner, bedingungen).Warten();
}

bool Windows_Programm() {
  const char* w = std::getenv("ZV_WINDOWS");
  return w != nullptr && *w != '\0';
}

// Turns LF into CR LF for a Windows program and leaves the text as it is otherwise. The text
// should come with bare LF, as an existing CR LF would get a second CR.
std::string Mit_Zeilenumbruch(std::string_view text) {
  if (!Windows_Programm()) return std::string(text);
  std::string s;
  for (char c : text) {
    if (c == '\n') s += '\r';
    s += c;
  }
  return s;
}

}  // namespace zv::test
