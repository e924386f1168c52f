// The messages a learner meets most, as they stand in an 80-column console
// window (Windows breaks lines there, mid-word): no line of a message may
// take more than three console lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/programm.h"
#include "commit/vokabelsicherung.h"
#include "online/http_client.h"
#include "speech/mp3.h"
#include "system/abbruch.h"
#include "system/fehler.h"
#include "vocab/lesen.h"

namespace zv {
namespace {

constexpr std::size_t kHoechstensZeichen = 3 * 80;

std::size_t Zeichen(std::string_view zeile) {
  std::size_t n = 0;
  for (char c : zeile) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Each line of `meldung`, as the console shows it after "Fehler: " or
// "Hinweis: ", fits.
void Pruefen(const std::string& meldung) {
  std::size_t anfang = 0;
  bool erste = true;
  while (anfang <= meldung.size()) {
    std::size_t ende = meldung.find('\n', anfang);
    if (ende == std::string::npos) ende = meldung.size();
    const std::string_view zeile(meldung.data() + anfang, ende - anfang);
    const std::size_t davor = erste ? std::string("Hinweis: ").size() : 0;
    EXPECT_LE(davor + Zeichen(zeile), kHoechstensZeichen) << meldung;
    erste = false;
    anfang = ende + 1;
  }
}

std::string Lesefehler(std::string_view inhalt) {
  try {
    Vokabeldokument_Aus_Text(inhalt, "Englisch Unit 3 Lektion 12.vok2");
  } catch (const Fehler& f) {
    return f.what();
  }
  return {};
}

TEST(Meldungen, PassenInDreiKonsolenzeilen) {
  // The service, with a proxy's address as its detail.
  for (int art = 0; art <= static_cast<int>(Http_Fehlerart::kSonstige); ++art) {
    Pruefen(Http_Fehler(static_cast<Http_Fehlerart>(art),
                        "http://proxy.gymnasium-am-see.schule.example:3128")
                .what());
  }
  // What the service sent in place of audio.
  for (const std::string& antwort :
       {std::string(), std::string("<html>Captcha</html>"),
        std::string("Too Many Requests, please slow down")}) {
    Pruefen(Mp3_Untersuchen(antwort).meldung);
  }
  // Every save that ended early, with names of about 40 characters.
  Sicherungsnamen namen;
  namen.datei = "Englisch Unit 3 Lektion 12 Schulweg.vok2";
  namen.mit_audio = "Englisch Unit 3 Lektion 12 Schulweg mit Audio.vok2";
  namen.ohne_audio = "Englisch Unit 3 Lektion 12 Schulweg ohne Audio.vok2";
  namen.audioordner = "Englisch Unit 3 Lektion 12 Schulweg-mp3";
  for (bool vertonen : {true, false}) {
    namen.vertonen = vertonen;
    for (Dateivergleich v :
         {Dateivergleich::kGeaendert, Dateivergleich::kUnvollstaendig,
          Dateivergleich::kFehlt, Dateivergleich::kGehalten}) {
      for (Speicherschritt s :
           {Speicherschritt::kMitAudio, Speicherschritt::kOhneAudio,
            Speicherschritt::kDatei, Speicherschritt::kAmOrt}) {
        Pruefen(Speichermeldung(namen, v, s));
        // A rescue that counted what it kept.
        Rettungsergebnis gerettet;
        gerettet.eintraege = 400;
        gerettet.neu_vertont = 20;
        Pruefen(Speichermeldung(namen, v, s, gerettet));
      }
    }
  }
  // Files that can't be read.
  for (const char* inhalt :
       {"", "<v><vokabelsatz><sprzwei>Tom & Jerry</sprzwei></vokabelsatz></v>",
        "<v><vokabelsatz><sprzwei>x</sprzwei>", "<v>&nbsp;</v>", "<a></b>",
        "<v/><v/>"}) {
    Pruefen(Lesefehler(inhalt));
  }
  // The program's own notes.
  for (const char* hinweis : {kOfflineHinweis, kOfflineHinweisExplorer,
                              kAusgabeVerloren, kAbbruchMeldung}) {
    Pruefen(hinweis);
  }
}

}  // namespace
}  // namespace zv
