#include "offline/stimmdaten.h"

#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "commit/einsetzen.h"
#include "system/dateien.h"
#include "system/fehler.h"
#include "system/umgebung.h"

namespace zv {
namespace {

constexpr std::string_view kKennung = "Zelvarin-Vertonung Stimmdaten 2\n";
// Half-unpacked folders: the target's name, this, a process number.
constexpr std::string_view kEntpackenEndung = ".entpacken-";

void Zahl_Anhaengen(std::string& s, std::uint64_t zahl, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    s += static_cast<char>((zahl >> (8 * i)) & 0xFF);
  }
}

[[noreturn]] void Beschaedigt() {
  throw Fehler(
      "Die Daten der Offline-Stimme im Programm sind beschädigt.\nBitte "
      "das Programm neu herunterladen oder neu installieren.");
}

// Reads the records of an unpacked package one after another.
class Leser {
 public:
  explicit Leser(std::string_view daten) : daten_(daten) {}
  std::uint64_t Zahl(int bytes) {
    if (daten_.size() < static_cast<std::size_t>(bytes)) Beschaedigt();
    std::uint64_t zahl = 0;
    for (int i = bytes - 1; i >= 0; --i) {
      zahl = (zahl << 8) | static_cast<unsigned char>(daten_[i]);
    }
    daten_.remove_prefix(bytes);
    return zahl;
  }
  std::string_view Bytes(std::uint64_t anzahl) {
    if (daten_.size() < anzahl) Beschaedigt();
    const std::string_view teil = daten_.substr(0, anzahl);
    daten_.remove_prefix(anzahl);
    return teil;
  }
  bool Am_Ende() const { return daten_.empty(); }

 private:
  std::string_view daten_;
};

// A path inside the package may only lead down into the folder.
bool Sicherer_Pfad(std::string_view pfad) {
  if (pfad.empty() || pfad.front() == '/' ||
      pfad.find('\\') != std::string_view::npos ||
      pfad.find(':') != std::string_view::npos) {
    return false;
  }
  for (std::size_t anfang = 0; anfang <= pfad.size();) {
    std::size_t ende = pfad.find('/', anfang);
    if (ende == std::string_view::npos) ende = pfad.size();
    const std::string_view teil = pfad.substr(anfang, ende - anfang);
    if (teil.empty() || teil == "." || teil == "..") return false;
    anfang = ende + 1;
  }
  return true;
}

}  // namespace

// The package: kKennung; the index's length (4 bytes) and the index, a
// line "size checksum path" per file; the unpacked size (8 bytes); a zlib
// stream of (path, size, bytes) records.
std::string Datenpaket_Packen(std::string_view ordner) {
  std::string roh, verzeichnis;
  for (const std::string& datei : Dateien_Unter(ordner)) {
    const std::string inhalt = Datei_Lesen(std::string(ordner) + "/" + datei);
    Zahl_Anhaengen(roh, datei.size(), 4);
    roh += datei;
    Zahl_Anhaengen(roh, inhalt.size(), 8);
    roh += inhalt;
    Dateistand stand;
    stand.Hinzufuegen(inhalt);
    verzeichnis += std::to_string(inhalt.size()) + " " + stand.Kennung() + " " +
                   datei + "\n";
  }
  Zahl_Anhaengen(roh, 0, 4);

  uLongf laenge = compressBound(static_cast<uLong>(roh.size()));
  std::string paket(kKennung);
  Zahl_Anhaengen(paket, verzeichnis.size(), 4);
  paket += verzeichnis;
  Zahl_Anhaengen(paket, roh.size(), 8);
  const std::size_t kopf = paket.size();
  paket.resize(kopf + laenge);
  if (compress2(reinterpret_cast<Bytef*>(paket.data() + kopf), &laenge,
                reinterpret_cast<const Bytef*>(roh.data()),
                static_cast<uLong>(roh.size()), Z_BEST_COMPRESSION) != Z_OK) {
    throw Fehler("Die Stimmdaten lassen sich nicht packen.");
  }
  paket.resize(kopf + laenge);
  return paket;
}

