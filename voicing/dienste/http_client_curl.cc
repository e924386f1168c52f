/*
 * Fetches a URL with libcurl and turns the result into either an answer or a German error. One
 * easy handle lives as long as the client and is reused by each request, which lets libcurl keep
 * the connection open. The constructor sets the lasting options, and Holen sets the URL and the
 * target buffer, runs the transfer and reads the metadata. As the handle and error buffer are
 * shared state, one client must not serve two threads at once.
 */
#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "system/fehler.h"
#include "voicing/dienste/http_client.h"

namespace zv {
namespace {

// More than any spoken word needs; protects against endless answers.
constexpr std::size_t kHoechsteAntwort = 32u << 20;

std::string Verbindungsfehler(CURLcode code, const char* detail) {
  std::string grund;
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      grund =
          "Der Name des Sprachdienstes kann nicht aufgelöst werden. "
          "Besteht eine Internetverbindung?";
      break;
    case CURLE_COULDNT_CONNECT:
      grund =
          "Keine Verbindung zum Sprachdienst möglich. Besteht eine "
          "Internetverbindung?";
      break;
    case CURLE_OPERATION_TIMEDOUT:
      grund = "Der Sprachdienst antwortet nicht (Zeitüberschreitung).";
      break;
    case CURLE_PARTIAL_FILE:
      grund =
          "Die Antwort des Sprachdienstes ist unvollständig, die "
          "Verbindung wurde mitten in der Übertragung getrennt.";
      break;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      grund = "Die Verbindung zum Sprachdienst wurde unterbrochen.";
      break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
      grund =
          "Die sichere Verbindung zum Sprachdienst kann nicht aufgebaut "
          "werden.";
      break;
    case CURLE_UNSUPPORTED_PROTOCOL:
      grund =
          "Der Sprachdienst leitet auf eine Adresse um, die weder http "
          "noch https ist.";
      break;
    case CURLE_TOO_MANY_REDIRECTS:
      grund = "Der Sprachdienst leitet zu oft um.";
      break;
    // Empfangen provokes this code itself by refusing data beyond kHoechsteAntwort, hence the
    // message about size.
    case CURLE_WRITE_ERROR:
      grund = "Die Antwort des Sprachdienstes ist unzulässig groß.";
      break;
    case CURLE_URL_MALFORMAT:
      grund = "Die Adresse des Sprachdienstes ist ungültig.";
      break;
    default: grund = "Die Anfrage an den Sprachdienst ist fehlgeschlagen.";
  }
  // libcurl's own text, in English, goes in parentheses behind the German reason; an empty buffer
  // adds nothing.
  if (detail != nullptr && detail[0] != '\0') {
    grund += std::string(" (") + detail + ")";
  }
  return grund;
}

// Failures that a later try may not meet: the connection was refused,
// dropped or timed out. A name that can't be resolved means no Internet,
// and stays so for the moment.
bool Voruebergehend(CURLcode code) {
  switch (code) {
    // This list and the one in Nicht_Erreichbar overlap without being equal: a refused connection
    // is in both, a partial answer only here, an unresolved name only there. Holen asks both,
    // since they fill separate arguments of Fehler.
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR: return true;
    default: return false;
  }
}

// Failures that mean the service can't be reached from here for now.
bool Nicht_Erreichbar(CURLcode code) {
  return code == CURLE_COULDNT_RESOLVE_HOST ||
         code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_COULDNT_CONNECT ||
         code == CURLE_OPERATION_TIMEDOUT;
}

// The ignored parameter is the item size, which libcurl always passes as 1, so anzahl is the byte
// count.
size_t Empfangen(char* daten, size_t, size_t anzahl, void* ziel) {
  auto& koerper = *static_cast<std::string*>(ziel);
  // Returning fewer bytes than offered makes libcurl abort with CURLE_WRITE_ERROR. A body of
  // exactly 33,554,432 bytes still passes; one more byte does not.
  if (koerper.size() + anzahl > kHoechsteAntwort) return 0;
  koerper.append(daten, anzahl);
  return anzahl;
}

class Curl_Client : public Http_Client {
 public:
  Curl_Client(const Zeitgrenzen& grenzen, const std::string& user_agent,
              const std::string& referer) {
    // The global setup must come before the first easy handle and run once per process, however
    // many clients are created.
    static std::once_flag einmal;
    std::call_once(einmal, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    curl_ = curl_easy_init();
    if (curl_ == nullptr) throw Fehler("libcurl kann nicht gestartet werden.");
    // Keeps libcurl from using signals for its timeouts, which would be unsuitable in a program
    // with several threads.
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    // libcurl keeps this pointer into the object, so the client must stay at its address; the
    // deleted copy operations see to that.
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, fehlertext_);
    curl_easy_setopt(curl_, CURLOPT_USERAGENT, user_agent.c_str());
    curl_easy_setopt(curl_, CURLOPT_REFERER, referer.c_str());
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl_, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
    // Limits redirect targets separately, so an answer can't lead the client to a file or another
    // protocol.
    curl_easy_setopt(curl_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(grenzen.verbinden.count()));
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(grenzen.gesamt.count()));
    // Fewer than one byte per second for the stall time: give up.
    curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // The option counts whole seconds: 15000 ms become 15, while 900 ms would be cut to 0 and
    // switch the stall check off, hence the minimum of 1.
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
    // libcurl may fail without writing a detail, and the text of an earlier request would then
    // appear in the new message.
    fehlertext_[0] = '\0';
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    // The target is a local string, so it has to be set again for each request before the transfer
    // starts.
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &antwort.koerper);
    const CURLcode code = curl_easy_perform(curl_);
    // Only transfer failures count here. A 404 arrives as CURLE_OK and is returned with its status
    // for the caller to judge.
    if (code != CURLE_OK) {
      throw Fehler(Verbindungsfehler(code, fehlertext_),
                   Voruebergehend(code) ? Fehler::Art::kVoruebergehend
                                        : Fehler::Art::kEndgueltig,
                   Nicht_Erreichbar(code) ? Fehler::Ursache::kDienstNichtNutzbar
                                          : Fehler::Ursache::kSonstige);
    }
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &antwort.status);
    curl_off_t warten = -1;
    // libcurl reports 0 when the header is absent, so only positive values replace the default of
    // -1.
    if (curl_easy_getinfo(curl_, CURLINFO_RETRY_AFTER, &warten) == CURLE_OK &&
        warten > 0) {
      antwort.warten = std::chrono::seconds(warten);
    }
    char* typ = nullptr;
    // The pointer belongs to the handle and lasts only until its next use, so the text is copied
    // at once.
    curl_easy_getinfo(curl_, CURLINFO_CONTENT_TYPE, &typ);
    if (typ != nullptr) antwort.inhaltstyp = typ;
    return antwort;
  }

 private:
  CURL* curl_ = nullptr;
  char fehlertext_[CURL_ERROR_SIZE] = {};
};

}  // namespace

std::unique_ptr<Http_Client> Http_Client_Erstellen(
    const Zeitgrenzen& grenzen, const std::string& user_agent,
    const std::string& referer) {
  return std::make_unique<Curl_Client>(grenzen, user_agent, referer);
}

}  // namespace zv
