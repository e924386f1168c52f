// A speech service for tests: stores "MP3 <text>" at the target path at
// once, records each call, and fails from a chosen call on.
#pragma once

#include <string>
#include <vector>

#include "system/dateien.h"
#include "system/fehler.h"
#include "voicing/sprachdienst.h"

namespace zv::test {

class Test_Sprachdienst : public Sprachdienst {
 public:
  struct Aufruf {
    std::string text, sprache, zielpfad;
  };

  // Fails from call number `ab` (counting from 1) on; 0: never.
  explicit Test_Sprachdienst(int scheitern_ab = 0)
      : scheitern_ab_(scheitern_ab) {}

  void Sprachdatei_Erzeugen(std::string_view text, std::string_view sprache,
                            std::string_view zielpfad) override {
    aufrufe.push_back(
        {std::string(text), std::string(sprache), std::string(zielpfad)});
    if (scheitern_ab_ > 0 &&
        static_cast<int>(aufrufe.size()) >= scheitern_ab_) {
      throw Fehler("Der Sprachdienst ist nicht erreichbar.");
    }
    Datei_Ersetzen(zielpfad, "MP3 " + std::string(text));
  }

  std::vector<Aufruf> aufrufe;

 private:
  int scheitern_ab_;
};

}  // namespace zv::test
