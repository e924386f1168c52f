// A new version of one file, written beside it under a temporary name and
// then put in its place in one step, or removed: the mechanics of every
// replacement the tool makes (the vocabulary file, its copies, recordings,
// the cache, the voice data). It knows no policy: it makes one attempt
// when asked and tells what happened. When to wait, how often to try and
// what must hold before an attempt are its caller's (commit/einsetzen.h).
//
// It owns the temporary file from its creation to its end: the file is
// removed when the object goes without having been put in place, and on
// an interruption while the file it is to replace still stands; it stays
// where its caller keeps it as the only copy of the new content.
//
// Threading: one object is used from one thread. An interruption's
// cleanup (abbruch.h) runs on another thread on Windows; creating the
// temporary file and each attempt to put it in place are shielded from it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "system/abbruch.h"
#include "system/dateien.h"
#include "system/dateisystem.h"

namespace zv {

class Atomare_Datei {
 public:
  // How an attempt takes the file's name.
  enum class Art {
    kErsetzen,  // in the place of the file that stands there
    // The same, keeping what stood there (see Ersetzen_Und_Sichern); the
    // caller looks at the kept file then and removes it or puts it back,
    // and an interruption before that removes it.
    kErsetzenUndSichern,
    kWennFrei,  // only where nothing stands there
  };

  // Creates the temporary file beside the file `pfad` (beside the file a
  // link at `pfad` leads to). It takes the permission bits and owner of
  // `vorbild` (empty: of the file it replaces). A leftover of an earlier
  // run under the same temporary name is passed over for another name.
  // Throws a Fehler naming `pfad` where the file can't be created.
  Atomare_Datei(Dateisystem& dateisystem, std::string_view pfad,
                std::string_view vorbild = {});
  ~Atomare_Datei();
  Atomare_Datei(const Atomare_Datei&) = delete;
  Atomare_Datei& operator=(const Atomare_Datei&) = delete;

  // Appends `stueck`; throws a Fehler naming the file on failure (a full
  // disk, say).
  void Schreiben(std::string_view stueck);

  // Completes the content (on disk now with Sicherung::kSofort) and closes
  // the temporary file; throws a Fehler naming the file on failure.
  void Abschliessen(Sicherung sicherung);

  // One attempt to put the completed file at its target, as `art` says.
  // Where it succeeds, the temporary file is gone and the object done.
  Einsetzversuch Versuchen(Art art);

  // Keeps the temporary file when the object goes: it holds the only copy
  // of the new content.
  void Behalten() { behalten_ = true; }

  bool Eingesetzt() const { return eingesetzt_; }
  // The path as the caller named it, for messages.
  const std::string& Name() const { return pfad_; }
  const std::filesystem::path& Ziel() const { return ziel_; }
  const std::filesystem::path& Temporaer() const { return temporaer_; }

 private:
  Dateisystem& dateisystem_;
  std::string pfad_;
  std::filesystem::path ziel_;
  std::filesystem::path temporaer_;
  std::unique_ptr<Beim_Abbruch_Loeschen> aufraeumen_;
  std::unique_ptr<Beim_Abbruch_Loeschen> sicherung_aufraeumen_;
  std::unique_ptr<Neue_Datei> datei_;
  bool eingesetzt_ = false;
  bool behalten_ = false;
};

}  // namespace zv
