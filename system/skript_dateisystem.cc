/*
 * Plays a file system out of maps and sets in memory. A new file starts in Anlegen as an empty
 * entry of `dateien`, grows through Schreiben and gets its final name by Ersetzen,
 * Ersetzen_Und_Sichern or Verschieben. These three run the test's hook first and look at
 * `gehalten` after it, so a hook can still change the outcome. Changes are stamped from a counter
 * instead of a clock, and scripted deeds run only inside Warten.
 */
#include "system/skript_dateisystem.h"

#include <algorithm>

#include "system/dateien_intern.h"
#include "system/fehler.h"

namespace zv::test {
namespace {

// The key under which a path is looked up. Nothing is normalised: "a.txt" and "./a.txt" are two
// different files here.
std::string Text(const std::filesystem::path& pfad) { return pfad.string(); }

// Keeps no content itself: each piece goes straight into the entry of `dateien`, visible before
// Abschliessen. The file system must outlive this object.
class Skript_Neue_Datei : public Neue_Datei {
 public:
  Skript_Neue_Datei(Skript_Dateisystem& system, std::string pfad)
      : system_(system), pfad_(std::move(pfad)) {}
  std::error_code Schreiben(std::string_view stueck) override {
    return system_.Schreiben(pfad_, stueck);
  }
  std::error_code Abschliessen(Sicherung) override { return {}; }

