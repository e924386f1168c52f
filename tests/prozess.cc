#include "tests/prozess.h"

#include <fcntl.h>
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

std::string Ohne_Cr(std::string s) {
  std::string ergebnis;
  ergebnis.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    ergebnis += s[i];
  }
  return ergebnis;
}

}  // namespace

Lauf Ausfuehren(const std::vector<std::string>& argumente,
                const std::string& arbeitsordner,
                const Laufbedingungen& bedingungen) {
  std::vector<std::string> befehl;
  if (const char* emulator = std::getenv("ZV_EMULATOR");
      emulator && *emulator) {
    befehl.push_back(emulator);
  }
  const char* programm = std::getenv("ZV_PROGRAMM");
  befehl.push_back(programm && *programm ? programm : ZV_PROGRAMM_PFAD);
  befehl.insert(befehl.end(), argumente.begin(), argumente.end());

  Arbeitsordner ausgaben;
  const std::string aus_datei = ausgaben / "aus",
                    fehler_datei = ausgaben / "fehler";

  // Created here, so that they exist even when the child is killed before
  // it gets to them.
  Schreiben(aus_datei, "");
  Schreiben(fehler_datei, "");
  const pid_t kind = ::fork();
  if (kind < 0) throw std::runtime_error("fork failed");
  if (kind == 0) {
    const int aus =
        ::open(aus_datei.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int fehler =
        ::open(fehler_datei.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int null = ::open("/dev/null", O_RDONLY);
    if (aus < 0 || fehler < 0 || null < 0 ||
        ::chdir(arbeitsordner.c_str()) != 0) {
      ::_exit(126);
    }
    ::dup2(null, 0);
    ::dup2(aus, 1);
    ::dup2(fehler, 2);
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
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(125);
    }
    std::vector<char*> argv;
    for (auto& a : befehl) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }

  int status = 0;
  const auto start = std::chrono::steady_clock::now();
  const auto ende = start + std::chrono::seconds(bedingungen.zeitgrenze_s);
  for (;;) {
    const pid_t r = ::waitpid(kind, &status, WNOHANG);
    if (r == kind) break;
    const auto jetzt = std::chrono::steady_clock::now();
    if (bedingungen.toeten_nach_ms >= 0 &&
        jetzt - start >=
            std::chrono::milliseconds(bedingungen.toeten_nach_ms)) {
      ::kill(kind, SIGKILL);
      ::waitpid(kind, &status, 0);
      break;
    }
    if (jetzt > ende) {
      ::kill(kind, SIGKILL);
      ::waitpid(kind, &status, 0);
      throw std::runtime_error("program did not end in time: a hang");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Lauf lauf;
  lauf.status =
      WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  lauf.aus_roh = Lesen(aus_datei);
  lauf.aus = Ohne_Cr(lauf.aus_roh);
  lauf.fehler = Ohne_Cr(Lesen(fehler_datei));
  return lauf;
}

bool Windows_Programm() {
  const char* w = std::getenv("ZV_WINDOWS");
  return w != nullptr && *w != '\0';
}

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
