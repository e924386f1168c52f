/*
 * Picks the language to voice words in, turning to the Protokoll until the learner has answered
 * once.
 */
#include "voicing/sprachwahl.h"

namespace zv {

const std::string& Sprachwahl::Fuer_Woerter(const Sprachvermutung& vermutung,
                                            Protokoll& protokoll) {
  if (beantwortet_ || !Andere_Sprache_Erkannt(vermutung, sprache_)) {
    return sprache_;
  }
  if (std::optional<std::string> antwort =
          protokoll.Andere_Sprache(vermutung.code, sprache_)) {
    sprache_ = std::move(*antwort);
    // Stays false without an answer, so a later call asks again.
    beantwortet_ = true;
  }
  return sprache_;
}

}  // namespace zv
