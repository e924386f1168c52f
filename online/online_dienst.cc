#include "online/online_dienst.h"

#include <algorithm>
#include <random>
#include <thread>

#include "speech/mp3.h"
#include "system/fehler.h"

namespace zv {
namespace {

constexpr const char* kUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, "
    "like Gecko) Chrome/131.0.0.0 Safari/537.36";
constexpr const char* kReferer = "https://translate.google.com/";

bool Ist_Folgebyte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t Zeichenzahl(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) n += Ist_Folgebyte(c) ? 0 : 1;
  return n;
}

std::string_view Getrimmt(std::string_view s) {
  while (!s.empty() &&
         (s.front() == ' ' || s.front() == '\t' || s.front() == '\n')) {
    s.remove_prefix(1);
  }
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

bool Satzzeichen(std::string_view s, std::size_t i) {
  switch (s[i]) {
    case '.':
    case '!':
    case '?':
    case ';':
    case ':':
    case ',': return true;
    default:
      // Ideographic full stop and comma (U+3002, U+3001).
      return s.substr(i, 3) == "\xE3\x80\x82" ||
             s.substr(i, 3) == "\xE3\x80\x81";
  }
}

// The code point whose UTF-8 sequence starts at `s[i]` (0 past the end).
char32_t Zeichen_Bei(std::string_view s, std::size_t i) {
  if (i >= s.size()) return 0;
  const auto b0 = static_cast<unsigned char>(s[i]);
  const int laenge = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
  char32_t z = laenge == 1 ? b0 : b0 & (0x7F >> laenge);
  for (int k = 1; k < laenge && i + k < s.size(); ++k) {
    z = (z << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  }
  return z;
}

// Characters that belong to the one before them: combining marks,
// joiners, variation selectors, skin tones and emoji tags.
bool Haengt_An(char32_t z) {
  return (z >= 0x0300 && z <= 0x036F) || (z >= 0x1AB0 && z <= 0x1AFF) ||
         (z >= 0x1DC0 && z <= 0x1DFF) || (z >= 0x20D0 && z <= 0x20FF) ||
         (z >= 0xFE20 && z <= 0xFE2F) || z == 0x200C || z == 0x200D ||
         (z >= 0xFE00 && z <= 0xFE0F) || (z >= 0xE0100 && z <= 0xE01EF) ||
         (z >= 0x1F3FB && z <= 0x1F3FF) || (z >= 0xE0020 && z <= 0xE007F);
}

// The start of the character before byte `i`.
std::size_t Vorheriges(std::string_view s, std::size_t i) {
  do {
    --i;
  } while (i > 0 && Ist_Folgebyte(s[i]));
  return i;
}

// True when cutting `s` before byte `i` would split a composed character:
// a mark or joiner follows, or a joiner precedes.
bool Mitten_Im_Zeichen(std::string_view s, std::size_t i) {
  if (i == 0 || i >= s.size()) return false;
  return Haengt_An(Zeichen_Bei(s, i)) ||
         Zeichen_Bei(s, Vorheriges(s, i)) == 0x200D;
}

// Statuses that say "not now" rather than "never".
bool Status_Voruebergehend(long status) {
  return status == 429 || status == 500 || status == 502 || status == 503 ||
         status == 504;
}

// `pause`, give or take a fifth.
std::chrono::milliseconds Gestreut(std::chrono::milliseconds pause,
                                   std::minstd_rand& zufall) {
  std::uniform_real_distribution<double> faktor(0.8, 1.2);
  return std::chrono::milliseconds(static_cast<long long>(
      static_cast<double>(pause.count()) * faktor(zufall)));
}

Fehler Statusfehler(long status, const Sprachkuerzel& sprache) {
  // No line ends between "HTTP" and its number.
  const std::string code = " (HTTP\u00A0" + std::to_string(status) + ")";
  constexpr auto kEndgueltig = Fehler::Art::kEndgueltig;
  constexpr auto kNichtNutzbar = Fehler::Ursache::kDienstNichtNutzbar;
  if (status == 429) {
    return Fehler(
        "Der Sprachdienst nimmt von diesem Computer gerade keine Anfragen "
        "mehr an.\nBitte in einer Stunde noch einmal versuchen." +
            code,
        kEndgueltig, kNichtNutzbar);
  }
  if ((status == 400 || status == 404) && !sprache.Bekannt()) {
    // A language's name where its code belongs: the code is told.
    if (const std::string& benannt = sprache.Benannte_Sprache();
        !benannt.empty()) {
      return Fehler("„" + sprache.Getippt() +
                        "“ ist der Name einer Sprache; der Sprachdienst "
                        "braucht ihr Kürzel, hier „" +
                        benannt + "“.\nBitte mit „-l " + benannt +
                        "“ neu starten." + code,
                    kEndgueltig, Fehler::Ursache::kSprache);
    }
    return Fehler("Der Sprachdienst kennt die Sprache „" + sprache.Getippt() +
                      "“ nicht.\nBitte ein Kürzel wie fr, en oder en-GB "
                      "wählen." +
                      code,
                  kEndgueltig, Fehler::Ursache::kSprache);
  }
  if (status == 403) {
    return Fehler(
        "Der Sprachdienst lässt diesen Computer nicht zu; in Schulnetzen "
        "sperrt ihn oft ein Filter.\nIn der Schule hilft die Lehrkraft "
        "weiter, sonst später noch einmal versuchen." +
            code,
        kEndgueltig, kNichtNutzbar);
  }
  if (status >= 500) {
    return Fehler(
        "Der Sprachdienst hat gerade eine Störung.\nBitte später "
        "noch einmal versuchen." +
            code,
        kEndgueltig, kNichtNutzbar);
  }
  // A known language refused: the text is what the service won't take.
  return Fehler("Der Sprachdienst lehnt die Anfrage ab." + code,
                Fehler::Art::kEndgueltig,
                status == 400 || status == 404 ? Fehler::Ursache::kText
                                               : Fehler::Ursache::kSonstige);
}

}  // namespace

std::vector<std::string> Text_Aufteilen(std::string_view text,
                                        std::size_t hoechstens) {
  std::vector<std::string> teile;
  std::string_view rest = Getrimmt(text);
  // A text within the limit, and one of blanks only, goes as it is.
  if (Zeichenzahl(text) <= hoechstens || rest.empty()) {
    teile.emplace_back(text);
    return teile;
  }
  while (Zeichenzahl(rest) > hoechstens) {
    // The byte length of the first `hoechstens` characters.
    std::size_t fenster = 0;
    for (std::size_t zeichen = 0; zeichen < hoechstens; ++zeichen) {
      ++fenster;
      while (fenster < rest.size() && Ist_Folgebyte(rest[fenster])) ++fenster;
    }
    std::size_t schnitt = 0;
    for (std::size_t i = 0; i < fenster; ++i) {
      if (Satzzeichen(rest, i)) {
        schnitt = i + (static_cast<unsigned char>(rest[i]) >= 0x80 ? 3 : 1);
      }
    }
    if (schnitt == 0 || schnitt > fenster) {
      schnitt = 0;
      for (std::size_t i = fenster; i > 0; --i) {
        if (rest[i - 1] == ' ') {
          schnitt = i;
          break;
        }
      }
    }
    if (schnitt == 0) schnitt = fenster;
    // Never between a character and its marks: back to the cluster's
    // start, or past its end when the window holds nothing else.
    std::size_t zurueck = schnitt;
    while (Mitten_Im_Zeichen(rest, zurueck))
      zurueck = Vorheriges(rest, zurueck);
    if (zurueck > 0) {
      schnitt = zurueck;
    } else {
      while (Mitten_Im_Zeichen(rest, schnitt)) {
        ++schnitt;
        while (schnitt < rest.size() && Ist_Folgebyte(rest[schnitt])) ++schnitt;
      }
    }
    const std::string_view teil = Getrimmt(rest.substr(0, schnitt));
    if (!teil.empty()) teile.emplace_back(teil);
    rest = Getrimmt(rest.substr(schnitt));
  }
  if (!rest.empty()) teile.emplace_back(rest);
  return teile;
}

namespace {

// Where the user part of `adresse` lies: from after "://" to its "@"
// (both as positions; `at` npos where there is none).
struct Benutzerteil {
  std::size_t anfang = std::string_view::npos, at = std::string_view::npos;
};

Benutzerteil Benutzerteil_Finden(std::string_view adresse) {
  Benutzerteil teil;
  const std::size_t schema = adresse.find("://");
  if (schema == std::string_view::npos) return teil;
  teil.anfang = schema + 3;
  const std::size_t ende = adresse.find_first_of("/?#", teil.anfang);
  const std::string_view autoritaet = adresse.substr(
      teil.anfang, ende == std::string_view::npos ? std::string_view::npos
                                                  : ende - teil.anfang);
  const std::size_t at = autoritaet.rfind('@');
  if (at != std::string_view::npos) teil.at = teil.anfang + at;
  return teil;
}

}  // namespace

std::string Ohne_Zugangsdaten(std::string_view adresse) {
  const Benutzerteil teil = Benutzerteil_Finden(adresse);
  if (teil.at == std::string_view::npos) return std::string(adresse);
  return std::string(adresse.substr(0, teil.anfang)) +
         std::string(adresse.substr(teil.at + 1));
}

std::string Passwort_Verdeckt(std::string_view adresse) {
  const Benutzerteil teil = Benutzerteil_Finden(adresse);
  if (teil.at == std::string_view::npos) return std::string(adresse);
  const std::string_view benutzer =
      adresse.substr(teil.anfang, teil.at - teil.anfang);
  const std::size_t doppelpunkt = benutzer.find(':');
  if (doppelpunkt == std::string_view::npos) return std::string(adresse);
  return std::string(adresse.substr(0, teil.anfang + doppelpunkt + 1)) + "***" +
         std::string(adresse.substr(teil.at));
}

std::string Url_Kodiert(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string aus;
  aus.reserve(text.size() * 3);
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
        (b >= '0' && b <= '9') || b == '-' || b == '_' || b == '.' ||
        b == '~') {
      aus += c;
    } else {
      aus += '%';
      aus += kHex[b >> 4];
      aus += kHex[b & 0xF];
    }
  }
  return aus;
}

