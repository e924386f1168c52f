// The HTTP client on Windows, over WinHTTP. One session and one connection
// handle serve all requests to the same host, so WinHTTP keeps the TCP
// (and TLS) connection alive between them.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winhttp.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "online/http_client.h"
#include "system/fehler.h"
#include "system/utf16.h"

namespace zv {
namespace {

constexpr std::size_t kHoechsteAntwort = 32u << 20;

// The failure for a WinHTTP or socket error `code`, from the table both
// clients share.
[[noreturn]] void Verbindungsfehler(DWORD code) {
  using A = Http_Fehlerart;
  switch (code) {
    case ERROR_WINHTTP_NAME_NOT_RESOLVED: throw Http_Fehler(A::kNameUnbekannt);
    case ERROR_WINHTTP_CANNOT_CONNECT: throw Http_Fehler(A::kKeineVerbindung);
    case ERROR_WINHTTP_TIMEOUT:
    case WSAETIMEDOUT:  // some network stacks report a stall so
      throw Http_Fehler(A::kZeitueberschreitung);
    case ERROR_WINHTTP_CONNECTION_ERROR:
    case WSAECONNRESET:
    case WSAECONNABORTED: throw Http_Fehler(A::kUnterbrochen);
    case ERROR_WINHTTP_INVALID_SERVER_RESPONSE:
      throw Http_Fehler(A::kUnverstaendlich);
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR: throw Http_Fehler(A::kSicherheit);
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
      throw Http_Fehler(A::kZertifikatDatum);
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_INVALID_CERT:
    case ERROR_WINHTTP_SECURE_CERT_REVOKED:
    case ERROR_WINHTTP_SECURE_CERT_REV_FAILED:
    case ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE:
    case ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED:
      throw Http_Fehler(A::kZertifikat);
    case ERROR_WINHTTP_REDIRECT_FAILED: throw Http_Fehler(A::kUmleitung);
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
    case ERROR_WINHTTP_INVALID_URL: throw Http_Fehler(A::kAdresseUngueltig);
    default:
      throw Http_Fehler(A::kSonstige, "Windows-Fehler " + std::to_string(code));
  }
}

[[noreturn]] void Verbindungsfehler() { Verbindungsfehler(::GetLastError()); }

class WinHttp_Handle {
 public:
  WinHttp_Handle() = default;
  explicit WinHttp_Handle(HINTERNET h) : h_(h) {}
  ~WinHttp_Handle() { Zuruecksetzen(nullptr); }
  WinHttp_Handle(const WinHttp_Handle&) = delete;
  WinHttp_Handle& operator=(const WinHttp_Handle&) = delete;
  void Zuruecksetzen(HINTERNET h) {
    if (h_ != nullptr) ::WinHttpCloseHandle(h_);
    h_ = h;
  }
  HINTERNET get() const { return h_; }