namespace {

// The index of `paket` and what follows it.
struct Paketteile {
  std::vector<Paketdatei> dateien;
  std::string_view rest;  // the unpacked size and the zlib stream
};

Paketteile Teilen(std::string_view paket) {
  if (!paket.starts_with(kKennung)) Beschaedigt();
  Leser leser(paket.substr(kKennung.size()));
  const std::string_view verzeichnis = leser.Bytes(leser.Zahl(4));
  Paketteile teile;
  teile.rest = paket.substr(kKennung.size() + 4 + verzeichnis.size());
  for (std::string_view rest = verzeichnis; !rest.empty();) {
    const std::size_t zeilenende = rest.find('\n');
    if (zeilenende == std::string_view::npos) Beschaedigt();
    const std::string_view zeile = rest.substr(0, zeilenende);
    rest.remove_prefix(zeilenende + 1);
    const std::size_t erstes = zeile.find(' ');
    const std::size_t zweites = zeile.find(' ', erstes + 1);
    if (erstes == std::string_view::npos || zweites == std::string_view::npos) {
      Beschaedigt();
    }
    Paketdatei datei;
    for (char c : zeile.substr(0, erstes)) {
      if (c < '0' || c > '9') Beschaedigt();
      datei.groesse = datei.groesse * 10 + static_cast<unsigned>(c - '0');
    }
    datei.kennung = zeile.substr(erstes + 1, zweites - erstes - 1);
    datei.pfad = zeile.substr(zweites + 1);
    if (!Sicherer_Pfad(datei.pfad)) Beschaedigt();
    teile.dateien.push_back(std::move(datei));
  }
  return teile;
}

// Hands each file of the package to `tun`, with its path and content.
void Dateien_Entpacken(
    std::string_view paket,
    const std::function<void(std::string_view pfad, std::string_view inhalt)>&
        tun) {
  const std::string_view rest = Teilen(paket).rest;
  Leser kopf(rest.substr(0, 8));
  const std::uint64_t groesse = kopf.Zahl(8);
  if (groesse > (1ull << 30)) Beschaedigt();
  const std::string_view gepackt = rest.substr(8);
  std::string roh(static_cast<std::size_t>(groesse), '\0');
  uLongf laenge = static_cast<uLongf>(groesse);
  if (uncompress(reinterpret_cast<Bytef*>(roh.data()), &laenge,
                 reinterpret_cast<const Bytef*>(gepackt.data()),
                 static_cast<uLong>(gepackt.size())) != Z_OK ||
      laenge != groesse) {
    Beschaedigt();
  }
  Leser leser(roh);
  for (;;) {
    const std::uint64_t pfadlaenge = leser.Zahl(4);
    if (pfadlaenge == 0) break;
    const std::string_view pfad = leser.Bytes(pfadlaenge);
    if (!Sicherer_Pfad(pfad)) Beschaedigt();
    tun(pfad, leser.Bytes(leser.Zahl(8)));
  }
  if (!leser.Am_Ende()) Beschaedigt();
}

// Writes `inhalt` as file `pfad` below `ordner`.
void Datei_Ablegen(Dateisystem& dateisystem, std::string_view ordner,
                   std::string_view pfad, std::string_view inhalt) {
  const std::string datei = std::string(ordner) + "/" + std::string(pfad);
  Ordner_Anlegen_Samt_Eltern(datei.substr(0, datei.rfind('/')));
  Datei_Ersetzen(dateisystem, datei, inhalt, Sicherung::kSpaeter);
}

// A file's marks as the check after unpacking notes them, one line
// "size time path" each in a file kept beside the folder.
std::string Merkmalszeile(const Paketdatei& d, std::string_view ziel) {
  const Dateimerkmale m =
      Dateimerkmale_Ermitteln(std::string(ziel) + "/" + d.pfad);
  return std::to_string(m.groesse) + " " + std::to_string(m.geaendert) + " " +
         d.pfad + "\n";
}

std::string Stand_Text(const std::vector<Paketdatei>& dateien,
                       std::string_view ziel) {
  std::string text;
  for (const Paketdatei& d : dateien) text += Merkmalszeile(d, ziel);
  return text;
}

}  // namespace

std::vector<Paketdatei> Paketverzeichnis(std::string_view paket) {
  return Teilen(paket).dateien;
}

void Datenpaket_Entpacken(Dateisystem& dateisystem, std::string_view paket,
                          std::string_view ziel) {
  // Everything into a folder of this process first; it takes its place
  // whole, or not at all.
  const std::string temporaer = std::string(ziel) +
                                std::string(kEntpackenEndung) +
                                std::to_string(Prozessnummer());
  Ordner_Entfernen(temporaer);
  try {
    Dateien_Entpacken(paket,
                      [&](std::string_view pfad, std::string_view inhalt) {
                        Datei_Ablegen(dateisystem, temporaer, pfad, inhalt);
                      });
    Auf_Platte_Bringen(temporaer);
    Ordner_Anlegen_Samt_Eltern(
        std::string(ziel.substr(0, ziel.find_last_of("/\\"))));
    if (!Ordner_Umbenennen_Wenn_Frei(temporaer, ziel)) {
      Ordner_Entfernen(temporaer);
    }
  } catch (...) {
    Ordner_Entfernen(temporaer);
    throw;
  }
}

