// The recording cache: what a service once spoke is kept per user, so
// that voicing the same text again (a run after a failure, "-r" and
// voicing anew, the same word in another file) costs no request.
//
// Threading: one object from one thread; several processes may share the
// folder at once (each entry is written atomically and read in one step,
// so a reader sees a whole entry or none).
//
// The folder is the user's alone (0700, entries 0600): one that another
// user made or may write to is not used, and an entry is read only as a
// regular file of a bounded size, never through a link.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "online/online_dienst.h"
#include "speech/sprachdienst.h"
#include "system/dateisystem.h"

namespace zv {

// The default bound of the cache: 200 MB.
inline constexpr unsigned long long kZwischenspeicherGroesse = 200'000'000;

// Recordings by key, as files in one folder. The cache can only help:
// whatever goes wrong with it (a full disk, no permission, a damaged
// entry) is passed by with one note, never a failed run, and a damaged
// entry is never served.
class Zwischenspeicher {
 public:
  // The cache in `ordner` (created when first written to), holding at
  // most about `hoechstens` bytes: beyond that, the entries used longest
  // ago go first.
  // Its files are written through `dateisystem`.
  Zwischenspeicher(Dateisystem& dateisystem, std::string ordner,
                   unsigned long long hoechstens, Hinweisgeber hinweis);

  // The recording kept under `schluessel`, if there is a sound one.
  std::optional<std::string> Holen(std::string_view schluessel);

  // Keeps `mp3` (already checked as audio) under `schluessel`. Each
  // entry is written atomically: two runs at once, or a run killed while
  // writing, never leave half an entry. Returns whether it was kept (not
  // where the cache can't be used or the entry is too large for it).
  bool Ablegen(std::string_view schluessel, std::string_view mp3);

  // Waits until no other run of this user asks the service (at most two
  // minutes), and holds that turn until the returned object goes: several
  // runs at once (files right-clicked together) ask one after the other,
  // as one run does. Nothing where the cache's folder can't be used.
  std::unique_ptr<Sperre> Reihe_Abwarten();

 private:
  std::string Eintragspfad(std::string_view schluessel) const;
  // True where the folder may be used: this user's own, none else may
  // write to it. Made (for this user alone) with `anlegen`; a missing
  // folder without it is simply empty.
  bool Ordner_Bereit(bool anlegen);
  void Begrenzen();
  void Nicht_Nutzbar(const std::string& grund);

  Dateisystem& dateisystem_;
  std::string ordner_;
  unsigned long long hoechstens_;
  Hinweisgeber hinweis_;
  bool nutzbar_ = true;
  bool ordner_geprueft_ = false;
  bool beschaedigt_gemeldet_ = false;
  std::optional<unsigned long long> belegt_;  // known after the first write
};

// A speech service with the cache in front: a text that was spoken before
// by the same service in the same language comes from the cache.
class Zwischengespeicherter_Dienst : public Sprachdienst {
 public:
  // `dienstname` tells services apart in the cache (the address).
  Zwischengespeicherter_Dienst(std::unique_ptr<Sprachdienst> dienst,
                               std::string dienstname,
                               std::unique_ptr<Zwischenspeicher> speicher);

  Aufnahme Sprachdatei_Erzeugen(std::string_view text,
                                const Sprachkuerzel& sprache) override;
  Tempo Sprechtempo() const override { return dienst_->Sprechtempo(); }

 private:
  std::unique_ptr<Sprachdienst> dienst_;
  std::string dienstname_;
  std::unique_ptr<Zwischenspeicher> speicher_;
};

}  // namespace zv
