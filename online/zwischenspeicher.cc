#include "online/zwischenspeicher.h"

#include <algorithm>
#include <filesystem>

#include "commit/einsetzen.h"
#include "speech/mp3.h"
#include "system/dateien.h"
#include "system/fehler.h"
#include "system/utf8.h"

namespace zv {
namespace {

constexpr std::string_view kEndung = ".aufnahme";
// No entry is larger: a recording's bound and its key, with room.
constexpr unsigned long long kHoechsteEintragsgroesse =
    kHoechsteAufnahmegroesse + (8ull << 20);
// An entry: this line; the key's length in decimal and a line break; the
// key; the recording's length and checksum (Dateistand) and a line break;
// the recording. Entries of an earlier form are simply misses.
constexpr std::string_view kKopf = "Zelvarin-Vertonung Aufnahme 2\n";

// The entry's file name: the key's checksum.
std::string Kennung(std::string_view schluessel) {
  Dateistand stand;
  stand.Hinzufuegen(schluessel);
  return stand.Kennung();
}

// A decimal number of at most 12 digits at the start of `rest`, up to
// `ende`; taken off `rest` with `ende`.
std::optional<std::size_t> Zahl_Nehmen(std::string_view& rest, char ende) {
  const std::size_t stelle = rest.find(ende);
  if (stelle == std::string_view::npos || stelle == 0 || stelle > 12) {
    return std::nullopt;
  }
  std::size_t zahl = 0;
  for (std::size_t i = 0; i < stelle; ++i) {
    if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
    zahl = zahl * 10 + static_cast<std::size_t>(rest[i] - '0');
  }
  rest.remove_prefix(stelle + 1);
  return zahl;
}

// The recording that `eintrag` holds for `schluessel`: exactly the bytes
// that were stored, or nothing. `beschaedigt` tells an entry that is not
// whole from one for another key (a name clash) or of an earlier form.
std::optional<std::string_view> Aufnahme_Im_Eintrag(std::string_view eintrag,
                                                    std::string_view schluessel,
                                                    bool& beschaedigt) {
  beschaedigt = false;
  std::string_view rest = eintrag;
  if (!rest.starts_with(kKopf)) {
    beschaedigt = !rest.starts_with("Zelvarin-Vertonung Aufnahme ");
    return std::nullopt;
  }
  rest.remove_prefix(kKopf.size());
  beschaedigt = true;
  const std::optional<std::size_t> laenge = Zahl_Nehmen(rest, '\n');
  if (!laenge || *laenge > rest.size()) return std::nullopt;
  if (rest.substr(0, *laenge) != schluessel) {
    beschaedigt = false;
    return std::nullopt;
  }
  rest.remove_prefix(*laenge);
  const std::optional<std::size_t> groesse = Zahl_Nehmen(rest, ' ');
  const std::size_t zeilenende = rest.find('\n');
  if (!groesse || zeilenende == std::string_view::npos) return std::nullopt;
  const std::string_view pruefsumme = rest.substr(0, zeilenende);
  rest.remove_prefix(zeilenende + 1);
  Dateistand stand;
  stand.Hinzufuegen(rest);
  if (rest.size() != *groesse || stand.Kennung() != pruefsumme ||
      !Mp3_Untersuchen(rest).gueltig) {
    return std::nullopt;
  }
  beschaedigt = false;
  return rest;
}

}  // namespace

Zwischenspeicher::Zwischenspeicher(Dateisystem& dateisystem, std::string ordner,
                                   unsigned long long hoechstens,
                                   Hinweisgeber hinweis)
    : dateisystem_(dateisystem),
      ordner_(std::move(ordner)),
      hoechstens_(hoechstens),
      hinweis_(std::move(hinweis)) {}

std::string Zwischenspeicher::Eintragspfad(std::string_view schluessel) const {
  return ordner_ + "/" + Kennung(schluessel) + std::string(kEndung);
}

void Zwischenspeicher::Nicht_Nutzbar(const std::string& grund) {
  if (nutzbar_ && hinweis_) {
    // The cause as a sentence of its own on the next line, not inside
    // this one.
    std::string satz = Satzanfang(Erste_Zeile(grund));
    if (!satz.ends_with('.')) satz += '.';
    hinweis_(
        "Hinweis: Der Zwischenspeicher für Aufnahmen kann nicht benutzt "
        "werden; es geht ohne ihn weiter.\n" +
        satz);
  }
  nutzbar_ = false;
}

bool Zwischenspeicher::Ordner_Bereit(bool anlegen) {
  if (!nutzbar_) return false;
  if (ordner_geprueft_) return true;
  std::error_code ec;
  if (!anlegen && !Ist_Ordner(ordner_) &&
      !std::filesystem::is_symlink(Pfad(ordner_), ec)) {
    return false;  // nothing cached yet
  }
  try {
    const std::string grund = Privaten_Ordner_Anlegen(ordner_);
    if (!grund.empty()) {
      Nicht_Nutzbar(grund);
      return false;
    }
  } catch (const Fehler& f) {
    Nicht_Nutzbar(f.what());
    return false;
  }
  ordner_geprueft_ = true;
  return true;
}

std::optional<std::string> Zwischenspeicher::Holen(
    std::string_view schluessel) {
  if (!Ordner_Bereit(false)) return std::nullopt;
  const std::string pfad = Eintragspfad(schluessel);
  std::optional<std::string> eintrag;
  bool beschaedigt = false;
  try {
    // Read in one step, so that nothing falls between looking and
    // reading; not there (or gone since another run made room): a miss.
    eintrag = Gewoehnliche_Datei_Lesen(pfad, kHoechsteEintragsgroesse);
  } catch (const Fehler&) {
    // A link, a pipe, a device or something far too large under an
    // entry's name is no entry: it goes, and the text is asked for.
    beschaedigt = true;
  }
  if (!eintrag && !beschaedigt) return std::nullopt;
  std::optional<std::string_view> mp3;
  if (eintrag) mp3 = Aufnahme_Im_Eintrag(*eintrag, schluessel, beschaedigt);
  if (beschaedigt) {
    // Asked again; the new recording replaces the entry.
    Datei_Loeschen(pfad);
    if (!beschaedigt_gemeldet_ && hinweis_) {
      hinweis_(
          "Hinweis: Ein beschädigter Eintrag im Zwischenspeicher für "
          "Aufnahmen wurde verworfen; der Text wird neu angefragt.");
    }
    beschaedigt_gemeldet_ = true;
  }
  if (!mp3) return std::nullopt;
  Zeit_Auffrischen(pfad);  // the entry was used: it goes last
  return std::string(*mp3);
}

bool Zwischenspeicher::Ablegen(std::string_view schluessel,
                               std::string_view mp3) {
  if (!nutzbar_) return false;
  Dateistand stand;
  stand.Hinzufuegen(mp3);
  std::string eintrag(kKopf);
  eintrag += std::to_string(schluessel.size());
  eintrag += '\n';
  eintrag += schluessel;
  eintrag += std::to_string(mp3.size());
  eintrag += ' ';
  eintrag += stand.Kennung();
  eintrag += '\n';
  eintrag += mp3;
  // One entry never takes more than a small share of the cache: it would
  // push out everything else.
  if (mp3.size() > hoechstens_ / 10) return false;
  if (!Ordner_Bereit(true)) return false;
  try {
    if (!belegt_) {
      belegt_ = 0;
      for (const Ordnereintrag& e : Dateien_Im_Ordner(ordner_, kEndung)) {
        *belegt_ += e.groesse;
      }
    }
    // With the folder's read and write bits: for this user alone.
    Datei_Ersetzen(dateisystem_, Eintragspfad(schluessel), eintrag,
                   Sicherung::kSpaeter, ordner_);
  } catch (const Fehler& f) {
    Nicht_Nutzbar(f.what());
    return false;
  }
  *belegt_ += eintrag.size();
  if (*belegt_ > hoechstens_) Begrenzen();
  return true;
}

void Zwischenspeicher::Begrenzen() {
  // Down to nine tenths, so that not every new entry has to list the
  // folder again.
  std::vector<Ordnereintrag> eintraege = Dateien_Im_Ordner(ordner_, kEndung);
  std::sort(eintraege.begin(), eintraege.end(),
            [](const Ordnereintrag& a, const Ordnereintrag& b) {
              return a.zeit < b.zeit;
            });
  unsigned long long belegt = 0;
  for (const Ordnereintrag& e : eintraege) belegt += e.groesse;
  const unsigned long long ziel = hoechstens_ / 10 * 9;
  for (const Ordnereintrag& e : eintraege) {
    if (belegt <= ziel) break;
    if (Datei_Loeschen(e.pfad)) belegt -= e.groesse;
  }
  belegt_ = belegt;
}

std::unique_ptr<Sperre> Zwischenspeicher::Reihe_Abwarten() {
  if (!Ordner_Bereit(true)) return nullptr;
  return dateisystem_.Reihe_Abwarten(ordner_ + "/anfrage.reihe",
                                     std::chrono::minutes(2));
}

Zwischengespeicherter_Dienst::Zwischengespeicherter_Dienst(
    std::unique_ptr<Sprachdienst> dienst, std::string dienstname,
    std::unique_ptr<Zwischenspeicher> speicher)
    : dienst_(std::move(dienst)),
      dienstname_(std::move(dienstname)),
      speicher_(std::move(speicher)) {}

Aufnahme Zwischengespeicherter_Dienst::Sprachdatei_Erzeugen(
    std::string_view text, const Sprachkuerzel& sprache) {
  // Lengths in front keep the three parts apart, whatever they hold.
  const std::string schluessel = std::to_string(dienstname_.size()) + ":" +
                                 dienstname_ +
                                 std::to_string(sprache.Getippt().size()) +
                                 ":" + sprache.Getippt() + std::string(text);
  if (std::optional<std::string> mp3 = speicher_->Holen(schluessel)) {
    return {std::move(*mp3), true};
  }
  // The request in this user's turn; the entry may have come meanwhile
  // from another run.
  const std::unique_ptr<Sperre> reihe = speicher_->Reihe_Abwarten();
  if (std::optional<std::string> mp3 = speicher_->Holen(schluessel)) {
    return {std::move(*mp3), true};
  }
  Aufnahme aufnahme = dienst_->Sprachdatei_Erzeugen(text, sprache);
  // Only sound audio is kept; a failure has thrown before this.
  aufnahme.aufbewahrt = Mp3_Untersuchen(aufnahme.mp3).gueltig &&
                        speicher_->Ablegen(schluessel, aufnahme.mp3);
  return aufnahme;
}

}  // namespace zv
