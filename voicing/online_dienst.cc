/*
 * Turns a text into one MP3 file by way of an HTTP service. Sprachdatei_Erzeugen has
 * Text_Aufteilen cut the text, sends one request per part over the shared client_, checks each
 * answer by status and by Ist_Mp3, and collects the bodies in memory. The target path is touched
 * once, after the last part has passed, so a failure halfway leaves it as it was. Lengths are
 * counted in UTF-8 code points, not bytes.
 */
#include "voicing/online_dienst.h"

#include "system/dateien.h"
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

// Counts the bytes that begin a character: "ä" (C3 A4) gives 1, because A4 has the form 10xxxxxx.
// A combining accent counts on its own.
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

std::string Statusfehler(long status, std::string_view sprache) {
  const std::string code = "(HTTP " + std::to_string(status) + ")";
  if (status == 429) {
    return "Der Sprachdienst nimmt vorerst keine weiteren Anfragen an " + code +
           ". Bitte später noch einmal versuchen.";
  }
  if (status == 400 || status == 404) {
    return "Der Sprachdienst lehnt die Anfrage ab " + code +
           ". Wird die Sprache „" + std::string(sprache) + "“ unterstützt?";
  }
  if (status >= 500) {
    return "Der Sprachdienst hat einen Fehler " + code +
           ". Bitte später noch einmal versuchen.";
  }
  return "Der Sprachdienst antwortet unerwartet " + code + ".";
}

}  // namespace

std::vector<std::string> Text_Aufteilen(std::string_view text,
                                        std::size_t hoechstens) {
  std::vector<std::string> teile;
  if (Zeichenzahl(text) <= hoechstens) {
    teile.emplace_back(text);
    return teile;
  }
  std::string_view rest = Getrimmt(text);
  while (Zeichenzahl(rest) > hoechstens) {
    // The byte length of the first `hoechstens` characters.
    std::size_t fenster = 0;
    // Since rest is longer than the limit, each round finds a lead byte to step over and then
    // takes its continuation bytes: 100 times "ä" gives fenster = 200.
    for (std::size_t zeichen = 0; zeichen < hoechstens; ++zeichen) {
      ++fenster;
      while (fenster < rest.size() && Ist_Folgebyte(rest[fenster])) ++fenster;
    }
    std::size_t schnitt = 0;
    // Runs on to the end of the window so that the last mark wins. For 40 "a", ". " and 70 "b" the
    // dot at index 40 gives schnitt = 41: the mark stays with its part, and the blank behind it is
    // trimmed.
    for (std::size_t i = 0; i < fenster; ++i) {
      if (Satzzeichen(rest, i)) {
        schnitt = i + (rest[i] < 0 ? 3 : 1);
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
    // Neither mark nor blank was found: cutting at the window keeps the loop moving.
    if (schnitt == 0) schnitt = fenster;
    const std::string_view teil = Getrimmt(rest.substr(0, schnitt));
    if (!teil.empty()) teile.emplace_back(teil);
    rest = Getrimmt(rest.substr(schnitt));
  }
  if (!rest.empty()) teile.emplace_back(rest);
  return teile;
}

bool Ist_Mp3(std::string_view daten) {
  if (daten.substr(0, 3) == "ID3") return true;
  // Without a tag, the eleven set bits that open an MPEG frame are looked for, as in FF FB: FB &
  // E0 = E0. Only the beginning is examined, not the rest of the data.
  return daten.size() >= 2 && static_cast<unsigned char>(daten[0]) == 0xFF &&
         (static_cast<unsigned char>(daten[1]) & 0xE0) == 0xE0;
}

std::string Url_Kodiert(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string aus;
  aus.reserve(text.size() * 3);
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up would give a negative index into kHex without the
    // cast. "ä" becomes "%C3%A4".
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
                                         const Zeitgrenzen& grenzen)
    : basis_url_(std::move(basis_url)),
      client_(Http_Client_Erstellen(grenzen, kUserAgent, kReferer)) {}

void Online_Sprachdienst::Sprachdatei_Erzeugen(std::string_view text,
                                               std::string_view sprache,
                                               std::string_view zielpfad) {
  const std::vector<std::string> teile = Text_Aufteilen(text);
  const char trenner = basis_url_.find('?') == std::string::npos ? '?' : '&';
  std::string mp3;
  for (std::size_t i = 0; i < teile.size(); ++i) {
    // idx counts from 0 up to total - 1, and textlen is the part's length in characters before
    // encoding.
    const std::string url = basis_url_ + trenner +
                            "ie=UTF-8&client=tw-ob&tl=" + Url_Kodiert(sprache) +
                            "&q=" + Url_Kodiert(teile[i]) +
                            "&total=" + std::to_string(teile.size()) +
                            "&idx=" + std::to_string(i) +
                            "&textlen=" + std::to_string(Zeichenzahl(teile[i]));
    const Http_Antwort antwort = client_->Holen(url);
    if (antwort.status != 200)
      throw Fehler(Statusfehler(antwort.status, sprache));
    // Status 200 doesn't prove audio: a web page can come with it, and joined in it would spoil
    // the file.
    if (!Ist_Mp3(antwort.koerper)) {
      if (antwort.inhaltstyp.find("html") != std::string::npos ||
          antwort.koerper.find("<html") != std::string::npos ||
          antwort.koerper.find("<HTML") != std::string::npos) {
        throw Fehler(
            "Der Sprachdienst liefert statt Audiodaten eine Webseite "
            "(vielleicht eine Sicherheitsabfrage wegen zu vieler Anfragen). "
            "Bitte später noch einmal versuchen.");
      }
      throw Fehler("Der Sprachdienst liefert keine MP3-Audiodaten.");
    }
    // MP3 is a sequence of frames, so the parts can be joined byte for byte.
    mp3 += antwort.koerper;
  }
  Datei_Ersetzen(zielpfad, mp3, Sicherung::kSpaeter);
}

}  // namespace zv
