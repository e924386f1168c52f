#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <string>

#include "online/http_client.h"
#include "online/online_dienst.h"
#include "system/fehler.h"

namespace zv {
namespace {

// More than any spoken word needs; protects against endless answers.
constexpr std::size_t kHoechsteAntwort = 32u << 20;

// The failure of a transfer that ended with `code`.
Http_Fehlerart Fehlerart(CURLcode code) {
  using A = Http_Fehlerart;
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return A::kNameUnbekannt;
    case CURLE_COULDNT_RESOLVE_PROXY: return A::kProxyUnbekannt;
    case CURLE_COULDNT_CONNECT: return A::kKeineVerbindung;
    case CURLE_OPERATION_TIMEDOUT: return A::kZeitueberschreitung;
    case CURLE_PARTIAL_FILE: return A::kUnvollstaendig;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR: return A::kUnterbrochen;
    case CURLE_WEIRD_SERVER_REPLY: return A::kUnverstaendlich;
    case CURLE_SSL_CONNECT_ERROR: return A::kSicherheit;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR: return A::kZertifikat;
    case CURLE_UNSUPPORTED_PROTOCOL: return A::kUmleitung;
    case CURLE_TOO_MANY_REDIRECTS: return A::kZuVieleUmleitungen;
    case CURLE_WRITE_ERROR: return A::kZuGross;
    case CURLE_URL_MALFORMAT: return A::kAdresseUngueltig;
    default: return A::kSonstige;
  }
}

// The proxy that curl takes for `url` from the environment, as curl reads
// it (http_proxy in lower case only, https_proxy, all_proxy; no_proxy's
// hosts and "*"), without its password; empty where it goes direct.
std::string Proxy_Fuer(const std::string& url) {
  const auto wert = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v != nullptr ? v : "");
  };
  const bool https = url.starts_with("https://");
  std::string proxy = https ? wert("https_proxy") : wert("http_proxy");
  if (proxy.empty() && https) proxy = wert("HTTPS_PROXY");
  if (proxy.empty()) proxy = wert("all_proxy");
  if (proxy.empty()) proxy = wert("ALL_PROXY");
  if (proxy.empty()) return {};
  // The host of `url`, for no_proxy.
  const std::size_t anfang = url.find("://") + 3;
  std::string host =
      url.substr(anfang, url.find_first_of("/?#", anfang) - anfang);
  if (const std::size_t at = host.rfind('@'); at != std::string::npos) {
    host.erase(0, at + 1);
  }
  if (!host.empty() && host.front() != '[') {
    host = host.substr(0, host.find(':'));
  }
  std::string ausnahmen = wert("no_proxy");
  if (ausnahmen.empty()) ausnahmen = wert("NO_PROXY");
  for (std::size_t i = 0; i <= ausnahmen.size();) {
    std::size_t ende = ausnahmen.find(',', i);
    if (ende == std::string::npos) ende = ausnahmen.size();
    std::string eintrag = ausnahmen.substr(i, ende - i);
    eintrag.erase(0, eintrag.find_first_not_of(' '));
    eintrag.erase(eintrag.find_last_not_of(' ') + 1);
    if (!eintrag.empty() && eintrag.front() == '.') eintrag.erase(0, 1);
    if (eintrag == "*" ||
        (!eintrag.empty() &&
         (host == eintrag || host.ends_with("." + eintrag)))) {
      return {};
    }
    i = ende + 1;
  }
  return Passwort_Verdeckt(proxy);
}

size_t Empfangen(char* daten, size_t, size_t anzahl, void* ziel) {
  auto& koerper = *static_cast<std::string*>(ziel);
  if (koerper.size() + anzahl > kHoechsteAntwort) return 0;
  koerper.append(daten, anzahl);
  return anzahl;
}

