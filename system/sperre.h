// One run per vocabulary file at a time: a lock that the operating system
// releases by itself when the process ends, however it ends.
//
// Threading: one lock object belongs to one thread; taking and giving it
// up are shielded from an interruption's cleanup (abbruch.h).
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "system/abbruch.h"
#include "system/dateisystem.h"

namespace zv {

class Dateisperre : public Sperre {
 public:
  // Takes the lock for the vocabulary file `pfad`, held in a hidden file
  // beside it (".NAME.zv-sperre"; beside the file that a link at `pfad`
  // leads to, so that every name of one file shares the lock), which the
  // holder removes when it is done. Throws a Fehler at once when another run
  // holds it. Where the lock file can't be made (a folder that can't be
  // written, say), nothing could be saved there either: the run then goes on
  // without a lock and fails where it reads or writes, with the real reason.
  // On POSIX systems the vocabulary file itself is locked too (flock), so
  // that hard links, which share no folder or name, share the lock.
  explicit Dateisperre(std::string_view pfad);
  ~Dateisperre() override;
  Dateisperre(const Dateisperre&) = delete;
  Dateisperre& operator=(const Dateisperre&) = delete;

 private:
  // Lets go of every lock and removes the lock file.
  void Freigeben();

  std::filesystem::path sperrdatei_;
  // The platform's handle: a descriptor, or a Windows HANDLE.
  long long griff_ = -1;
  // POSIX: the descriptor of the vocabulary file, locked while it lives.
  int datei_griff_ = -1;
  // Removes the lock file when the run is interrupted.
  std::unique_ptr<Beim_Abbruch_Loeschen> aufraeumen_;
};

// The path of the lock file for the vocabulary file `pfad`.
std::filesystem::path Sperrdatei(std::string_view pfad);

}  // namespace zv
