/*
 * Works out per-user folders from the environment anew on each call, keeping no state and creating
 * nothing.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "system/umgebung.h"

namespace zv {

std::string Zwischenspeicher_Ordner() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // Only an absolute path counts there; a relative one is ignored.
  if (xdg != nullptr && xdg[0] == '/') {
    return std::string(xdg) + "/zelvarin-vertonung";
  }
  // Reached too when XDG_CACHE_HOME is relative or empty; HOME must also be absolute, else the
  // result is empty.
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::string(home) + "/.cache/zelvarin-vertonung";
  }
  return {};
}

std::vector<std::string> Ausweichordner() {
  std::vector<std::string> ordner;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') ordner.emplace_back(home);
  std::error_code ec;
  // With ec, a missing temporary folder is skipped instead of throwing, so the home folder is
  // still returned.
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (!ec) ordner.push_back(temp.string());
  return ordner;
}

unsigned long Prozessnummer() { return static_cast<unsigned long>(::getpid()); }

}  // namespace zv
