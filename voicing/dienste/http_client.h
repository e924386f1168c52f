// A minimal HTTP GET client that keeps one connection open for all its
// requests. Implemented over libcurl (http_client_curl.cc) and, on
// Windows, over WinHTTP (http_client_winhttp.cc).
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace zv {

struct Zeitgrenzen {
  // Establishing the connection (including TLS).
  std::chrono::milliseconds verbinden{10000};
  // A transfer that receives nothing for this long is given up.
  std::chrono::milliseconds stillstand{15000};
  // Upper bound for one whole request, also against a service that sends
  // a few bytes now and then.
  std::chrono::milliseconds gesamt{60000};
};

struct Http_Antwort {
  long status = 0;
  std::string inhaltstyp;  // the Content-Type header, may be empty
  std::string koerper;
  // How long the service asks to wait before trying again (its
  // Retry-After header); negative when it asks nothing.
  std::chrono::seconds warten{-1};
};

class Http_Client {
 public:
  virtual ~Http_Client() = default;

  // GETs `url` (http or https only, also on redirects) and returns the
  // final answer, whatever its status. Throws a Fehler with a German
  // message when no complete answer arrives: no connection, a timeout, a
  // connection dropped mid-answer, an answer over the size limit; marked
  // as passing (Fehler::Voruebergehend) where trying again may help.
  virtual Http_Antwort Holen(const std::string& url) = 0;
};

// The platform's client with the given limits and request headers.
std::unique_ptr<Http_Client> Http_Client_Erstellen(
    const Zeitgrenzen& grenzen, const std::string& user_agent,
    const std::string& referer);

}  // namespace zv
