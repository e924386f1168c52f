#include <unistd.h>

#include <cstdlib>

#include "system/umgebung.h"

namespace zv {

std::string Zwischenspeicher_Ordner() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // Only an absolute path counts there; a relative one is ignored.
  if (xdg != nullptr && xdg[0] == '/') {
    return std::string(xdg) + "/zelvarin-vertonung";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::string(home) + "/.cache/zelvarin-vertonung";
  }
  return {};
}

unsigned long Prozessnummer() { return static_cast<unsigned long>(::getpid()); }

}  // namespace zv
