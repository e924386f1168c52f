// A vocabulary trainer that saves its file at one exact moment of a run,
// loaded into the program under test with LD_PRELOAD (Linux only). At the
// ZV_TRAINER_BEI-th call of fsync (the tool flushes each saved file before
// it takes its place) it writes ZV_TRAINER_INHALT to ZV_TRAINER_DATEI,
// as a trainer saving new results would, and then lets the call go on.
// With ZV_TRAINER_PAUSE (milliseconds) it empties the file at once and
// writes the content only after that pause, on a thread of its own, as a
// trainer does that saves in place.
// With ZV_SCHREIBEN_NULL set, every write to a temporary file of the tool
// (a name with ".zv-") reports success with 0 bytes written, as a faulty
// network drive may.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

std::atomic<int> aufrufe{0};

void Schreiben(const char* datei, const char* inhalt) {
  const int fd = ::open(datei, O_WRONLY | O_TRUNC);
  if (fd < 0) return;
  (void)!::write(fd, inhalt, std::strlen(inhalt));
  ::close(fd);
}

void Trainer_Speichert() {
  const char* datei = std::getenv("ZV_TRAINER_DATEI");
  const char* inhalt = std::getenv("ZV_TRAINER_INHALT");
  if (datei == nullptr || inhalt == nullptr) return;
  const char* pause = std::getenv("ZV_TRAINER_PAUSE");
  if (pause == nullptr) {
    Schreiben(datei, inhalt);
    return;
  }
  Schreiben(datei, "");
  std::thread([datei, inhalt, ms = std::atoi(pause)] {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    Schreiben(datei, inhalt);
  }).detach();
}

}  // namespace

extern "C" ssize_t write(int fd, const void* daten, size_t anzahl) {
  using Write = ssize_t (*)(int, const void*, size_t);
  static const Write echt =
      reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
  if (std::getenv("ZV_SCHREIBEN_NULL") != nullptr && anzahl > 0) {
    char name[4096];
    const std::string verweis = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(verweis.c_str(), name, sizeof name - 1);
    if (n > 0) {
      name[n] = '\0';
      if (std::strstr(name, ".zv-") != nullptr) return 0;
    }
  }
  return echt(fd, daten, anzahl);
}

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  static const Fsync echt =
      reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
  const char* bei = std::getenv("ZV_TRAINER_BEI");
  if (bei != nullptr && ++aufrufe == std::atoi(bei)) Trainer_Speichert();
  return echt(fd);
}