Online_Sprachdienst::Online_Sprachdienst(std::string basis_url,
                                         const Zeitgrenzen& grenzen,
                                         const Wiederholung& wiederholung,
                                         Hinweisgeber hinweis, Tempo tempo)
    : basis_url_(std::move(basis_url)),
      tempo_(tempo),
      wiederholung_(wiederholung),
      hinweis_(std::move(hinweis)),
      client_(Http_Client_Erstellen(grenzen, kUserAgent, kReferer)) {}

Http_Antwort Online_Sprachdienst::Holen(const std::string& url,
                                        const Sprachkuerzel& sprache) {
  static std::minstd_rand zufall(std::random_device{}());
  for (int versuch = 1;; ++versuch) {
    const bool letzter = versuch >= wiederholung_.versuche;
    std::string grund;
    std::chrono::milliseconds pause =
        wiederholung_.erste_pause * (1 << std::min(versuch - 1, 16));
    try {
      Http_Antwort antwort = client_->Holen(url);
      if (antwort.status == 200) return antwort;
      if (letzter || !Status_Voruebergehend(antwort.status)) {
        throw Statusfehler(antwort.status, sprache);
      }
      // The cause in the same words as the message if the last try
      // fails too.
      const std::string meldung = Statusfehler(antwort.status, sprache).what();
      grund =
          Erste_Zeile(meldung) + meldung.substr(meldung.rfind(" (HTTP\u00A0"));
      if (antwort.warten.count() >= 0) {
        pause = std::min<std::chrono::milliseconds>(
            antwort.warten, wiederholung_.hoechste_pause);
      } else {
        pause = Gestreut(pause, zufall);
      }
    } catch (const Fehler& f) {
      if (letzter || !f.Voruebergehend()) throw;
      // The cause alone: what to do about it is to wait, which this does.
      grund = Erste_Zeile(f.what());
      pause = Gestreut(pause, zufall);
    }
    if (hinweis_) {
      // A service that asks for no pause gets none, and is told so.
      const long sekunden =
          pause.count() == 0
              ? 0
              : std::max<long>(1,
                               static_cast<long>((pause.count() + 500) / 1000));
      hinweis_("Hinweis: " + grund + " Versuch " + std::to_string(versuch + 1) +
               " von " + std::to_string(wiederholung_.versuche) +
               (sekunden == 0 ? std::string(" sofort.")
                : sekunden == 1
                    ? std::string(" in 1 Sekunde.")
                    : " in " + std::to_string(sekunden) + " Sekunden."));
    }
    std::this_thread::sleep_for(pause);
  }
}