 private:
  HINTERNET h_ = nullptr;
};

// One request, run on a thread of its own, so that the caller's wait is
// bounded as a whole: WinHTTP bounds each wait, not the whole request, and
// a service that sends its head or body a byte now and then would hold a
// blocking call for minutes. What the thread learned stays here, for as
// long as either side needs it.
struct Auftrag {
  std::mutex sperre;
  std::condition_variable fertig_meldung;
  bool fertig = false;
  Http_Antwort antwort;
  std::exception_ptr fehler;
};

// The request for `url` on `verbindung`, with every wait bounded.
Http_Antwort Anfrage_Stellen(HINTERNET verbindung, const std::wstring& pfad,
                             bool sicher, const std::wstring& referer,
                             const Zeitgrenzen& grenzen) {
  WinHttp_Handle anfrage(::WinHttpOpenRequest(
      verbindung, L"GET", pfad.c_str(), nullptr, referer.c_str(),
      WINHTTP_DEFAULT_ACCEPT_TYPES, sicher ? WINHTTP_FLAG_SECURE : 0));
  if (anfrage.get() == nullptr) Verbindungsfehler();
  const int verbinden = static_cast<int>(grenzen.verbinden.count());
  const int stillstand = static_cast<int>(grenzen.stillstand.count());
  ::WinHttpSetTimeouts(anfrage.get(), verbinden, verbinden, stillstand,
                       stillstand);
  DWORD umleitungen = WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP;
  ::WinHttpSetOption(anfrage.get(), WINHTTP_OPTION_REDIRECT_POLICY,
                     &umleitungen, sizeof umleitungen);
  // The wait for the whole head, which the per-read bound doesn't cover.
  DWORD kopfgrenze = static_cast<DWORD>(grenzen.gesamt.count());
  ::WinHttpSetOption(anfrage.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT,
                     &kopfgrenze, sizeof kopfgrenze);
  if (!::WinHttpSendRequest(anfrage.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                            WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
      !::WinHttpReceiveResponse(anfrage.get(), nullptr)) {
    Verbindungsfehler();
  }

  Http_Antwort antwort;
  DWORD status = 0, groesse = sizeof status;
  if (!::WinHttpQueryHeaders(
          anfrage.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
          WINHTTP_HEADER_NAME_BY_INDEX, &status, &groesse,
          WINHTTP_NO_HEADER_INDEX)) {
    Verbindungsfehler();
  }
  antwort.status = static_cast<long>(status);
  wchar_t text[256];
  // WinHTTP doesn't follow https to plain http (its redirect policy,
  // set below): that redirect arrives here, and is refused with the
  // same words as on Linux.
  if (sicher && status >= 300 && status < 400) {
    wchar_t ort[2048];
    DWORD ort_groesse = sizeof ort;
    if (::WinHttpQueryHeaders(anfrage.get(), WINHTTP_QUERY_LOCATION,
                              WINHTTP_HEADER_NAME_BY_INDEX, ort, &ort_groesse,
                              WINHTTP_NO_HEADER_INDEX) &&
        ::_wcsnicmp(ort, L"http://", 7) == 0) {
      throw Http_Fehler(Http_Fehlerart::kHerabgestuft);
    }
  }
  groesse = sizeof text;
  if (::WinHttpQueryHeaders(anfrage.get(), WINHTTP_QUERY_CONTENT_TYPE,
                            WINHTTP_HEADER_NAME_BY_INDEX, text, &groesse,
                            WINHTTP_NO_HEADER_INDEX)) {
    antwort.inhaltstyp = Utf8(std::wstring(text, groesse / sizeof(wchar_t)));
  }
  // Seconds or an HTTP date, read as the curl client reads it.
  groesse = sizeof text;
  if (::WinHttpQueryHeaders(anfrage.get(), WINHTTP_QUERY_RETRY_AFTER,
                            WINHTTP_HEADER_NAME_BY_INDEX, text, &groesse,
                            WINHTTP_NO_HEADER_INDEX)) {
    antwort.warten =
        Retry_After_Lesen(Utf8(std::wstring(text, groesse / sizeof(wchar_t))),
                          std::chrono::system_clock::now());
  }
  DWORD erwartet = 0;
  groesse = sizeof erwartet;
  const bool laenge_bekannt = ::WinHttpQueryHeaders(
      anfrage.get(), WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER,
      WINHTTP_HEADER_NAME_BY_INDEX, &erwartet, &groesse,
      WINHTTP_NO_HEADER_INDEX);

  for (;;) {
    DWORD verfuegbar = 0;
    if (!::WinHttpQueryDataAvailable(anfrage.get(), &verfuegbar)) {
      Verbindungsfehler();
    }
    if (verfuegbar == 0) break;
    if (antwort.koerper.size() + verfuegbar > kHoechsteAntwort) {
      throw Http_Fehler(Http_Fehlerart::kZuGross);
    }
    const std::size_t alt = antwort.koerper.size();
    antwort.koerper.resize(alt + verfuegbar);
    DWORD gelesen = 0;
    if (!::WinHttpReadData(anfrage.get(), antwort.koerper.data() + alt,
                           verfuegbar, &gelesen)) {
      Verbindungsfehler();
    }
    antwort.koerper.resize(alt + gelesen);
    if (gelesen == 0) break;
  }
  if (laenge_bekannt && antwort.koerper.size() < erwartet) {
    throw Http_Fehler(Http_Fehlerart::kUnvollstaendig);
  }
  return antwort;
}

class WinHttp_Client : public Http_Client {
 public:
  WinHttp_Client(const Zeitgrenzen& grenzen, const std::string& user_agent,
                 const std::string& referer)
      : referer_(Utf16(referer)),
        grenzen_(grenzen),
        sitzung_(std::make_shared<WinHttp_Handle>()) {
    // The proxy that the system's settings name, found as the browsers
    // find it (a school's network often has one); before Windows 8.1, the
    // proxy set up for WinHTTP itself.
    const std::wstring programm = Utf16(user_agent);
    for (DWORD zugang : {WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                         WINHTTP_ACCESS_TYPE_DEFAULT_PROXY}) {
      sitzung_->Zuruecksetzen(::WinHttpOpen(programm.c_str(), zugang,
                                            WINHTTP_NO_PROXY_NAME,
                                            WINHTTP_NO_PROXY_BYPASS, 0));
      if (sitzung_->get() != nullptr) break;
    }
    if (sitzung_->get() == nullptr) Verbindungsfehler();
  }

  Http_Antwort Holen(const std::string& url) override {
    const auto frist = std::chrono::steady_clock::now() + grenzen_.gesamt;
    const std::wstring weite_url = Utf16(url);
    URL_COMPONENTS teile{};
    teile.dwStructSize = sizeof teile;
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
    std::wstring pfad(teile.lpszUrlPath, teile.dwUrlPathLength);
    pfad.append(teile.lpszExtraInfo, teile.dwExtraInfoLength);
    if (pfad.empty()) pfad = L"/";
    const bool sicher = teile.nScheme == INTERNET_SCHEME_HTTPS;

    if (!verbindung_ || host != host_ || teile.nPort != port_) {
      verbindung_ = std::make_shared<WinHttp_Handle>(
          ::WinHttpConnect(sitzung_->get(), host.c_str(), teile.nPort, 0));
      if (verbindung_->get() == nullptr) {
        verbindung_.reset();
        Verbindungsfehler();
      }
      host_ = host;
      port_ = teile.nPort;
    }

    // The thread holds the handles it uses for as long as it runs.
    auto auftrag = std::make_shared<Auftrag>();
    std::thread([auftrag, sitzung = sitzung_, verbindung = verbindung_, pfad,
                 sicher, referer = referer_, grenzen = grenzen_] {
      Http_Antwort antwort;
      std::exception_ptr fehler;
      try {
        antwort =
            Anfrage_Stellen(verbindung->get(), pfad, sicher, referer, grenzen);
      } catch (...) {
        fehler = std::current_exception();
      }
      const std::lock_guard<std::mutex> sperre(auftrag->sperre);
      auftrag->antwort = std::move(antwort);
      auftrag->fehler = fehler;
      auftrag->fertig = true;
      auftrag->fertig_meldung.notify_all();
    }).detach();

    std::unique_lock<std::mutex> sperre(auftrag->sperre);
    if (!auftrag->fertig_meldung.wait_until(sperre, frist,
                                            [&] { return auftrag->fertig; })) {
      // Given up: the thread ends when WinHTTP lets it, on a connection
      // of its own; the next request gets a new one.
      verbindung_.reset();
      throw Http_Fehler(Http_Fehlerart::kZeitueberschreitung);
    }
    if (auftrag->fehler) {
      verbindung_.reset();
      std::rethrow_exception(auftrag->fehler);
    }
    return std::move(auftrag->antwort);
  }

 private:
  std::wstring referer_;
  Zeitgrenzen grenzen_;
  std::shared_ptr<WinHttp_Handle> sitzung_;
  std::shared_ptr<WinHttp_Handle> verbindung_;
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
