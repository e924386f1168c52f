// Helpers shared by the tests: a scratch folder and whole-file access.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace zv::test {

// A fresh, empty folder that is removed with everything in it when the
// object goes out of scope.
class Arbeitsordner {
 public:
  Arbeitsordner();
  ~Arbeitsordner();
  Arbeitsordner(const Arbeitsordner&) = delete;
  Arbeitsordner& operator=(const Arbeitsordner&) = delete;

  const std::filesystem::path& Pfad() const { return pfad_; }
  // The path of `name` (UTF-8) inside the folder, as a UTF-8 text.
  std::string operator/(std::string_view name) const;

 private:
  std::filesystem::path pfad_;
};

void Schreiben(const std::filesystem::path& pfad, std::string_view inhalt);
std::string Lesen(const std::filesystem::path& pfad);

// The names of the entries of folder `pfad` (in UTF-8), sorted, joined by
// blanks; "(fehlt)" where there is no such folder.
std::string Ordnerinhalt(const std::filesystem::path& pfad);

// `text` with each LF as the tool writes line breaks in saved files: CR LF
// on Windows.
std::string Mit_Zeilenumbruch_Der_Plattform(std::string_view text);

// The message of the Fehler that `tun` throws, or "(kein Fehler)".
std::string Fehlermeldung(const std::function<void()>& tun);

// A few MPEG-1 Layer III frames of silence: a small but valid MP3.
std::string Test_Mp3();

// Test_Mp3 with an ID3v1 tag at the end whose title is `titel` (at most
// 30 bytes): a valid MP3 that tells which text it stands for.
std::string Test_Mp3(std::string_view titel);

// `fehler` without the last line a voicing run ends with ("Fertig: 3
// Vokabeln vertont."), for tests about what comes before it.
inline std::string Ohne_Bilanz(const std::string& fehler) {
  const std::size_t zeile = fehler.rfind("Fertig: ");
  // After a line of its own, or after the status line was cleared.
  if (zeile == std::string::npos ||
      (zeile > 0 && fehler[zeile - 1] != '\n' && fehler[zeile - 1] != '\r') ||
      fehler.find('\n', zeile) + 1 != fehler.size()) {
    return fehler;
  }
  return fehler.substr(0, zeile);
}

}  // namespace zv::test
