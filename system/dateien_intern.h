// Pieces that the POSIX and the Windows file access share.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>
#include <thread>

#include "system/dateien.h"
#include "system/dateisystem.h"
#include "system/umgebung.h"

namespace zv::intern {

// The longest name of a file that file systems allow: 255 bytes on Linux,
// 255 UTF-16 characters on Windows (a path's `native()` counts either).
inline constexpr std::size_t kLaengsterName = 255;

[[noreturn]] void Lesefehler(std::string_view pfad, std::error_code ec);
[[noreturn]] void Schreibfehler(std::string_view pfad, std::error_code ec);
[[noreturn]] void Ordnerfehler(std::string_view pfad, std::error_code ec);

// Ends the run: the link `pfad` is another user's (see
// Verknuepfung_Pruefen).
[[noreturn]] void Fremde_Verknuepfung(std::string_view pfad);

// Ends the run: another run holds the lock on vocabulary file `pfad`.
[[noreturn]] void Sperre_Belegt(std::string_view pfad);

// Creates the one folder `pfad`: true when it was made, false with `ec`
// unset when something already stands there, false with `ec` set on
// failure.
bool Ordner_Erzeugen(std::string_view pfad, std::error_code& ec);

// The file that replacing `pfad` writes: `pfad` itself, or the file a
// link at `pfad` points to (a Fehler for another user's link, see
// Verknuepfung_Pruefen).
std::filesystem::path Ersetzungsziel(std::string_view pfad);

// A fresh name for the temporary file that will replace `ziel`, in the
// same folder, unique within process `prozess`.
std::filesystem::path Temporaerer_Pfad(const std::filesystem::path& ziel,
                                       unsigned long prozess);

// What the file systems of both systems share: the look at a file, its
// read, and the wait.
class System_Dateisystem_Basis : public Dateisystem {
 public:
  Dateimerkmale Merkmale(std::string_view pfad) override {
    return Dateimerkmale_Ermitteln(pfad);
  }
  void Lesen(
      std::string_view pfad, std::size_t stueckgroesse,
      const std::function<void(std::string_view, bool)>& verarbeite) override {
    Datei_Stueckweise_Lesen(pfad, stueckgroesse, verarbeite);
  }
  void Warten(std::chrono::milliseconds dauer) override {
    std::this_thread::sleep_for(dauer);
  }
  bool Ist_Datei(const std::filesystem::path& pfad) override {
    return zv::Ist_Datei(Pfadtext(pfad));
  }
  std::error_code Ordner_Anlegen(const std::filesystem::path& pfad) override {
    std::error_code ec;
    if (!Ordner_Erzeugen(Pfadtext(pfad), ec) && !ec) {
      ec = std::make_error_code(std::errc::file_exists);
    }
    return ec;
  }
  bool Schreibgeschuetzt(const std::filesystem::path& pfad) override {
    return Ist_Schreibgeschuetzt(Pfadtext(pfad));
  }
  void Auf_Platte_Bringen(const std::filesystem::path& pfad) override {
    zv::Auf_Platte_Bringen(Pfadtext(pfad));
  }
  std::unique_ptr<Sperre> Sperren(std::string_view pfad) override;
  std::unique_ptr<Sperre> Reihe_Abwarten(
      std::string_view pfad, std::chrono::milliseconds frist) override;
  void Verknuepfung_Pruefen(std::string_view pfad) override {
    zv::Verknuepfung_Pruefen(pfad);
  }
  void Name_Pruefen(std::string_view pfad) override { zv::Name_Pruefen(pfad); }
  std::filesystem::path Ersetzungsziel(std::string_view pfad) override {
    return intern::Ersetzungsziel(pfad);
  }
  std::string Absoluter_Pfad(std::string_view pfad) override {
    return zv::Absoluter_Pfad(pfad);
  }
  void Arbeitsordner_Setzen(std::string_view pfad) override {
    zv::Arbeitsordner_Setzen(pfad);
  }
  std::vector<std::string> Ausweichordner() override {
    return zv::Ausweichordner();
  }
};

// This process's number, for names of its own.
unsigned long Prozessnummer();

}  // namespace zv::intern
