// The parts of the file access that the standard library covers on every
// platform. The parts that need the operating system directly live in
// dateien_posix.cc and dateien_windows.cc.
#include "system/dateien.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

#include "system/dateien_intern.h"
#include "system/fehler.h"

namespace zv {
namespace intern {

namespace {

// A failure of the system, `ec` told in `meldung`, with its cause where
// the caller may decide by it.
Fehler Systemfehler(std::string meldung, std::error_code ec) {
  // Permission denied, operation not permitted and a read-only drive give kVerweigert; a full
  // disk, say, gives kSonstige.
  return Fehler(meldung, Fehler::Art::kEndgueltig,
                Zugriff_Verweigert(ec) ? Fehler::Ursache::kVerweigert
                                       : Fehler::Ursache::kSonstige);
}

}  // namespace

// Does not return, like the two functions below: callers can end a failed path with the call. The
// message puts its own full stop after the description.
void Lesefehler(std::string_view pfad, std::error_code ec) {
  throw Systemfehler(
      "Die Datei „" + std::string(pfad) +
          "“ kann nicht gelesen werden: " + Fehlerbeschreibung(ec) + ".",
      ec);
}

void Ordnerfehler(std::string_view pfad, std::error_code ec) {
  throw Systemfehler(
      "Der Ordner „" + std::string(pfad) +
          "“ kann nicht angelegt werden: " + Fehlerbeschreibung(ec) + ".",
      ec);
}

void Schreibfehler(std::string_view pfad, std::error_code ec) {
  throw Systemfehler(
      "Die Datei „" + std::string(pfad) +
          "“ kann nicht geschrieben werden: " + Fehlerbeschreibung(ec) + ".",
      ec);
}

std::filesystem::path Ersetzungsziel(std::string_view pfad) {
  const std::filesystem::path ziel = Pfad(pfad);
#ifdef _WIN32
  return ziel;  // links are followed by the system's calls themselves
#endif
  std::error_code ec;
  if (std::filesystem::is_symlink(ziel, ec)) {
    // Checked before the link is resolved: a link that must not be followed throws here, so its
    // target is not used.
    Verknuepfung_Pruefen(pfad);
    // Resolves a chain of links to its end, so that a replacement lands on the real file and the
    // link stays. Where that fails, as for a link leading nowhere, the path of the link itself is
    // returned.
    const std::filesystem::path aufgeloest =
        std::filesystem::canonical(ziel, ec);
    if (!ec) return aufgeloest;
  }
  return ziel;
}

// The counter gives a new name on each call, which the retry in Atomare_Datei relies on; the
// process number keeps runs at the same time apart. For "a/liste.vok2", process 812 and counter 0
// the result is "a/.liste.vok2.zv-812-0.tmp". It stays in the target's folder, since a rename in
// one step needs the same file system.
std::filesystem::path Temporaerer_Pfad(const std::filesystem::path& ziel,
                                       unsigned long prozess) {
  static std::atomic<unsigned long> zaehler{0};
  const std::string endung = ".zv-" + std::to_string(prozess) + "-" +
                             std::to_string(zaehler++) + ".tmp";
  // The name of a file that is long but legal is left out rather than cut.
  std::filesystem::path name = ".";
  // The 1 is the leading dot. With the 13 characters of ".zv-812-0.tmp", a name of up to
  // kLaengsterName - 14 units still fits; units are those of the native path, bytes on POSIX and
  // UTF-16 units on Windows.
  if (ziel.filename().native().size() + 1 + endung.size() <= kLaengsterName) {
    name += ziel.filename();
  } else {
    name += "zv-ersatz";
  }
  name += endung;
  std::filesystem::path ordner = ziel.parent_path();
  if (ordner.empty()) ordner = ".";
  return ordner / name;
}

}  // namespace intern

std::string Pfadtext(const std::filesystem::path& pfad) {
  const std::u8string u8 = pfad.u8string();
  return std::string(reinterpret_cast<const char*>(u8.data()), u8.size());
}

std::string Datei_Lesen(std::string_view pfad) {
  std::string inhalt;
  // Pieces of up to 1 MiB (1 << 20 bytes). The flag for the last one is ignored, as an empty last
  // piece appends nothing.
  Datei_Stueckweise_Lesen(
      pfad, 1 << 20,
      [&inhalt](std::string_view stueck, bool) { inhalt.append(stueck); });
  return inhalt;
}

void Dateistand::Hinzufuegen(std::string_view stueck) {
  // Goes on from the stored checksum, so the cut into pieces doesn't matter: "ab" then "c" gives
  // the same state as "abc".
  unsigned long long h = pruefsumme_;
  for (char c : stueck) {
    // FNV-1a needs the XOR before the multiplication, which wraps at 64 bits. Without the cast, a
    // byte from 0x80 up would be negative where char is signed and flip the upper bits too, giving
    // another checksum there.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  pruefsumme_ = h;
  laenge_ += stueck.size();
}

std::string Dateistand::Kennung() const {
  static const char* kHex = "0123456789abcdef";
  std::string kennung;
  // Sixteen steps of four bits, highest first, so leading zeros stay and the length is fixed. The
  // file's length is not part of the text; only the comparison of two states includes it.
  for (int i = 60; i >= 0; i -= 4) kennung += kHex[(pruefsumme_ >> i) & 0xF];
  return kennung;
}

Dateistand Dateistand_Ermitteln(std::string_view pfad) {
  Dateistand stand;
  Datei_Stueckweise_Lesen(
      pfad, 1 << 20,
      [&stand](std::string_view stueck, bool) { stand.Hinzufuegen(stueck); });
  return stand;
}

void Ordner_Anlegen(std::string_view pfad) {
  std::error_code ec;
  // False without an error is taken to mean that something stands there already: a folder is fine,
  // anything else is reported as file_exists.
  if (!intern::Ordner_Erzeugen(pfad, ec) && !ec && !Ist_Ordner(pfad)) {
    ec = std::make_error_code(std::errc::file_exists);
  }
  if (ec) {
    intern::Ordnerfehler(pfad, ec);
  }
}

void Name_Pruefen(std::string_view pfad) {
  if (Pfad(pfad).filename().native().size() > intern::kLaengsterName) {
    intern::Schreibfehler(pfad,
                          std::make_error_code(std::errc::filename_too_long));
  }
}

void Ordner_Anlegen_Samt_Eltern(std::string_view pfad) {
  std::error_code ec;
  std::filesystem::create_directories(Pfad(pfad), ec);
  // The result of create_directories is no guide, as it is also false where the folder stood
  // before; so the folder itself is asked for.
  if (ec || !Ist_Ordner(pfad)) {
    if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
    intern::Ordnerfehler(pfad, ec);
  }
}

namespace {

// The entries directly in folder `pfad` that `nehmen` takes, with their
// path, size and time.
std::vector<Ordnereintrag> Auflisten(
    std::string_view pfad,
    const std::function<bool(const std::filesystem::directory_entry&)>&
        nehmen) {
  std::vector<Ordnereintrag> eintraege;
  std::error_code ec;
  // A folder that can't be opened sets ec, the loop doesn't run and the list is empty. An error
  // while stepping ends the loop too, and the entries found so far are returned without a throw.
  std::filesystem::directory_iterator eintrag(Pfad(pfad), ec), ende;
  for (; !ec && eintrag != ende; eintrag.increment(ec)) {
    if (!nehmen(*eintrag)) continue;
    // Each question its own error: an entry goes in only when all were
    // answered (a failed size would stand as the largest number).
    std::error_code art_fehler, groesse_fehler, zeit_fehler;
    Ordnereintrag e;
    e.pfad = Pfadtext(eintrag->path());
    // Folders are not asked for a size, which would be an error or mean nothing; theirs stays 0.
    if (!eintrag->is_directory(art_fehler) && !art_fehler) {
      e.groesse = eintrag->file_size(groesse_fehler);
    }
    e.zeit = eintrag->last_write_time(zeit_fehler);
    if (!art_fehler && !groesse_fehler && !zeit_fehler) {
      eintraege.push_back(std::move(e));
    }
  }
  return eintraege;
}

}  // namespace

std::vector<Ordnereintrag> Dateien_Im_Ordner(std::string_view pfad,
                                             std::string_view endung) {
  // The ending is compared byte by byte, so ".vok2" doesn't match "A.VOK2", and an empty ending
  // takes every regular file. An entry whose kind can't be told is left out.
  return Auflisten(pfad, [endung](const std::filesystem::directory_entry& e) {
    const std::u8string name = e.path().filename().u8string();
    std::error_code fehler;
    return std::string_view(reinterpret_cast<const char*>(name.data()),
                            name.size())
               .ends_with(endung) &&
           e.is_regular_file(fehler);
  });
}

std::vector<Ordnereintrag> Unterordner(std::string_view pfad) {
  return Auflisten(pfad, [](const std::filesystem::directory_entry& e) {
    std::error_code fehler;
    return e.is_directory(fehler);
  });
}

void Zeit_Auffrischen(std::string_view pfad) {
  std::error_code ec;
  std::filesystem::last_write_time(
      Pfad(pfad), std::filesystem::file_time_type::clock::now(), ec);
}

bool Datei_Loeschen(std::string_view pfad) {
  std::error_code ec;
  // Also false where nothing stood at the path: remove reports that without an error.
  return std::filesystem::remove(Pfad(pfad), ec) && !ec;
}

std::vector<std::string> Dateien_Unter(std::string_view pfad) {
  std::vector<std::string> dateien;
  const std::filesystem::path wurzel = Pfad(pfad);
  std::error_code ec;
  std::filesystem::recursive_directory_iterator e(wurzel, ec), ende;
  // Unlike in Auflisten, an error in opening or stepping is thrown after the loop, so a partial
  // list is not returned.
  for (; !ec && e != ende; e.increment(ec)) {
    // An error of its own: in ec, one entry that can't be asked would end the whole walk instead
    // of being skipped.
    std::error_code fehler;
    if (!e->is_regular_file(fehler)) continue;
    // Worked out from the path texts alone: "a/b/c.txt" below "a" becomes "b/c.txt".
    const std::u8string relativ =
        e->path().lexically_relative(wurzel).generic_u8string();
    dateien.emplace_back(reinterpret_cast<const char*>(relativ.data()),
                         relativ.size());
  }
  if (ec) {
    throw Fehler("Der Ordner „" + std::string(pfad) +
                 "“ kann nicht gelesen werden: " + Fehlerbeschreibung(ec) +
                 ".");
  }
  std::sort(dateien.begin(), dateien.end());
  return dateien;
}

bool Ordner_Umbenennen_Wenn_Frei(std::string_view von, std::string_view nach) {
  // Asked before the rename, because on POSIX a rename replaces an empty folder at the target
  // without an error.
  if (Ist_Ordner(nach)) return false;
  std::error_code ec;
  std::filesystem::rename(Pfad(von), Pfad(nach), ec);
  // Someone else's folder got there first: theirs stays.
  if (ec && Ist_Ordner(nach)) return false;
  if (ec) {
    intern::Ordnerfehler(nach, ec);
  }
  return true;
}

void Ordner_Entfernen(std::string_view pfad) {
  std::error_code ec;
  std::filesystem::remove_all(Pfad(pfad), ec);
}

Ordner_Und_Name Aufteilen(std::string_view pfad) {
#ifdef _WIN32
  const std::size_t trenner = pfad.find_last_of("/\\");
#else
  const std::size_t trenner = pfad.rfind('/');
#endif
  if (trenner == std::string_view::npos) return {"", std::string(pfad)};
  // "C:\x.vok2" and "/x.vok2": the root stays the folder.
  std::string_view ordner = pfad.substr(0, trenner);
  // For "/x.vok2" the part before the separator is empty, for "C:\x.vok2" it is "C:", which alone
  // would mean the drive's current folder. Taking one character more gives "/" and "C:\".
  if (ordner.empty() || ordner.back() == ':')
    ordner = pfad.substr(0, trenner + 1);
  return {std::string(ordner), std::string(pfad.substr(trenner + 1))};
}

void Arbeitsordner_Setzen(std::string_view pfad) {
  std::error_code ec;
  // Holds for the whole process: relative paths used later, on other threads too, start from here.
  std::filesystem::current_path(Pfad(pfad), ec);
  if (ec) {
    throw Fehler("In den Ordner „" + std::string(pfad) +
                 "“ kann nicht gewechselt werden: " + Fehlerbeschreibung(ec) +
                 ".");
  }
}

bool Zugriff_Verweigert(std::error_code fehler) {
  return fehler == std::errc::permission_denied ||
         fehler == std::errc::operation_not_permitted ||
         fehler == std::errc::read_only_file_system;
}

std::string Fehlerbeschreibung(std::error_code fehler) {
  if (fehler.category() == std::generic_category() ||
      fehler.category() == std::system_category()) {
    // Maps the platform's number to a portable condition, so that one list serves errno values and
    // Windows codes. The texts have no closing full stop, since the callers add it.
    const std::error_condition art = fehler.default_error_condition();
    if (art == std::errc::no_such_file_or_directory)
      return "Datei oder Ordner nicht gefunden";
    if (art == std::errc::permission_denied ||
        art == std::errc::operation_not_permitted)
      return "Zugriff verweigert";
    if (art == std::errc::file_exists)
      return "Es gibt schon eine Datei dieses Namens";
    if (art == std::errc::is_a_directory) return "Das ist ein Ordner";
    if (art == std::errc::not_a_directory)
      return "Ein Teil des Pfades ist kein Ordner";
    if (art == std::errc::no_space_on_device)
      return "Kein Speicherplatz mehr frei";
    if (art == std::errc::file_too_large) return "Die Datei wird zu groß";
    if (art == std::errc::read_only_file_system)
      return "Das Laufwerk ist schreibgeschützt";
    if (art == std::errc::filename_too_long) return "Der Name ist zu lang";
    if (art == std::errc::io_error) return "Ein-/Ausgabefehler des Laufwerks";
    if (art == std::errc::too_many_files_open)
      return "Zu viele geöffnete Dateien";
    if (art == std::errc::invalid_argument) return "Ungültiger Name";
    if (art == std::errc::device_or_resource_busy)
      return "Sie ist in einem anderen Programm geöffnet (etwa im "
             "Vokabeltrainer). Bitte dieses Programm schließen und noch "
             "einmal versuchen";
  }
  // Shows the system's own number, not the mapped one. An error code that was never set ends here
  // too, as code 0.
  return "Unerwarteter Fehler des Systems (Code " +
         std::to_string(fehler.value()) + ")";
}

}  // namespace zv
