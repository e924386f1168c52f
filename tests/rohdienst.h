// A stand-in service on 127.0.0.1 that misbehaves below HTTP, where a
// real HTTP library can't: it keeps silent after the request, sends the
// head a byte at a time, or answers with bytes given as they are. Plain
// sockets, so that the Windows tests under Wine have it too.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace zv::test {

class Rohdienst {
 public:
  enum class Art {
    kSchweigen,      // reads the request, then says nothing
    kKopfTroepfeln,  // an answer whose bytes come one per `takt`
    kAntworten,      // `antwort` at once, then the connection closes
  };

  Rohdienst(Art art, std::string antwort,
            std::chrono::milliseconds takt = std::chrono::milliseconds(400));
  ~Rohdienst();
  Rohdienst(const Rohdienst&) = delete;
  Rohdienst& operator=(const Rohdienst&) = delete;

  // "http://127.0.0.1:PORT/" (or with "https" as `schema`).
  std::string Url(const char* schema = "http") const;

 private:
  void Dienen();

  Art art_;
  std::string antwort_;
  std::chrono::milliseconds takt_;
  long long lauscher_ = -1;  // the listening socket
  int port_ = 0;
  std::atomic<bool> ende_{false};
  std::thread faden_;
};

}  // namespace zv::test
