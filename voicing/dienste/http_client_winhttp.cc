// The HTTP client on Windows, over WinHTTP. One session and one connection
// handle serve all requests to the same host, so WinHTTP keeps the TCP
// (and TLS) connection alive between them.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winhttp.h>

#include <chrono>
#include <string>

#include "system/fehler.h"
#include "system/utf16.h"
#include "voicing/dienste/http_client.h"

namespace zv {
namespace {

// 33,554,432 bytes, checked against the body in Holen before the buffer grows.
constexpr std::size_t kHoechsteAntwort = 32u << 20;

// The same messages as the curl client gives, and the same judgement of
// which failures may pass.
[[noreturn]] void Verbindungsfehler(DWORD code) {
  // Cases that pass no further arguments leave kind and cause to the defaults of Fehler. An
  // unresolved name is final yet marks the service as unusable, whereas a dropped connection is
  // passing and carries no such mark.
  constexpr auto kVoruebergehend = Fehler::Art::kVoruebergehend;
  constexpr auto kDienstNichtNutzbar = Fehler::Ursache::kDienstNichtNutzbar;
  switch (code) {
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      throw Fehler(
          "Der Name des Sprachdienstes kann nicht aufgelöst werden. "
          "Besteht eine Internetverbindung?",
          Fehler::Art::kEndgueltig, kDienstNichtNutzbar);
    case ERROR_WINHTTP_CANNOT_CONNECT:
      throw Fehler(
          "Keine Verbindung zum Sprachdienst möglich. Besteht eine "
          "Internetverbindung?",
          kVoruebergehend, kDienstNichtNutzbar);
    case ERROR_WINHTTP_TIMEOUT:
    case WSAETIMEDOUT:  // some network stacks report a stall so
      throw Fehler("Der Sprachdienst antwortet nicht (Zeitüberschreitung).",
                   kVoruebergehend, kDienstNichtNutzbar);
    case ERROR_WINHTTP_CONNECTION_ERROR:
    case WSAECONNRESET:
    case WSAECONNABORTED:
      throw Fehler("Die Verbindung zum Sprachdienst wurde unterbrochen.",
                   kVoruebergehend);
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
      throw Fehler("Der Sprachdienst antwortet unverständlich.");
    case ERROR_WINHTTP_SECURE_FAILURE:
      throw Fehler(
          "Die sichere Verbindung zum Sprachdienst kann nicht "
          "aufgebaut werden.");
    case ERROR_WINHTTP_REDIRECT_FAILED:
      throw Fehler("Der Sprachdienst leitet unzulässig um.");
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
    case ERROR_WINHTTP_INVALID_URL:
      throw Fehler("Die Adresse des Sprachdienstes ist ungültig.");
    default:
      throw Fehler(
          "Die Anfrage an den Sprachdienst ist fehlgeschlagen "
          "(Windows-Fehler " +
          std::to_string(code) + ").");
  }
}

// Must be called directly after the failed WinHTTP call, because later system calls may overwrite
// the thread's last error. The code is read before the exception unwinds and the handle
// destructors run.
[[noreturn]] void Verbindungsfehler() { Verbindungsfehler(::GetLastError()); }

// Owns one WinHTTP handle and closes it on destruction, so Holen can throw at any point without
// leaking its request.
class WinHttp_Handle {
 public:
  WinHttp_Handle() = default;
  explicit WinHttp_Handle(HINTERNET h) : h_(h) {}
  ~WinHttp_Handle() { Zuruecksetzen(nullptr); }
  WinHttp_Handle(const WinHttp_Handle&) = delete;
  WinHttp_Handle& operator=(const WinHttp_Handle&) = delete;
  // Closes the old handle before storing the new one. The argument must therefore never be the
  // handle already held, or a closed handle would be kept.
  void Zuruecksetzen(HINTERNET h) {
    if (h_ != nullptr) ::WinHttpCloseHandle(h_);
    h_ = h;
  }
  HINTERNET get() const { return h_; }

