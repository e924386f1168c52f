#include "tests/testhilfen.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "system/fehler.h"

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace zv::test {

namespace {

// Removes folder `pfad` with everything in it; on Windows also where it
// is deeper than the old limit of 260 characters.
void Entfernen(const std::filesystem::path& pfad) {
  std::error_code ec;
  std::filesystem::remove_all(pfad, ec);
#ifdef _WIN32
  if (std::filesystem::exists(pfad, ec)) {
    std::filesystem::remove_all(
        L"\\\\?\\" + std::filesystem::absolute(pfad).wstring(), ec);
  }
#endif
}

}  // namespace

Arbeitsordner::Arbeitsordner() {
  static std::atomic<int> zaehler{0};
  // A folder left by an earlier run with the same process number (they
  // come round again) and that can't be cleared is passed by.
  for (;;) {
    pfad_ = std::filesystem::temp_directory_path() /
            ("zv-test-" + std::to_string(getpid()) + "-" +
             std::to_string(zaehler++));
    Entfernen(pfad_);
    std::error_code ec;
    if (!std::filesystem::exists(pfad_, ec)) break;
  }
  std::filesystem::create_directories(pfad_);
}

Arbeitsordner::~Arbeitsordner() { Entfernen(pfad_); }

namespace {

std::string Utf8(const std::filesystem::path& pfad) {
  const std::u8string u8 = pfad.u8string();
  return std::string(u8.begin(), u8.end());
}

}  // namespace

std::string Arbeitsordner::operator/(std::string_view name) const {
  return Utf8(pfad_ / std::u8string(name.begin(), name.end()));
}

void Schreiben(const std::filesystem::path& pfad, std::string_view inhalt) {
  std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
  aus.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
  if (!aus) throw std::runtime_error("cannot write " + pfad.string());
}

std::string Lesen(const std::filesystem::path& pfad) {
  std::ifstream ein(pfad, std::ios::binary);
  if (!ein) throw std::runtime_error("cannot read " + pfad.string());
  std::ostringstream s;
  s << ein.rdbuf();
  return s.str();
}

std::string Ordnerinhalt(const std::filesystem::path& pfad) {
  if (!std::filesystem::exists(pfad)) return "(fehlt)";
  std::vector<std::string> namen;
  for (const auto& e : std::filesystem::directory_iterator(pfad)) {
    namen.push_back(Utf8(e.path().filename()));
  }
  std::sort(namen.begin(), namen.end());
  std::string ergebnis;
  for (const auto& n : namen) {
    if (!ergebnis.empty()) ergebnis += ' ';
    ergebnis += n;
  }
  return ergebnis;
}

std::string Mit_Zeilenumbruch_Der_Plattform(std::string_view text) {
  std::string s;
  for (char c : text) {
#ifdef _WIN32
    if (c == '\n') s += '\r';
#endif
    s += c;
  }
  return s;
}

std::string Fehlermeldung(const std::function<void()>& tun) {
  try {
    tun();
  } catch (const Fehler& f) {
    return f.what();
  }
  return "(kein Fehler)";
}

std::string Test_Mp3() {
  // Frame header: MPEG-1, Layer III, no CRC, 128 kbit/s, 44100 Hz, joint
  // stereo. A frame of 417 bytes whose side information is all zero
  // decodes as silence.
  std::string frame(417, '\0');
  frame[0] = '\xFF';
  frame[1] = '\xFB';
  frame[2] = '\x90';
  frame[3] = '\x64';
  std::string mp3;
  for (int i = 0; i < 4; ++i) mp3 += frame;
  return mp3;
}

std::string Test_Mp3(std::string_view titel) {
  std::string tag(128, '\0');
  tag.replace(0, 3, "TAG");
  tag.replace(3, std::min<std::size_t>(titel.size(), 30), titel.substr(0, 30));
  return Test_Mp3() + tag;
}

}  // namespace zv::test