 private:
  Skript_Dateisystem& system_;
  std::string pfad_;
};

Einsetzversuch Belegt() {
  Einsetzversuch v;
  v.fehler = std::make_error_code(std::errc::device_or_resource_busy);
  v.voruebergehend = true;
  return v;
}

}  // namespace

void Skript_Dateisystem::Speichern(const std::string& pfad,
                                   const std::string& inhalt) {
  dateien[pfad] = inhalt;
  // A counter tells apart two saves of equal length made at the same moment, which Merkmale would
  // otherwise report alike.
  zeiten_[pfad] = ++aenderungen_;
}

std::vector<std::string> Skript_Dateisystem::Temporaere() const {
  std::vector<std::string> reste;
  for (const auto& [pfad, inhalt] : dateien) {
    if (pfad.find(".tmp") != std::string::npos) reste.push_back(pfad);
  }
  return reste;
}

namespace {

// A replacement that ReplaceFileW gives up with `code`, the old file
// left where `alt_nach` says: in place (empty), gone ("-"), or under
// another name (that suffix).
Skript_Dateisystem::Ersetzung Aufgegeben(int code, std::string was,
                                         std::string alt_nach) {
  // Captures by copy, since the outcome waits in `ersetzungen` long after this call. The new file
  // stays under its own name.
  return
      [=](Skript_Dateisystem& s, const std::string& ziel, const std::string&) {
        if (!alt_nach.empty()) {
          // Copied before the erase below: with "~alt", the content of "a.txt" lives on as
          // "a.txt~alt".
          if (alt_nach != "-") s.dateien[ziel + alt_nach] = s.dateien[ziel];
          s.dateien.erase(ziel);
        }
        s.protokoll.push_back(was + " " + ziel);
        Einsetzversuch v;
        v.fehler = std::error_code(code, std::system_category());
        v.voruebergehend = true;
        return v;
      };
}

}  // namespace

Skript_Dateisystem::Ersetzung Skript_Dateisystem::Halb_Gescheitert() {
  return Aufgegeben(1176, "halb ersetzt", "-");
}

Skript_Dateisystem::Ersetzung Skript_Dateisystem::Beiseite_Gescheitert() {
  return Aufgegeben(1177, "beiseite", "~alt");
}

Skript_Dateisystem::Ersetzung Skript_Dateisystem::Kurz_Gescheitert() {
  return Aufgegeben(1175, "nicht ersetzt", "");
}

std::unique_ptr<Neue_Datei> Skript_Dateisystem::Anlegen(
    const std::filesystem::path& pfad, const std::filesystem::path&,
    std::error_code& fehler) {
  // Before the checks, so that the hook can still take the name or close the folder.
  if (beim_anlegen) beim_anlegen(*this, Text(pfad));
  // A bare name such as "a.txt" has no parent path; its folder counts as ".".
  const std::string eltern =
      pfad.has_parent_path() ? pfad.parent_path().string() : std::string(".");
  if (unbeschreibbare_ordner.contains(eltern)) {
    fehler = std::make_error_code(std::errc::permission_denied);
    return nullptr;
  }
  // Creation is exclusive: an existing file is never emptied, and a folder of that name blocks it
  // too.
  if (dateien.contains(Text(pfad)) || ordner.contains(Text(pfad))) {
    fehler = std::make_error_code(std::errc::file_exists);
    return nullptr;
  }
  Speichern(Text(pfad), "");
  return std::make_unique<Skript_Neue_Datei>(*this, Text(pfad));
}

std::error_code Skript_Dateisystem::Schreiben(const std::string& pfad,
                                              std::string_view stueck) {
  ++geschrieben_;
  // Failed writes count too, and the count spans all files. With 3, writes 1 and 2 are kept and
  // every later one fails, leaving a partly written file.
  if (voll_ab_schreiben > 0 && geschrieben_ >= voll_ab_schreiben) {
    return std::make_error_code(std::errc::no_space_on_device);
  }
  dateien[pfad].append(stueck);
  return {};
}

Einsetzversuch Skript_Dateisystem::Bewegen(const std::string& von,
                                           const std::string& nach) {
  dateien[nach] = std::move(dateien[von]);
  dateien.erase(von);
  // The moved file gets a new stamp, so Merkmale shows a change even where the size is the same.
  zeiten_[nach] = ++aenderungen_;
  return {};
}

Einsetzversuch Skript_Dateisystem::Ersetzen(const std::filesystem::path& ziel,
                                            const std::filesystem::path& neu) {
  if (vor_dem_einsetzen) vor_dem_einsetzen(*this);
  // A held target uses up no scripted outcome; the next attempt still finds it in the queue.
  if (gehalten.contains(Text(ziel))) {
    protokoll.push_back("gehalten " + Text(ziel));
    return Belegt();
  }
  if (!ersetzungen.empty()) {
    const Ersetzung ersetzung = std::move(ersetzungen.front());
    // Taken out of the queue before it runs, so an outcome may itself add to `ersetzungen` or
    // replace again. It writes its own log entry, and `nach_dem_einsetzen` is not run for it.
    ersetzungen.pop_front();
    return ersetzung(*this, Text(ziel), Text(neu));
  }
  protokoll.push_back("ersetzt " + Text(ziel));
  const Einsetzversuch v = Bewegen(Text(neu), Text(ziel));
  if (nach_dem_einsetzen) nach_dem_einsetzen(*this);
  return v;
}

Einsetzversuch Skript_Dateisystem::Ersetzen_Und_Sichern(
    const std::filesystem::path& ziel, const std::filesystem::path& neu,
    const std::filesystem::path&) {
  // Hands over before the hook, which Ersetzen runs itself; otherwise it would run twice for one
  // attempt.
  if (ohne_tausch || !ersetzungen.empty()) return Ersetzen(ziel, neu);
  if (vor_dem_einsetzen) vor_dem_einsetzen(*this);
  if (gehalten.contains(Text(ziel))) {
    protokoll.push_back("gehalten " + Text(ziel));
    return Belegt();
  }
  // An exchange: the old content under the new file's name.
  protokoll.push_back("getauscht " + Text(ziel));
  std::swap(dateien[Text(ziel)], dateien[Text(neu)]);
  zeiten_[Text(ziel)] = ++aenderungen_;
  zeiten_[Text(neu)] = ++aenderungen_;
  if (nach_dem_einsetzen) nach_dem_einsetzen(*this);
  Einsetzversuch v;
  // After the swap the old content stands under the name `neu`, whatever backup path was asked
  // for; the caller learns it from here.
  v.alt = neu;
  return v;
}

Einsetzversuch Skript_Dateisystem::Verschieben(
    const std::filesystem::path& neu, const std::filesystem::path& ziel,
    bool ueberschreiben) {
  if (vor_dem_einsetzen) vor_dem_einsetzen(*this);
  // Unlike in Ersetzen, a hold on the source blocks the move as well.
  if (gehalten.contains(Text(ziel)) || gehalten.contains(Text(neu))) {
    protokoll.push_back("gehalten " + Text(ziel));
    return Belegt();
  }
  if (!ueberschreiben &&
      (dateien.contains(Text(ziel)) || ordner.contains(Text(ziel)))) {
    Einsetzversuch v;
    // A taken name is told by this flag alone, with no log entry.
    v.besetzt = true;
    return v;
  }
  protokoll.push_back("verschoben " + Text(neu) + " -> " + Text(ziel));
  const Einsetzversuch v = Bewegen(Text(neu), Text(ziel));
  if (nach_dem_einsetzen) nach_dem_einsetzen(*this);
  return v;
}

void Skript_Dateisystem::Loeschen(const std::filesystem::path& pfad) {
  if (gehalten.contains(Text(pfad))) return;
  // Only a real removal is logged; a held or missing file passes without a word.
  if (dateien.erase(Text(pfad)) > 0) {
    protokoll.push_back("gelöscht " + Text(pfad));
  }
}

bool Skript_Dateisystem::Vorhanden(const std::filesystem::path& pfad) {
  return dateien.contains(Text(pfad)) || ordner.contains(Text(pfad));
}

bool Skript_Dateisystem::Ist_Ordner(const std::filesystem::path& pfad) {
  return ordner.contains(Text(pfad)) || Text(pfad) == ".";
}

bool Skript_Dateisystem::Ist_Datei(const std::filesystem::path& pfad) {
  return dateien.contains(Text(pfad));
}

std::error_code Skript_Dateisystem::Ordner_Anlegen(
    const std::filesystem::path& pfad) {
  if (Vorhanden(pfad)) return std::make_error_code(std::errc::file_exists);
  const std::filesystem::path eltern = pfad.parent_path();
  // One level at a time: "a/b" needs "a" to stand, while "a" alone has an empty parent and passes.
  if (!eltern.empty() && !Ist_Ordner(eltern)) {
    return std::make_error_code(std::errc::no_such_file_or_directory);
  }
  ordner.insert(Text(pfad));
  protokoll.push_back("Ordner " + Text(pfad));
  return {};
}

bool Skript_Dateisystem::Schreibgeschuetzt(const std::filesystem::path& pfad) {
  return schreibgeschuetzt.contains(Text(pfad));
}

void Skript_Dateisystem::Auf_Platte_Bringen(const std::filesystem::path&) {
  protokoll.push_back("auf Platte");
}

bool Skript_Dateisystem::Gehalten(const std::filesystem::path& pfad) {
  return gehalten.contains(Text(pfad));
}

Dateimerkmale Skript_Dateisystem::Merkmale(std::string_view pfad) {
  const auto datei = dateien.find(std::string(pfad));
  if (datei == dateien.end()) return {};
  // A file put straight into `dateien` has no stamp yet and gets 0 here.
  return {datei->second.size(), zeiten_[datei->first]};
}

void Skript_Dateisystem::Lesen(
    std::string_view pfad, std::size_t stueckgroesse,
    const std::function<void(std::string_view, bool)>& verarbeite) {
  const std::string name(pfad);
  // Counted before the checks, so failed reads count too.
  ++lesungen[name];
  if (unlesbar.contains(name)) {
    throw Fehler("„" + name + "“ ist in einem anderen Programm geöffnet");
  }
  // The erase makes this work once: the next read finds the file again.
  if (verschwindet_beim_lesen.erase(name) > 0 || !dateien.contains(name)) {
    throw Fehler("„" + name + "“ nicht gefunden");
  }
  // A copy, because `verarbeite` may change `dateien` while the pieces still point into the
  // content.
  const std::string inhalt = dateien[name];
  // Ten bytes in pieces of 4 arrive as 4, 4 and 2, then an empty last call with true; an empty
  // file gives that last call alone. `stueckgroesse` must be above 0, or the loop never ends.
  for (std::size_t i = 0; i < inhalt.size(); i += stueckgroesse) {
    verarbeite(std::string_view(inhalt).substr(i, stueckgroesse), false);
  }
  verarbeite({}, true);
}

void Skript_Dateisystem::Warten(Zeit dauer) {
  uhr_ += dauer;
  protokoll.push_back("gewartet");
  // Looks at the earliest deed anew each round, so one added by a deed and already due runs in the
  // same wait. Deeds see the clock at the end of the wait: one set for 100 ms sees 250 after
  // Warten(250).
  while (!taten_.empty() && taten_.begin()->first <= uhr_) {
    Tat tat = std::move(taten_.begin()->second);
    // Removed before it runs, so a deed that waits itself doesn't start again.
    taten_.erase(taten_.begin());
    tat(*this);
  }
}

namespace {

// A lock of this file system: given up when it goes.
class Skript_Sperre : public Sperre {
 public:
  Skript_Sperre(Skript_Dateisystem& system, std::set<std::string>& gesperrt,
                std::string pfad)
      : system_(system), gesperrt_(gesperrt), pfad_(std::move(pfad)) {
    system_.protokoll.push_back("gesperrt " + pfad_);
  }
  // Frees the name for the next Sperren; the lock must go before the file system does.
  ~Skript_Sperre() override {
    gesperrt_.erase(pfad_);
    system_.protokoll.push_back("entsperrt " + pfad_);
  }

