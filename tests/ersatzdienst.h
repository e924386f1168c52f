// A stand-in for the online speech service on 127.0.0.1: answers the
// public endpoint's query with a small valid MP3, records every request,
// and can be told to fail in the ways the real service does.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/testhilfen.h"

namespace zv::test {

class Ersatzdienst {
 public:
  enum class Verhalten {
    kMp3,             // 200 with the MP3
    kStatus500,       // 500
    kStatus429,       // 429, too many requests
    kStatus400,       // 400, as for an unsupported language
    kWebseite,        // 200 with an HTML page (a captcha)
    kAbgeschnitten,   // MP3 announced in full, connection closed midway
    kStillstand,      // headers, then nothing until the stop
    kUmleitungDatei,  // a redirect to a file:// address
    kKoerper,         // 200 with the body given to Koerper_Setzen
    kTroepfeln,       // an MP3 announced, then two bytes a second
    kStatus503,       // 503, service unavailable
    kStatus403,       // 403, as from a school's filter
  };

  struct Anfrage {
    std::string text;     // q
    std::string sprache;  // tl
    std::string total, idx, textlen;
    std::string verbindung;  // the client's address and port
    std::string tempo;       // ttsspeed, empty where not asked
  };

  Ersatzdienst();
  ~Ersatzdienst();
  Ersatzdienst(const Ersatzdienst&) = delete;
  Ersatzdienst& operator=(const Ersatzdienst&) = delete;

  // The URL to give the client: http://127.0.0.1:PORT/translate_tts
  std::string Url() const;

  // How the next requests are answered; `ab_anfrage` counts from 1: the
  // requests before it are still answered with the MP3, and so are those
  // after the first `anzahl` (-1: all) answered this way.
  void Verhalten_Setzen(Verhalten verhalten, int ab_anfrage = 1,
                        int anzahl = -1);

  // The body for Verhalten::kKoerper.
  void Koerper_Setzen(std::string koerper);

  // A "Retry-After" header with this many seconds on the failing answers
  // (-1: none), or with `wert` as it stands (an HTTP date, say).
  void Retry_After_Setzen(int sekunden);
  void Retry_After_Setzen(std::string wert);

  // Runs at the start of every request, before it is answered: a slow
  // service, or another program at work meanwhile.
  void Waehrenddessen_Setzen(std::function<void()> tun);

  std::vector<Anfrage> Anfragen() const;
  // The number of distinct client connections seen so far.
  std::size_t Verbindungen() const;

 private:
  struct Innen;
  std::unique_ptr<Innen> innen_;
};

}  // namespace zv::test
