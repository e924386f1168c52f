// A minimal HTTP GET client that keeps one connection open for all its
// requests. Implemented over libcurl (http_client_curl.cc) and, on
// Windows, over WinHTTP (http_client_winhttp.cc); what both share (the
// failures and their German messages, reading Retry-After) is in
// http_client.cc.
//
// Threading: one client is used from one thread. The WinHTTP client runs
// each request on a thread of its own, so that a request that outlasts
// its bound can be given up; that thread touches only the request's own
// state, shared with the caller through a reference count.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "system/fehler.h"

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

// What went wrong with a request, as both clients tell it.
enum class Http_Fehlerart {
  kNameUnbekannt,         // the host's name can't be resolved: no Internet
  kKeineVerbindung,       // connecting failed or was refused
  kProxyUnbekannt,        // the proxy's name can't be resolved
  kProxyNichtErreichbar,  // the proxy can't be reached, or refuses
  kProxyAnmeldung,        // the proxy asks for a password (407)
  kZeitueberschreitung,   // a phase or the whole request took too long
  kUnterbrochen,          // the connection dropped
  kUnvollstaendig,        // the answer ended before its announced length
  kUnverstaendlich,       // no valid HTTP answer
  kSicherheit,            // TLS could not be agreed (old Windows, a proxy
                          // inspecting TLS, an address that speaks no TLS)
  kZertifikat,            // the certificate is refused (wrong date, a proxy)
  kZertifikatDatum,       // the certificate expired or is not valid yet
  kUmleitung,             // a redirect to something other than http(s)
  kHerabgestuft,          // a redirect from https to plain http
  kZuVieleUmleitungen,
  kZuGross,  // an answer beyond the size limit
  kAdresseUngueltig,
  kSonstige,
};

// The failure for `art`: the German message (what happened and what to
// try; `detail`, if any, in brackets), whether trying again may help, and
// whether the service can't be used from here for now. The one table for
// both clients.
Fehler Http_Fehler(Http_Fehlerart art, std::string_view detail = {});

// The pause that a Retry-After header's value `wert` asks for, in either
// of its forms: seconds ("120") or an HTTP date ("Wed, 16 Dec 2026
// 08:00:00 GMT", counted from `jetzt`; a date past is 0). A number too
// long to count is 999,999,999 seconds. Negative when the value is
// neither.
std::chrono::seconds Retry_After_Lesen(
    std::string_view wert, std::chrono::system_clock::time_point jetzt);

// The platform's client with the given limits and request headers.
std::unique_ptr<Http_Client> Http_Client_Erstellen(
    const Zeitgrenzen& grenzen, const std::string& user_agent,
    const std::string& referer);

}  // namespace zv
