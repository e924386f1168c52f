/*
 * Runs a loopback TCP listener on a thread of its own and serves one connection after another. The
 * constructor binds and listens before it starts the thread, so Url names a port that already
 * takes connections. ende_ is the signal between the threads: the destructor sets it, Dienen sees
 * it between two waits and returns, and only after the join is the listening socket closed, when
 * no thread uses it any more.
 */
#include "tests/rohdienst.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <stdexcept>

namespace zv::test {
namespace {

#ifdef _WIN32
using Sockel = SOCKET;
void Schliessen(Sockel s) { ::closesocket(s); }
#else
using Sockel = int;
void Schliessen(Sockel s) { ::close(s); }
#endif

// True when `s` has something to read within `ms`.
bool Lesbar(Sockel s, int ms) {
  fd_set menge;
  FD_ZERO(&menge);
  FD_SET(s, &menge);
  timeval t{ms / 1000, (ms % 1000) * 1000};
  return ::select(static_cast<int>(s) + 1, &menge, nullptr, nullptr, &t) > 0;
}

}  // namespace

Rohdienst::Rohdienst(Art art, std::string antwort,
                     std::chrono::milliseconds takt)
    : art_(art), antwort_(std::move(antwort)), takt_(takt) {
#ifdef _WIN32
  WSADATA daten;
  ::WSAStartup(MAKEWORD(2, 2), &daten);
#endif
  const Sockel s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname below puts the real number into adresse.
  adresse.sin_port = 0;
  socklen_t laenge = sizeof adresse;
  if (::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 ||
      ::listen(s, 8) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &laenge) != 0) {
    throw std::runtime_error("Rohdienst: kein Port");
  }
  lauscher_ = static_cast<long long>(s);
  port_ = ntohs(adresse.sin_port);
  faden_ = std::thread([this] { Dienen(); });
}

Rohdienst::~Rohdienst() {
  ende_ = true;
  faden_.join();
  Schliessen(static_cast<Sockel>(lauscher_));
}

std::string Rohdienst::Url(const char* schema) const {
  return std::string(schema) + "://127.0.0.1:" + std::to_string(port_) + "/";
}

void Rohdienst::Dienen() {
  const Sockel lauscher = static_cast<Sockel>(lauscher_);
  while (!ende_) {
    // Waits in steps of 50 ms instead of blocking in accept, so that ende_ is noticed even when no
    // client comes.
    if (!Lesbar(lauscher, 50)) continue;
    const Sockel v = ::accept(lauscher, nullptr, nullptr);
    // The request (its head), as far as it comes.
    std::string anfrage;
    char puffer[4096];
    while (anfrage.find("\r\n\r\n") == std::string::npos && Lesbar(v, 1000)) {
      const int n = static_cast<int>(::recv(v, puffer, sizeof puffer, 0));
      if (n <= 0) break;
      anfrage.append(puffer, static_cast<std::size_t>(n));
    }
    if (art_ == Art::kAntworten) {
      ::send(v, antwort_.data(), static_cast<int>(antwort_.size()), 0);
    } else {
      // The wait in Lesbar below is also the beat: with takt_ at 400 ms and a silent client, a
      // 3-byte antwort_ goes out at about 0, 400 and 800 ms. After that the connection stays open
      // and silent, as with kSchweigen.
      for (std::size_t i = 0; !ende_; ++i) {
        if (art_ == Art::kKopfTroepfeln && i < antwort_.size()) {
          ::send(v, antwort_.data() + i, 1, 0);
        }
        // A client that has given up closes: this connection is done.
        if (Lesbar(v, static_cast<int>(takt_.count())) &&
            ::recv(v, puffer, sizeof puffer, 0) <= 0) {
          break;
        }
      }
    }
    Schliessen(v);
  }
}

}  // namespace zv::test
