// The language a run voices in: given on the command line or by a
// shortcut, or answered by the learner once for files dropped without
// one (that answer stands for every file); and per file, where its words
// look like another language, the learner's answer for that file alone
// (the pass works on a copy per file).
#pragma once

#include <string>

#include "voicing/protokoll.h"
#include "voicing/spracherkennung.h"

namespace zv {

class Sprachwahl {
 public:
  // Starts with `sprache`; `beantwortet`: the learner chose it in answer
  // to a question, so no question about a file's words follows.
  explicit Sprachwahl(std::string sprache, bool beantwortet = false)
      : sprache_(std::move(sprache)), beantwortet_(beantwortet) {}

  const std::string& Sprache() const { return sprache_; }

  // The language to voice words in that the guesser took for
  // `vermutung`. Where that is worth telling (Andere_Sprache_Erkannt) and
  // the learner hasn't answered yet, `protokoll` asks, and the answer is
  // the run's language from now on; or, where no one can answer, it
  // notes it and the language stays.
  const std::string& Fuer_Woerter(const Sprachvermutung& vermutung,
                                  Protokoll& protokoll);

 private:
  std::string sprache_;
  bool beantwortet_;
};

}  // namespace zv
