// A file system in memory whose every step a test scripts: files held by
// another program for a while, saves at a chosen moment, a replacement
// that gives up halfway, a disk that fills at the n-th write, a file that
// vanishes between a look at it and its read. Time passes only when the
// code under test waits, so each test runs the same way every time and
// at once.
//
// Threading: one thread.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "system/dateisystem.h"

namespace zv::test {

class Skript_Dateisystem : public Dateisystem {
 public:
  using Zeit = std::chrono::milliseconds;
  using Tat = std::function<void(Skript_Dateisystem&)>;
  using Ersetzung = std::function<Einsetzversuch(
      Skript_Dateisystem&, const std::string& ziel, const std::string& neu)>;

  // The files, by path, with their content.
  std::map<std::string, std::string> dateien;
  // Paths that another program holds open: not to be replaced, moved or
  // removed (as on Windows), still readable.
  std::set<std::string> gehalten;
  // Paths that can't be read now (held without sharing).
  std::set<std::string> unlesbar;
  // The folders (the folder "." always stands).
  std::set<std::string> ordner;
  // Folders in which no file can be created (read-only, a teacher's
  // share): creating one there fails with "access denied".
  std::set<std::string> unbeschreibbare_ordner;
  // Files with the write protection set.
  std::set<std::string> schreibgeschuetzt;
  // Paths whose next read finds them gone, though they stand.
  std::set<std::string> verschwindet_beim_lesen;
  // The write (counted from 1 over the whole run) from which on every
  // write fails with a full disk; 0: never.
  int voll_ab_schreiben = 0;
  // Outcomes for the next calls of Ersetzen, in order; once used up, a
  // replacement moves the new file over the old one.
  std::deque<Ersetzung> ersetzungen;
  // Runs right before every attempt to replace or move (after the code
  // under test has asked its condition).
  Tat vor_dem_einsetzen;
  // Runs right after every replacement that succeeded.
  Tat nach_dem_einsetzen;
  // The file system can't keep the replaced file in the same step:
  // Ersetzen_Und_Sichern replaces only.
  bool ohne_tausch = false;
  // Vocabulary files whose lock another run holds.
  std::set<std::string> fremd_gesperrt;
  // Links that another user put beside the files.
  std::set<std::string> fremde_links;
  // The longest name (in bytes) the file system takes.
  std::size_t laengster_name = 255;
  // The folders a rescue may fall back to.
  std::vector<std::string> ausweichordner;
  // The working folder, as the code under test last set it.
  std::string arbeitsordner = ".";
  // Runs when the new file `pfad` is to be created, before it is.
  std::function<void(Skript_Dateisystem&, const std::string& pfad)>
      beim_anlegen;

  // What has happened, in order, for the test to read: "ersetzt X",
  // "verschoben X -> Y", "gelöscht X", "gewartet", "Ordner X",
  // "auf Platte", "gesperrt X", "entsperrt X".
  std::vector<std::string> protokoll;

  // How often each path was read (begun).
  std::map<std::string, int> lesungen;
  // How often each turn (Reihe_Abwarten) was taken.
  std::map<std::string, int> reihen;

  // Time waited so far.
  Zeit Uhr() const { return uhr_; }
  // Runs `tat` once the time waited reaches `zeit`.
  void Um(Zeit zeit, Tat tat) { taten_.emplace(zeit, std::move(tat)); }
  // Changes file `pfad` as another program's save does (new time too).
  void Speichern(const std::string& pfad, const std::string& inhalt);
  // The files whose name holds ".tmp": leftovers of a replacement.
  std::vector<std::string> Temporaere() const;

  // A replacement that gives up after the old file has gone, as
  // ReplaceFileW may (ERROR_UNABLE_TO_MOVE_REPLACEMENT, 1176).
  static Ersetzung Halb_Gescheitert();
  // A replacement that gives up after moving the old file to a name of
  // the system's (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, 1177): it stays
  // there, as "X~alt".
  static Ersetzung Beiseite_Gescheitert();
  // A replacement that fails for a moment with the old file in place
  // (ERROR_UNABLE_TO_REMOVE_REPLACED, a virus scanner).
  static Ersetzung Kurz_Gescheitert();

  std::unique_ptr<Neue_Datei> Anlegen(const std::filesystem::path& pfad,
                                      const std::filesystem::path& vorbild,
                                      std::error_code& fehler) override;
  Einsetzversuch Ersetzen(const std::filesystem::path& ziel,
                          const std::filesystem::path& neu) override;
  Einsetzversuch Ersetzen_Und_Sichern(
      const std::filesystem::path& ziel, const std::filesystem::path& neu,
      const std::filesystem::path& sicherung) override;
  Einsetzversuch Verschieben(const std::filesystem::path& neu,
                             const std::filesystem::path& ziel,
                             bool ueberschreiben) override;
  void Loeschen(const std::filesystem::path& pfad) override;
  bool Vorhanden(const std::filesystem::path& pfad) override;
  bool Ist_Ordner(const std::filesystem::path& pfad) override;
  bool Ist_Datei(const std::filesystem::path& pfad) override;
  std::error_code Ordner_Anlegen(const std::filesystem::path& pfad) override;
  bool Schreibgeschuetzt(const std::filesystem::path& pfad) override;
  void Auf_Platte_Bringen(const std::filesystem::path& pfad) override;
  bool Gehalten(const std::filesystem::path& pfad) override;
  Dateimerkmale Merkmale(std::string_view pfad) override;
  void Lesen(
      std::string_view pfad, std::size_t stueckgroesse,
      const std::function<void(std::string_view, bool)>& verarbeite) override;
  void Warten(Zeit dauer) override;
  std::unique_ptr<Sperre> Sperren(std::string_view pfad) override;
  // Counts each turn in `reihen` and hands it over at once.
  std::unique_ptr<Sperre> Reihe_Abwarten(
      std::string_view pfad, std::chrono::milliseconds frist) override;
  void Verknuepfung_Pruefen(std::string_view pfad) override;
  void Name_Pruefen(std::string_view pfad) override;
  std::filesystem::path Ersetzungsziel(std::string_view pfad) override;
  std::string Absoluter_Pfad(std::string_view pfad) override;
  void Arbeitsordner_Setzen(std::string_view pfad) override;
  std::vector<std::string> Ausweichordner() override { return ausweichordner; }

  // Used by the files this file system writes.
  std::error_code Schreiben(const std::string& pfad, std::string_view stueck);

 private:
  Einsetzversuch Bewegen(const std::string& von, const std::string& nach);

  // The locks this file system's runs hold now.
  std::set<std::string> gesperrt_;
  Zeit uhr_{0};
  long long aenderungen_ = 0;
  std::map<std::string, long long> zeiten_;
  int geschrieben_ = 0;
  std::multimap<Zeit, Tat> taten_;
};

}  // namespace zv::test