std::size_t Stimmdaten_Sicherstellen(Dateisystem& dateisystem,
                                     std::string_view paket,
                                     std::string_view ziel) {
  const std::string ordner(ziel);
  const std::string eltern = ordner.substr(0, ordner.find_last_of("/\\"));
  // Half-unpacked folders of runs that were killed: older than any unpacking
  // takes.
  const std::string name =
      ordner.substr(eltern.size() + 1) + std::string(kEntpackenEndung);
  for (const Ordnereintrag& rest : Unterordner(eltern)) {
    const std::string_view rest_name =
        std::string_view(rest.pfad).substr(rest.pfad.find_last_of("/\\") + 1);
    if (rest_name.starts_with(name) &&
        rest.zeit < std::filesystem::file_time_type::clock::now() -
                        std::chrono::minutes(10)) {
      Ordner_Entfernen(rest.pfad);
    }
  }

  const std::vector<Paketdatei> dateien = Paketverzeichnis(paket);
  const std::string stand_datei = ordner + ".stand";
  if (!Ist_Ordner(ordner)) {
    Datenpaket_Entpacken(dateisystem, paket, ordner);
    Datei_Ersetzen(dateisystem, stand_datei, Stand_Text(dateien, ordner),
                   Sicherung::kSpaeter);
    return 0;
  }
  // Cheap while nothing changed: the marks the last check left. Only a
  // file whose marks moved is read and compared with the package.
  std::string stand;
  try {
    stand = Datei_Lesen(stand_datei);
  } catch (const Fehler&) {
  }
  std::set<std::string_view> bekannt;
  for (std::size_t anfang = 0, ende; anfang < stand.size(); anfang = ende) {
    ende = stand.find('\n', anfang);
    ende = ende == std::string::npos ? stand.size() : ende + 1;
    bekannt.insert(std::string_view(stand).substr(anfang, ende - anfang));
  }
  bool bewegt = false;
  std::set<std::string, std::less<>> kaputt;
  for (const Paketdatei& d : dateien) {
    if (bekannt.contains(Merkmalszeile(d, ordner))) continue;
    bewegt = true;
    const std::string datei = ordner + "/" + d.pfad;
    bool heil = false;
    try {
      heil = Dateimerkmale_Ermitteln(datei).groesse == d.groesse &&
             Dateistand_Ermitteln(datei).Kennung() == d.kennung;
    } catch (const Fehler&) {
    }
    if (!heil) kaputt.insert(d.pfad);
  }
  if (!bewegt) return 0;
  if (!kaputt.empty()) {
    Dateien_Entpacken(paket,
                      [&](std::string_view pfad, std::string_view inhalt) {
                        if (kaputt.contains(pfad))
                          Datei_Ablegen(dateisystem, ordner, pfad, inhalt);
                      });
    Auf_Platte_Bringen(ordner);
  }
  Datei_Ersetzen(dateisystem, stand_datei, Stand_Text(dateien, ordner),
                 Sicherung::kSpaeter);
  return kaputt.size();
}

#ifdef _WIN32
std::string Stimmdaten_Bereitstellen(Dateisystem& dateisystem) {
  const std::string beiliegend = Programmordner() + "\\espeak-ng-data";
  if (Ist_Ordner(beiliegend)) {
    if (const auto pfad = Kurzer_Pfad(beiliegend)) return *pfad;
  }

  const std::string_view paket = Eingebettete_Daten("STIMMDATEN");
  const std::string basis = Nutzerdaten_Ordner();
  if (paket.empty() || basis.empty()) {
    throw Fehler(
        "Die Daten der Offline-Stimme fehlen: Weder liegt der Ordner "
        "„espeak-ng-data“ neben dem Programm, noch sind sie im Programm "
        "enthalten.");
  }
  // One folder per program version and data: a newer program never uses
  // an older one's data.
  Dateistand stand;
  stand.Hinzufuegen(paket);
  const std::string teil = std::string("\\") + ZV_VERSION + "-" +
                           stand.Kennung() + "\\espeak-ng-data";
  Stimmdaten_Sicherstellen(dateisystem, paket, basis + teil);
  if (const auto pfad = Kurzer_Pfad(basis + teil)) return *pfad;
  // The engine opens its files by char paths in the ANSI code page: a
  // user folder with a letter outside it ("Łukasz" on a German Windows),
  // on a volume without short names, can't be named to it. The folder
  // that all users share serves instead.
  const std::string gemeinsam = Gemeinsamer_Daten_Ordner();
  if (!gemeinsam.empty()) {
    try {
      Stimmdaten_Sicherstellen(dateisystem, paket, gemeinsam + teil);
      if (const auto pfad = Kurzer_Pfad(gemeinsam + teil)) return *pfad;
    } catch (const Fehler&) {
      // Not writable: the message below says what to do.
    }
  }
  throw Fehler(
      "Die Daten der Offline-Stimme liegen in „" + basis + teil +
      "“; dieser Ordnername enthält Zeichen, die Windows der Stimme nicht "
      "übergeben kann (etwa einen Buchstaben wie „Ł“ im Benutzernamen), "
      "und ein anderer Ordner ließ sich nicht anlegen. Englisch, Deutsch, "
      "Französisch, Spanisch und Italienisch spricht die Offline-Stimme "
      "trotzdem; andere Sprachen bitte mit Internet vertonen.");
}
#endif

}  // namespace zv
