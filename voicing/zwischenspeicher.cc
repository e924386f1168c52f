/*
 * Keeps finished MP3 recordings on disk, so that a text already spoken by the same service in the
 * same language need not be requested again. The service wrapper builds a key, asks the cache
 * first, and on a miss calls the wrapped service and stores the result if it is valid MP3. Entries
 * are found by the key's checksum but carry the full key, which is compared on reading. A file
 * error caught while reading or storing switches the cache off, and requests then go straight
 * through to the service.
 */
#include "voicing/zwischenspeicher.h"

#include <algorithm>

#include "system/dateien.h"
#include "system/fehler.h"
#include "voicing/mp3.h"

namespace zv {
namespace {

constexpr std::string_view kEndung = ".aufnahme";
// An entry: this line, the key's length in decimal and a line break, the
// key, then the MP3.
constexpr std::string_view kKopf = "Zelvarin-Vertonung Aufnahme 1\n";

// The entry's file name: the key's checksum.
std::string Kennung(std::string_view schluessel) {
  Dateistand stand;
  stand.Hinzufuegen(schluessel);
  return stand.Kennung();
}

}  // namespace

Zwischenspeicher::Zwischenspeicher(std::string ordner,
                                   unsigned long long hoechstens,
                                   Hinweisgeber hinweis)
    : ordner_(std::move(ordner)),
      hoechstens_(hoechstens),
      hinweis_(std::move(hinweis)) {}

std::string Zwischenspeicher::Eintragspfad(std::string_view schluessel) const {
  return ordner_ + "/" + Kennung(schluessel) + std::string(kEndung);
}

void Zwischenspeicher::Nicht_Nutzbar(const std::string& grund) {
  // The notice goes out only on the change from usable to unusable, so the flag must be cleared
  // after this test.
  if (nutzbar_ && hinweis_) {
    hinweis_(
        "Hinweis: Der Zwischenspeicher für Aufnahmen kann nicht benutzt "
        "werden (" +
        grund + "); es geht ohne ihn weiter.");
  }
  nutzbar_ = false;
}

std::optional<std::string> Zwischenspeicher::Holen(
    std::string_view schluessel) {
  if (!nutzbar_) return std::nullopt;
  const std::string pfad = Eintragspfad(schluessel);
  if (!Ist_Datei(pfad)) return std::nullopt;
  std::string eintrag;
  try {
    eintrag = Datei_Lesen(pfad);
  } catch (const Fehler& f) {
    Nicht_Nutzbar(f.what());
    return std::nullopt;
  }
  // Another key with the same name is simply a miss; anything that is not
  // a whole entry is damaged and goes.
  std::string_view rest = eintrag;
  bool heil = rest.starts_with(kKopf);
  std::size_t laenge = 0;
  if (heil) {
    rest.remove_prefix(kKopf.size());
    const std::size_t zeilenende = rest.find('\n');
    // Twelve digits at most keep the sum below from overflowing a 64-bit size_t. After the header
    // line, "5\nHallo" plus audio gives zeilenende 1 and laenge 5.
    heil = zeilenende != std::string_view::npos && zeilenende > 0 &&
           zeilenende <= 12;
    for (std::size_t i = 0; heil && i < zeilenende; ++i) {
      heil = rest[i] >= '0' && rest[i] <= '9';
      laenge = laenge * 10 + static_cast<std::size_t>(rest[i] - '0');
    }
    if (heil) rest.remove_prefix(zeilenende + 1);
    heil = heil && laenge <= rest.size();
  }
  // This must come before the audio check: an intact entry of another key with the same checksum
  // stays on disk here, until Ablegen replaces it.
  if (heil && rest.substr(0, laenge) != schluessel) return std::nullopt;
  if (heil) rest.remove_prefix(laenge);
  if (!heil || !Mp3_Untersuchen(rest).gueltig) {
    Datei_Loeschen(pfad);
    if (!beschaedigt_gemeldet_ && hinweis_) {
      hinweis_(
          "Hinweis: Ein beschädigter Eintrag im Zwischenspeicher für "
          "Aufnahmen wurde verworfen; der Text wird neu angefragt.");
    }
    beschaedigt_gemeldet_ = true;
    return std::nullopt;
  }
  Zeit_Auffrischen(pfad);  // the entry was used: it goes last
  return std::string(rest);
}

void Zwischenspeicher::Ablegen(std::string_view schluessel,
                               std::string_view mp3) {
  if (!nutzbar_) return;
  std::string eintrag(kKopf);
  eintrag += std::to_string(schluessel.size());
  eintrag += '\n';
  eintrag += schluessel;
  eintrag += mp3;
  try {
    // The folder is created and its entries summed only at the first store; later stores just add
    // to the total.
    if (!belegt_) {
      Ordner_Anlegen_Samt_Eltern(ordner_);
      belegt_ = 0;
      for (const Ordnereintrag& e : Dateien_Im_Ordner(ordner_, kEndung)) {
        *belegt_ += e.groesse;
      }
    }
    Datei_Ersetzen(Eintragspfad(schluessel), eintrag, Sicherung::kSpaeter);
  } catch (const Fehler& f) {
    Nicht_Nutzbar(f.what());
    return;
  }
  *belegt_ += eintrag.size();
  // The total is an estimate, as the size of a replaced entry is not subtracted; Begrenzen sets it
  // anew from a fresh listing.
  if (*belegt_ > hoechstens_) Begrenzen();
}

void Zwischenspeicher::Begrenzen() {
  // Down to nine tenths, so that not every new entry has to list the
  // folder again.
  std::vector<Ordnereintrag> eintraege = Dateien_Im_Ordner(ordner_, kEndung);
  // Holen refreshes the time of each entry it returns, so the oldest time means the longest
  // unused.
  std::sort(eintraege.begin(), eintraege.end(),
            [](const Ordnereintrag& a, const Ordnereintrag& b) {
              return a.zeit < b.zeit;
            });
  unsigned long long belegt = 0;
  for (const Ordnereintrag& e : eintraege) belegt += e.groesse;
  // Dividing first avoids overflow: a limit of 1005 gives 100 * 9 = 900.
  const unsigned long long ziel = hoechstens_ / 10 * 9;
  for (const Ordnereintrag& e : eintraege) {
    if (belegt <= ziel) break;
    // A file that could not be deleted still counts, so the loop moves on to the next oldest.
    if (Datei_Loeschen(e.pfad)) belegt -= e.groesse;
  }
  belegt_ = belegt;
}

// Both pointers must be non-null, since they are used without a check.
Zwischengespeicherter_Dienst::Zwischengespeicherter_Dienst(
    std::unique_ptr<Sprachdienst> dienst, std::string dienstname,
    std::unique_ptr<Zwischenspeicher> speicher)
    : dienst_(std::move(dienst)),
      dienstname_(std::move(dienstname)),
      speicher_(std::move(speicher)) {}

// Service "ab", language "de" and text "Hallo" give the key "2:ab2:deHallo". Invalid audio is
// still returned to the caller, but the same request will ask the service again.
std::string Zwischengespeicherter_Dienst::Sprachdatei_Erzeugen(
    std::string_view text, std::string_view sprache) {
  // Lengths in front keep the three parts apart, whatever they hold.
  const std::string schluessel = std::to_string(dienstname_.size()) + ":" +
                                 dienstname_ + std::to_string(sprache.size()) +
                                 ":" + std::string(sprache) + std::string(text);
  if (std::optional<std::string> mp3 = speicher_->Holen(schluessel)) {
    getroffen_ = true;
    return std::move(*mp3);
  }
  getroffen_ = false;
  std::string mp3 = dienst_->Sprachdatei_Erzeugen(text, sprache);
  // Only sound audio is kept; a failure has thrown before this.
  if (Mp3_Untersuchen(mp3).gueltig) speicher_->Ablegen(schluessel, mp3);
  return mp3;
}

}  // namespace zv