 private:
  Skript_Dateisystem& system_;
  std::set<std::string>& gesperrt_;
  std::string pfad_;
};

}  // namespace

std::unique_ptr<Sperre> Skript_Dateisystem::Sperren(std::string_view pfad) {
  const std::string name(pfad);
  // The insert tests and takes the lock in one step; a name locked by another run is never
  // entered. Sperre_Belegt throws, so no lock object arises for a taken name.
  if (fremd_gesperrt.contains(name) || !gesperrt_.insert(name).second) {
    intern::Sperre_Belegt(pfad);
  }
  return std::make_unique<Skript_Sperre>(*this, gesperrt_, name);
}

std::unique_ptr<Sperre> Skript_Dateisystem::Reihe_Abwarten(
    std::string_view pfad, std::chrono::milliseconds) {
  ++reihen[std::string(pfad)];
  return std::make_unique<Sperre>();
}

void Skript_Dateisystem::Verknuepfung_Pruefen(std::string_view pfad) {
  if (fremde_links.contains(std::string(pfad))) {
    intern::Fremde_Verknuepfung(pfad);
  }
}

void Skript_Dateisystem::Name_Pruefen(std::string_view pfad) {
  // Only the last part of the path counts: with the limit 255, a name of 255 bytes passes and one
  // of 256 doesn't.
  if (Pfad(pfad).filename().string().size() > laengster_name) {
    intern::Schreibfehler(pfad,
                          std::make_error_code(std::errc::filename_too_long));
  }
}

std::filesystem::path Skript_Dateisystem::Ersetzungsziel(
    std::string_view pfad) {
  Verknuepfung_Pruefen(pfad);
  return Pfad(pfad);
}

std::string Skript_Dateisystem::Absoluter_Pfad(std::string_view pfad) {
  return std::string(pfad);
}

void Skript_Dateisystem::Arbeitsordner_Setzen(std::string_view pfad) {
  // Only recorded: paths are not resolved against it.
  arbeitsordner = pfad;
  protokoll.push_back("Arbeitsordner " + arbeitsordner);
}

}  // namespace zv::test
