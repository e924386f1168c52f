// A speech service for tests: answers each text at once with a small valid
// MP3 that carries the text as its title (see Test_Mp3), records each
// call, and fails from a chosen call on.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "speech/sprachdienst.h"
#include "system/fehler.h"
#include "tests/testhilfen.h"

namespace zv::test {

class Test_Sprachdienst : public Sprachdienst {
 public:
  struct Aufruf {
    std::string text, sprache;
  };

  // Fails from call number `ab` (counting from 1) on; 0: never.
  explicit Test_Sprachdienst(int scheitern_ab = 0)
      : scheitern_ab_(scheitern_ab) {}

  Aufnahme Sprachdatei_Erzeugen(std::string_view text,
                                const Sprachkuerzel& sprache) override {
    aufrufe.push_back({std::string(text), sprache.Getippt()});
    if (waehrenddessen) waehrenddessen();
    if (scheitern_ab_ > 0 &&
        static_cast<int>(aufrufe.size()) >= scheitern_ab_) {
      throw fehler;
    }
    if (antwort) return {*antwort};
    return {Test_Mp3(text)};
  }

  std::vector<Aufruf> aufrufe;
  // What a failing call throws.
  Fehler fehler{"Der Sprachdienst ist nicht erreichbar."};
  // When set, every call answers with these bytes instead.
  std::optional<std::string> antwort;
  // When set, runs during every call: what another program does meanwhile.
  std::function<void()> waehrenddessen;

 private:
  int scheitern_ab_;
};

}  // namespace zv::test
