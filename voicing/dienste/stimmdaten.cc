/*
 * Turns a folder into a single byte string and back. After the identification line and the
 * unpacked size (8 bytes) comes the zlib stream; unpacked, it is a row of records: path length (4
 * bytes), path, content length (8 bytes), content, closed by a path length of 0. Unpacking checks
 * each length and path before using it, and damage found there ends in the same Fehler through
 * Beschaedigt. On Windows, Stimmdaten_Bereitstellen unpacks only when no finished folder is found.
 */
#include "voicing/dienste/stimmdaten.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "system/dateien.h"
#include "system/fehler.h"
#include "system/umgebung.h"

namespace zv {
namespace {

constexpr std::string_view kKennung = "Zelvarin-Vertonung Stimmdaten 1\n";

// Lowest byte first on every machine, as Leser::Zahl expects: 300 in 4 bytes becomes 2C 01 00 00.
// `zahl` must fit into `bytes` bytes, as higher bits are dropped.
void Zahl_Anhaengen(std::string& s, std::uint64_t zahl, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    s += static_cast<char>((zahl >> (8 * i)) & 0xFF);
  }
}

[[noreturn]] void Beschaedigt() {
  throw Fehler(
      "Die Daten der Offline-Stimme im Programm sind beschädigt. Bitte "
      "das Programm neu herunterladen.");
}

// Reads the records of an unpacked package one after another.
class Leser {
 public:
  // Holds only a view: the bytes behind `daten` must outlive the reader and the views that Bytes
  // hands out.
  explicit Leser(std::string_view daten) : daten_(daten) {}
  std::uint64_t Zahl(int bytes) {
    if (daten_.size() < static_cast<std::size_t>(bytes)) Beschaedigt();
    std::uint64_t zahl = 0;
    // From the highest byte down, so 2C 01 00 00 gives 0x012C, which is 300.
    for (int i = bytes - 1; i >= 0; --i) {
      zahl = (zahl << 8) | static_cast<unsigned char>(daten_[i]);
    }
    daten_.remove_prefix(bytes);
    return zahl;
  }
  std::string_view Bytes(std::uint64_t anzahl) {
    // Has to come first: substr would silently return less than asked for, and remove_prefix
    // beyond the end is undefined.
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
  // The `<=` allows one more round after a trailing slash: for "lang/" it starts at 5, finds an
  // empty part and refuses the path. "lang/de" ends with `anfang` at 8, past its size of 7.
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

std::string Datenpaket_Packen(std::string_view ordner) {
  std::string roh;
  for (const std::string& datei : Dateien_Unter(ordner)) {
    const std::string inhalt = Datei_Lesen(std::string(ordner) + "/" + datei);
    Zahl_Anhaengen(roh, datei.size(), 4);
    roh += datei;
    Zahl_Anhaengen(roh, inhalt.size(), 8);
    roh += inhalt;
  }
  Zahl_Anhaengen(roh, 0, 4);

  // compressBound gives the worst case, so the buffer is large enough even for data that doesn't
  // shrink. compress2 then sets `laenge` to the real size, and the second resize cuts off the
  // rest.
  uLongf laenge = compressBound(static_cast<uLong>(roh.size()));
  std::string paket(kKennung);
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

void Datenpaket_Entpacken(std::string_view paket, std::string_view ziel) {
  if (!paket.starts_with(kKennung)) Beschaedigt();
  // With fewer than 8 bytes left, Zahl throws here, so the substr for the stream below can't start
  // beyond the end.
  Leser kopf(paket.substr(kKennung.size(), 8));
  const std::uint64_t groesse = kopf.Zahl(8);
  // Checked before the memory is allocated, so that a garbled size can't ask for any amount.
  // Exactly 1 GiB still passes, and it fits the 32-bit uLong of Windows.
  if (groesse > (1ull << 30)) Beschaedigt();
  const std::string_view gepackt = paket.substr(kKennung.size() + 8);
  std::string roh(static_cast<std::size_t>(groesse), '\0');
  uLongf laenge = static_cast<uLongf>(groesse);
  // uncompress also succeeds when the stream yields less than the buffer holds; only the
  // comparison of `laenge` finds that.
  if (uncompress(reinterpret_cast<Bytef*>(roh.data()), &laenge,
                 reinterpret_cast<const Bytef*>(gepackt.data()),
                 static_cast<uLong>(gepackt.size())) != Z_OK ||
      laenge != groesse) {
    Beschaedigt();
  }

  // Everything into a folder of this process first; it takes its place
  // whole, or not at all.
  const std::string temporaer =
      std::string(ziel) + ".entpacken-" + std::to_string(Prozessnummer());
  // A killed run with the same process number may have left such a folder, and its files would be
  // renamed along with the new ones.
  Ordner_Entfernen(temporaer);
  try {
    Leser leser(roh);
    for (;;) {
      const std::uint64_t pfadlaenge = leser.Zahl(4);
      if (pfadlaenge == 0) break;
      const std::string_view pfad = leser.Bytes(pfadlaenge);
      if (!Sicherer_Pfad(pfad)) Beschaedigt();
      const std::string_view inhalt = leser.Bytes(leser.Zahl(8));
      const std::string datei = temporaer + "/" + std::string(pfad);
      // The "/" added above is there even for a file at the top level, so rfind finds one; such a
      // file creates `temporaer` itself.
      Ordner_Anlegen_Samt_Eltern(datei.substr(0, datei.rfind('/')));
      Datei_Ersetzen(datei, inhalt, Sicherung::kSpaeter);
    }
    if (!leser.Am_Ende()) Beschaedigt();
    // Must come before the rename, so that the folder doesn't get its final name while files
    // written with kSpaeter are still pending.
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

#ifdef _WIN32
std::string Stimmdaten_Bereitstellen() {
  const std::string beiliegend = Programmordner() + "\\espeak-ng-data";
  if (Ist_Ordner(beiliegend)) return Kurzer_Pfad(beiliegend);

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
  const std::string ordner =
      basis + "\\" + ZV_VERSION + "-" + stand.Kennung() + "\\espeak-ng-data";
  // An existing folder counts as complete without a look inside, which relies on
  // Datenpaket_Entpacken putting it there by a rename only.
  if (!Ist_Ordner(ordner)) Datenpaket_Entpacken(paket, ordner);
  return Kurzer_Pfad(ordner);
}
#endif

}  // namespace zv