 private:
  HINTERNET h_ = nullptr;
};

class WinHttp_Client : public Http_Client {
 public:
  WinHttp_Client(const Zeitgrenzen& grenzen, const std::string& user_agent,
                 const std::string& referer)
      : referer_(Utf16(referer)), gesamt_(grenzen.gesamt) {
    // The proxy that the system's settings name, found as the browsers
    // find it (a school's network often has one); before Windows 8.1, the
    // proxy set up for WinHTTP itself.
    const std::wstring programm = Utf16(user_agent);
    for (DWORD zugang : {WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                         WINHTTP_ACCESS_TYPE_DEFAULT_PROXY}) {
      sitzung_.Zuruecksetzen(::WinHttpOpen(programm.c_str(), zugang,
                                           WINHTTP_NO_PROXY_NAME,
                                           WINHTTP_NO_PROXY_BYPASS, 0));
      if (sitzung_.get() != nullptr) break;
    }
    if (sitzung_.get() == nullptr) Verbindungsfehler();
    // WinHTTP takes four limits: the connect limit serves for name resolution and for connecting,
    // the stall limit for sending and receiving. With the defaults, resolution and connecting thus
    // get 10 seconds each, not 10 together. WinHTTP reads 0 as waiting without end.
    const int verbinden = static_cast<int>(grenzen.verbinden.count());
    const int stillstand = static_cast<int>(grenzen.stillstand.count());
    ::WinHttpSetTimeouts(sitzung_.get(), verbinden, verbinden, stillstand,
                         stillstand);
  }