Aufnahme Online_Sprachdienst::Sprachdatei_Erzeugen(
    std::string_view text, const Sprachkuerzel& sprache) {
  const std::vector<std::string> teile = Text_Aufteilen(text);
  const char trenner = basis_url_.find('?') == std::string::npos ? '?' : '&';
  std::string mp3;
  Mp3_Befund gesamt;  // the parts so far
  for (std::size_t i = 0; i < teile.size(); ++i) {
    const std::string url =
        basis_url_ + trenner +
        "ie=UTF-8&client=tw-ob&tl=" + Url_Kodiert(sprache.Getippt()) +
        "&q=" + Url_Kodiert(teile[i]) +
        "&total=" + std::to_string(teile.size()) + "&idx=" + std::to_string(i) +
        "&textlen=" + std::to_string(Zeichenzahl(teile[i])) +
        // The service's own slow speech.
        (tempo_ == Tempo::kLangsam ? "&ttsspeed=0.24" : "");
    Http_Antwort antwort = Holen(url, sprache);
    const Mp3_Befund befund = Mp3_Untersuchen(antwort.koerper);
    // A page instead of audio: a captcha, a block, a changed service.
    if (!befund.gueltig) {
      throw Fehler(befund.meldung, Fehler::Art::kEndgueltig,
                   Fehler::Ursache::kDienstNichtNutzbar);
    }
    // The bound holds for the whole entry, whatever the parts: each part
    // within the size left, the audio so far within the text's length.
    gesamt.sekunden += befund.sekunden;
    Aufnahme_Begrenzen(gesamt, mp3.size() + antwort.koerper.size(), text,
                       tempo_);
    if (teile.size() == 1) return {std::move(antwort.koerper)};
    // The parts' frames, one after another, make one recording; their
    // tags would stand in its middle.
    mp3.append(antwort.koerper, befund.audio_anfang,
               befund.audio_ende - befund.audio_anfang);
  }
  return {std::move(mp3)};
}

}  // namespace zv