class Curl_Client : public Http_Client {
 public:
  Curl_Client(const Zeitgrenzen& grenzen, const std::string& user_agent,
              const std::string& referer) {
    static std::once_flag einmal;
    std::call_once(einmal, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    curl_ = curl_easy_init();
    if (curl_ == nullptr) throw Fehler("libcurl kann nicht gestartet werden.");
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_USERAGENT, user_agent.c_str());
    curl_easy_setopt(curl_, CURLOPT_REFERER, referer.c_str());
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl_, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(grenzen.verbinden.count()));
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(grenzen.gesamt.count()));
    // Fewer than one byte per second for the stall time: give up.
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME,
                     static_cast<long>(std::max<long long>(
                         1, std::chrono::duration_cast<std::chrono::seconds>(
                                grenzen.stillstand)
                                .count())));
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &Empfangen);
  }
  ~Curl_Client() override { curl_easy_cleanup(curl_); }
  Curl_Client(const Curl_Client&) = delete;
  Curl_Client& operator=(const Curl_Client&) = delete;

  Http_Antwort Holen(const std::string& url) override {
    Http_Antwort antwort;
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &antwort.koerper);
    // What began encrypted stays so: an https address is redirected to
    // https only.
    const bool verschluesselt = url.starts_with("https://");
    curl_easy_setopt(curl_, CURLOPT_REDIR_PROTOCOLS_STR,
                     verschluesselt ? "https" : "http,https");
    const CURLcode code = curl_easy_perform(curl_);
    // curl's own words are English: the learner gets the table's.
    if (code == CURLE_UNSUPPORTED_PROTOCOL) {
      throw Http_Fehler(Protokollfehler());
    }
    if (code != CURLE_OK) {
      // Failures of a proxy are named as such, and not tried again as a
      // busy service would be.
      const std::string proxy = Proxy_Fuer(url);
      long tunnel = 0;
      curl_easy_getinfo(curl_, CURLINFO_HTTP_CONNECTCODE, &tunnel);
      if (tunnel == 407) {
        throw Http_Fehler(Http_Fehlerart::kProxyAnmeldung, proxy);
      }
      if (code == CURLE_COULDNT_CONNECT && !proxy.empty()) {
        throw Http_Fehler(Http_Fehlerart::kProxyNichtErreichbar, proxy);
      }
      throw Http_Fehler(Fehlerart(code),
                        code == CURLE_COULDNT_RESOLVE_PROXY ? proxy : "");
    }
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &antwort.status);
    if (antwort.status == 407) {
      const std::string proxy = Proxy_Fuer(url);
      if (!proxy.empty()) {
        throw Http_Fehler(Http_Fehlerart::kProxyAnmeldung, proxy);
      }
    }
    curl_header* kopf = nullptr;
    if (curl_easy_header(curl_, "Retry-After", 0, CURLH_HEADER, -1, &kopf) ==
            CURLHE_OK &&
        kopf != nullptr && kopf->value != nullptr) {
      antwort.warten =
          Retry_After_Lesen(kopf->value, std::chrono::system_clock::now());
    }
    char* typ = nullptr;
    curl_easy_getinfo(curl_, CURLINFO_CONTENT_TYPE, &typ);
    if (typ != nullptr) antwort.inhaltstyp = typ;
    return antwort;
  }

 private:
  // curl says "unsupported protocol" both for a redirect it refused to
  // follow and for an answer that is no HTTP at all (HTTP/0.9, TLS or
  // garbage from a wrong port): the last response tells them apart.
  Http_Fehlerart Protokollfehler() {
    long status = 0;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    if (status < 300 || status >= 400) return Http_Fehlerart::kUnverstaendlich;
    curl_header* ort = nullptr;
    if (curl_easy_header(curl_, "Location", 0, CURLH_HEADER, -1, &ort) ==
            CURLHE_OK &&
        ort != nullptr && ort->value != nullptr) {
      std::string ziel = ort->value;
      for (char& c : ziel)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (ziel.starts_with("http://")) return Http_Fehlerart::kHerabgestuft;
    }
    return Http_Fehlerart::kUmleitung;
  }

  CURL* curl_ = nullptr;
};

}  // namespace

std::unique_ptr<Http_Client> Http_Client_Erstellen(
    const Zeitgrenzen& grenzen, const std::string& user_agent,
    const std::string& referer) {
  return std::make_unique<Curl_Client>(grenzen, user_agent, referer);
}

}  // namespace zv