  Http_Antwort Holen(const std::string& url) override {
    // WinHTTP bounds each wait, not the whole request: a service that
    // sends a few bytes now and then is stopped here.
    const auto frist = std::chrono::steady_clock::now() + gesamt_;
    // Runs between the blocking calls, not during them. Passing on WinHTTP's timeout code gives an
    // overrun the same message and the same kind as a stall.
    const auto pruefe_frist = [&] {
      if (std::chrono::steady_clock::now() > frist) {
        Verbindungsfehler(ERROR_WINHTTP_TIMEOUT);
      }
    };
    const std::wstring weite_url = Utf16(url);
    URL_COMPONENTS teile{};
    teile.dwStructSize = sizeof teile;
    // A length of -1 makes WinHttpCrackUrl return pointers into weite_url instead of copying.
    // weite_url must therefore outlive teile, and the parts have no terminator of their own, which
    // is why the strings below are built with explicit lengths.
    teile.dwHostNameLength = static_cast<DWORD>(-1);
    teile.dwUrlPathLength = static_cast<DWORD>(-1);
    teile.dwExtraInfoLength = static_cast<DWORD>(-1);
    teile.dwSchemeLength = static_cast<DWORD>(-1);
    if (!::WinHttpCrackUrl(weite_url.c_str(), 0, 0, &teile) ||
        (teile.nScheme != INTERNET_SCHEME_HTTP &&
         teile.nScheme != INTERNET_SCHEME_HTTPS)) {
      throw Fehler(
          "Die Adresse des Sprachdienstes ist ungültig (nur http "
          "und https sind erlaubt).");
    }
    const std::wstring host(teile.lpszHostName, teile.dwHostNameLength);
    // The query is split off as extra info and has to be joined on again: "/wort?q=hallo" arrives
    // as "/wort" and "?q=hallo". Without the append, the service would never see the parameters.
    std::wstring pfad(teile.lpszUrlPath, teile.dwUrlPathLength);
    pfad.append(teile.lpszExtraInfo, teile.dwExtraInfoLength);
    // A URL that ends after the host has no path, but a GET request needs at least the root.
    if (pfad.empty()) pfad = L"/";
    const bool sicher = teile.nScheme == INTERNET_SCHEME_HTTPS;

    // The connection is kept while host and port stay the same. The scheme needs no comparison,
    // because encryption is chosen for each request by WINHTTP_FLAG_SECURE.
    if (verbindung_.get() == nullptr || host != host_ || teile.nPort != port_) {
      verbindung_.Zuruecksetzen(
          ::WinHttpConnect(sitzung_.get(), host.c_str(), teile.nPort, 0));
      // After a failure the handle is null, so the next call connects again even though host_ and
      // port_ still hold the former values.
      if (verbindung_.get() == nullptr) Verbindungsfehler();
      host_ = host;
      port_ = teile.nPort;
    }

    WinHttp_Handle anfrage(::WinHttpOpenRequest(
        verbindung_.get(), L"GET", pfad.c_str(), nullptr, referer_.c_str(),
        WINHTTP_DEFAULT_ACCEPT_TYPES, sicher ? WINHTTP_FLAG_SECURE : 0));
    if (anfrage.get() == nullptr) Verbindungsfehler();
    // Sending and receiving are separate steps, and the headers can be queried only after
    // WinHttpReceiveResponse has succeeded. An error status such as 404 is no failure here and
    // reaches the caller in the answer.
    if (!::WinHttpSendRequest(anfrage.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                              WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !::WinHttpReceiveResponse(anfrage.get(), nullptr)) {
      Verbindungsfehler();
    }
    pruefe_frist();

    Http_Antwort antwort;
    // groesse is both input and output: it tells the buffer size in bytes and comes back with the
    // size written. That is why it is set anew before each query.
    DWORD status = 0, groesse = sizeof status;
    if (!::WinHttpQueryHeaders(
            anfrage.get(),
            WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
            WINHTTP_HEADER_NAME_BY_INDEX, &status, &groesse,
            WINHTTP_NO_HEADER_INDEX)) {
      Verbindungsfehler();
    }
    antwort.status = static_cast<long>(status);
    wchar_t typ[256];
    groesse = sizeof typ;
    // On success groesse counts bytes without the terminator, so 20 bytes mean 10 characters. A
    // missing header, or one too long for the 256 characters, makes the query fail and leaves the
    // type empty.
    if (::WinHttpQueryHeaders(anfrage.get(), WINHTTP_QUERY_CONTENT_TYPE,
                              WINHTTP_HEADER_NAME_BY_INDEX, typ, &groesse,
                              WINHTTP_NO_HEADER_INDEX)) {
      antwort.inhaltstyp = Utf8(std::wstring(typ, groesse / sizeof(wchar_t)));
    }
    DWORD warten = 0;
    groesse = sizeof warten;
    // Without the header the query fails and warten keeps its -1, meaning that the service asked
    // for nothing.
    if (::WinHttpQueryHeaders(
            anfrage.get(),
            WINHTTP_QUERY_RETRY_AFTER | WINHTTP_QUERY_FLAG_NUMBER,
            WINHTTP_HEADER_NAME_BY_INDEX, &warten, &groesse,
            WINHTTP_NO_HEADER_INDEX)) {
      antwort.warten = std::chrono::seconds(warten);
    }
    DWORD erwartet = 0;
    groesse = sizeof erwartet;
    // An answer sent in chunks carries no length; the check for completeness after the loop is
    // then skipped.
    const bool laenge_bekannt = ::WinHttpQueryHeaders(
        anfrage.get(), WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
        WINHTTP_HEADER_NAME_BY_INDEX, &erwartet, &groesse,
        WINHTTP_NO_HEADER_INDEX);

    for (;;) {
      DWORD verfuegbar = 0;
      // Waits until data has arrived or the body has ended; 0 bytes available means the end.
      if (!::WinHttpQueryDataAvailable(anfrage.get(), &verfuegbar)) {
        Verbindungsfehler();
      }
      if (verfuegbar == 0) break;
      // Tested before the resize, so an oversized answer is refused without reserving memory for
      // the excess.
      if (antwort.koerper.size() + verfuegbar > kHoechsteAntwort) {
        throw Fehler("Die Antwort des Sprachdienstes ist unzulässig groß.");
      }
      const std::size_t alt = antwort.koerper.size();
      antwort.koerper.resize(alt + verfuegbar);
      DWORD gelesen = 0;
      if (!::WinHttpReadData(anfrage.get(), antwort.koerper.data() + alt,
                             verfuegbar, &gelesen)) {
        Verbindungsfehler();
      }
      // A read may deliver less than was announced. With 1,000 bytes present, 400 available and
      // 300 read, the body grows to 1,400 and is cut back to 1,300; otherwise 100 zero bytes would
      // remain inside it.
      antwort.koerper.resize(alt + gelesen);
      if (gelesen == 0) break;
      pruefe_frist();
    }
    // Catches a connection that closed early but looked like a normal end: 3,000 bytes received of
    // 5,000 announced is reported as a passing failure, so a truncated body is not returned as
    // complete.
    if (laenge_bekannt && antwort.koerper.size() < erwartet) {
      throw Fehler(
          "Die Antwort des Sprachdienstes ist unvollständig, die "
          "Verbindung wurde mitten in der Übertragung getrennt.",
          Fehler::Art::kVoruebergehend);
    }
    return antwort;
  }

 private:
  std::wstring referer_;
  std::chrono::milliseconds gesamt_;
  // Members are destroyed in reverse order, so the connection is closed before the session it was
  // opened from.
  WinHttp_Handle sitzung_;
  WinHttp_Handle verbindung_;
  // host_ and port_ describe the open connection and change only after a successful
  // WinHttpConnect.
  std::wstring host_;
  INTERNET_PORT port_ = 0;
};

}  // namespace

std::unique_ptr<Http_Client> Http_Client_Erstellen(
    const Zeitgrenzen& grenzen, const std::string& user_agent,
    const std::string& referer) {
  return std::make_unique<WinHttp_Client>(grenzen, user_agent, referer);
}

}  // namespace zv
