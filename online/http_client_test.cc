// The platform's HTTP client (curl here, WinHTTP under Wine) against a
// stand-in that misbehaves below HTTP.
#include "online/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "system/fehler.h"
#include "tests/rohdienst.h"

namespace zv {
namespace {

using namespace std::chrono_literals;
using test::Rohdienst;

Zeitgrenzen Kurz() {
  Zeitgrenzen z;
  z.verbinden = 2000ms;
  z.stillstand = 1000ms;
  z.gesamt = 3000ms;
  return z;
}

std::unique_ptr<Http_Client> Client(const Zeitgrenzen& grenzen = Kurz()) {
  return Http_Client_Erstellen(grenzen, "Zelvarin-Vertonung-Test",
                               "http://127.0.0.1/");
}

// The failure that fetching `url` ends with; the test fails without one.
Fehler Scheitern(const std::string& url,
                 std::chrono::steady_clock::duration* dauer = nullptr,
                 const Zeitgrenzen& grenzen = Kurz()) {
  const auto start = std::chrono::steady_clock::now();
  try {
    Client(grenzen)->Holen(url);
  } catch (const Fehler& f) {
    if (dauer != nullptr) *dauer = std::chrono::steady_clock::now() - start;
    return f;
  }
  ADD_FAILURE() << "kein Fehler für " << url;
  return Fehler("");
}

// A service that stays silent, or that sends its head a byte now and then
// (never long enough silent for the stall bound), is given up after the
// bound for the whole request.
TEST(Http_Client, JedeAnfrageEndetNachIhrerGesamtzeit) {
  struct Fall {
    const char* name;
    Rohdienst::Art art;
  };
  for (const Fall& fall : {Fall{"schweigt", Rohdienst::Art::kSchweigen},
                           Fall{"tröpfelt", Rohdienst::Art::kKopfTroepfeln}}) {
    const Rohdienst dienst(fall.art,
                           "HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\n"
                           "X-Langsam: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n"
                           "Content-Length: 4\r\n\r\nabcd");
    std::chrono::steady_clock::duration dauer{};
    const Fehler f = Scheitern(dienst.Url(), &dauer);
    EXPECT_EQ(std::string(f.what()),
              "Der Sprachdienst antwortet nicht.\nBitte später noch einmal "
              "versuchen. (Zeitüberschreitung)")
        << fall.name;
    EXPECT_TRUE(f.Voruebergehend()) << fall.name;
    EXPECT_TRUE(f.Dienst_Nicht_Nutzbar()) << fall.name;
    EXPECT_LT(dauer, 5s) << fall.name;
  }
}

// "https://" to a service that speaks plain HTTP fails as TLS does behind
// an inspecting proxy or on an old system: in German, with what to try.
TEST(Http_Client, HttpsOhneTlsGibtEinenRat) {
  const Rohdienst dienst(Rohdienst::Art::kAntworten,
                         "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
  // The stand-in answers a greeting without a blank line after a second
  // of silence: the client waits well beyond that, also on a busy machine.
  Zeitgrenzen geduldig;
  geduldig.verbinden = 5000ms;
  geduldig.stillstand = 5000ms;
  geduldig.gesamt = 10000ms;
  const Fehler f = Scheitern(dienst.Url("https"), nullptr, geduldig);
  const std::string meldung = f.what();
  EXPECT_EQ(
      meldung.find("Keine sichere Verbindung zum Sprachdienst möglich.\n"), 0u)
      << meldung;
  EXPECT_NE(meldung.find("Datum und Uhrzeit des Computers"), std::string::npos);
  EXPECT_TRUE(f.Dienst_Nicht_Nutzbar());
}

// An answer that is no HTTP at all (a wrong port, TLS spoken to an
// http:// address, garbage) is named as such, not as a redirect; a real
// redirect to another protocol is.
TEST(Http_Client, KeinHttpIstKeineUmleitung) {
  struct Fall {
    const char* name;
    std::string antwort;
    const char* meldung;
  };
  const Fall faelle[] = {
      {"Müll", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03 kein HTTP\r\n",
       "Der Sprachdienst antwortet unverständlich.\nBitte später noch "
       "einmal versuchen."},
      {"SSH", "SSH-2.0-OpenSSH_9.2\r\n",
       "Der Sprachdienst antwortet unverständlich.\nBitte später noch "
       "einmal versuchen."},
      {"nach ftp",
       "HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/x\r\n"
       "Content-Length: 0\r\n\r\n",
       "Der Sprachdienst schickt die Anfrage an eine unzulässige Adresse "
       "weiter. (weder http noch https)"},
  };
  for (const Fall& fall : faelle) {
    const Rohdienst dienst(Rohdienst::Art::kAntworten, fall.antwort);
    EXPECT_EQ(std::string(Scheitern(dienst.Url()).what()), fall.meldung)
        << fall.name;
  }
}

#ifndef _WIN32
// A proxy from the environment that asks for a password, can't be reached
// or has a name that can't be resolved is named as the cause (its
// password hidden), and is not tried again as a busy service would be.
TEST(Http_Client, ProxyFehlerNennenDenProxy) {
  const Rohdienst proxy(Rohdienst::Art::kAntworten,
                        "HTTP/1.1 407 Proxy Authentication Required\r\n"
                        "Proxy-Authenticate: Basic realm=\"Schule\"\r\n"
                        "Content-Length: 0\r\n\r\n");
  const std::string anmeldung = proxy.Url();
  const std::string mit_passwort =
      "http://lern:Geheim@" + anmeldung.substr(std::string("http://").size());
  struct Fall {
    const char* variable;
    std::string wert;
    const char* url;
    const char* meldung;
  };
  const Fall faelle[] = {
      {"http_proxy", mit_passwort, "http://dienst.invalid/tts",
       "Der Proxy, über den dieser Computer ins Internet geht, verlangt "
       "eine Anmeldung."},
      {"https_proxy", mit_passwort, "https://dienst.invalid/tts",
       "Der Proxy, über den dieser Computer ins Internet geht, verlangt "
       "eine Anmeldung."},
      {"https_proxy", "http://127.0.0.1:1", "https://dienst.invalid/tts",
       "Der Sprachdienst ist nicht zu erreichen: Der Proxy, über den dieser "
       "Computer ins Internet geht, lässt die Verbindung nicht zu."},
      {"https_proxy", "http://proxy.invalid:3128", "https://dienst.invalid/tts",
       "Der Sprachdienst ist nicht zu erreichen: Der Proxy, über den dieser "
       "Computer ins Internet geht, ist nicht zu finden."},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.wert);
    ::setenv(fall.variable, fall.wert.c_str(), 1);
    const Fehler f = Scheitern(fall.url);
    ::unsetenv(fall.variable);
    const std::string meldung = f.what();
    EXPECT_EQ(meldung.find(fall.meldung), 0u) << meldung;
    EXPECT_EQ(meldung.find("Geheim"), std::string::npos) << meldung;
    EXPECT_FALSE(f.Voruebergehend());
  }
}
#endif

// Retry-After in both of its forms reaches the answer the same on both
// clients.
TEST(Http_Client, RetryAfterInBeidenFormen) {
  const auto http_datum = [](int sekunden_spaeter) {
    const std::time_t t = std::time(nullptr) + sekunden_spaeter;
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT",
                  std::gmtime(&t));
    return std::string(text);
  };
  struct Fall {
    std::string wert;
    long mindestens, hoechstens;
  };
  for (const Fall& fall :
       {Fall{"7", 7, 7}, Fall{"0", 0, 0}, Fall{http_datum(30), 28, 31},
        Fall{"morgen", -1, -1}}) {
    const Rohdienst dienst(
        Rohdienst::Art::kAntworten,
        "HTTP/1.1 503 Service Unavailable\r\nRetry-After: " + fall.wert +
            "\r\nContent-Length: 0\r\nConnection: "
            "close\r\n\r\n");
    const Http_Antwort antwort = Client()->Holen(dienst.Url());
    EXPECT_EQ(antwort.status, 503);
    EXPECT_GE(antwort.warten.count(), fall.mindestens) << fall.wert;
    EXPECT_LE(antwort.warten.count(), fall.hoechstens) << fall.wert;
  }
}

TEST(Retry_After_Lesen, SekundenUndDatum) {
  // 2026-12-16 08:00:00 UTC.
  const std::chrono::system_clock::time_point jetzt{
      std::chrono::seconds(1797408000)};
  struct Fall {
    const char* wert;
    long sekunden;
  };
  for (const Fall& f : {
           Fall{"120", 120},
           Fall{" 5 ", 5},
           Fall{"0", 0},
           Fall{"1000000000000", 999'999'999},  // past any bound: the bound
           Fall{"123456789", 123456789},
           Fall{"Wed, 16 Dec 2026 08:00:30 GMT", 30},
           Fall{"Thu, 17 Dec 2026 08:00:00 GMT", 86400},
           Fall{"Wed, 01 Mar 2028 00:00:00 GMT", 38073600},  // past a 29 Feb
           Fall{"Wed, 16 Dec 2026 07:59:00 GMT", 0},         // past: at once
           Fall{"", -1},
           Fall{"-5", -1},
           Fall{"bald", -1},
           Fall{"Wed, 16 Xyz 2026 08:00:30 GMT", -1},
           Fall{"Wed, 16 Dec 2026 08:00:30 UTC", -1},
       }) {
    EXPECT_EQ(Retry_After_Lesen(f.wert, jetzt).count(), f.sekunden) << f.wert;
  }
}

}  // namespace
}  // namespace zv
