#include "speech/mp3.h"

#include <cstdint>

#include "system/fehler.h"

namespace zv {
namespace {

// Bit rates in kbit/s by [MPEG-1?][layer 1..3][index].
constexpr int kBitraten[2][3][15] = {
    {// MPEG-2 and 2.5
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
    {// MPEG-1
     {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}}};

// Sample rates in Hz by [version bits][index]; version 1 is reserved.
constexpr int kAbtastraten[4][3] = {{11025, 12000, 8000},
                                    {0, 0, 0},
                                    {22050, 24000, 16000},
                                    {44100, 48000, 32000}};

struct Rahmen {
  std::size_t laenge = 0;  // 0: no valid frame header here
  bool info = false;       // an info frame (Xing, Info, VBRI): no audio
  double sekunden = 0;     // how long it plays
};

std::uint8_t Byte(std::string_view d, std::size_t i) {
  return static_cast<std::uint8_t>(d[i]);
}

// The frame whose header starts at `d[i]`, if there is a valid one.
Rahmen Rahmen_Bei(std::string_view d, std::size_t i) {
  Rahmen r;
  if (d.size() - i < 4) return r;
  const std::uint8_t b1 = Byte(d, i + 1), b2 = Byte(d, i + 2),
                     b3 = Byte(d, i + 3);
  if (Byte(d, i) != 0xFF || (b1 & 0xE0) != 0xE0) return r;
  const int version = (b1 >> 3) & 3, schicht = 4 - ((b1 >> 1) & 3);
  const int bitrate_index = b2 >> 4, abtast_index = (b2 >> 2) & 3;
  if (version == 1 || schicht == 4 || bitrate_index == 0 ||
      bitrate_index == 15 || abtast_index == 3 || (b3 & 3) == 2) {
    return r;  // reserved values, or free format, which no service sends
  }
  const bool mpeg1 = version == 3;
  const long bitrate = kBitraten[mpeg1][schicht - 1][bitrate_index] * 1000L;
  const long abtastrate = kAbtastraten[version][abtast_index];
  const long polster = (b2 >> 1) & 1;
  long laenge;
  if (schicht == 1) {
    laenge = (12 * bitrate / abtastrate + polster) * 4;
  } else if (schicht == 3 && !mpeg1) {
    laenge = 72 * bitrate / abtastrate + polster;
  } else {
    laenge = 144 * bitrate / abtastrate + polster;
  }
  r.laenge = static_cast<std::size_t>(laenge);
  // Samples per frame: 384 for layer 1, 576 for layer 3 of MPEG-2 and
  // 2.5, 1152 otherwise.
  const int samples = schicht == 1 ? 384 : schicht == 3 && !mpeg1 ? 576 : 1152;
  r.sekunden = static_cast<double>(samples) / static_cast<double>(abtastrate);
  if (schicht == 3) {
    const bool mono = (b3 >> 6) == 3;
    const std::size_t seiteninfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const std::size_t xing = i + 4 + ((b1 & 1) == 0 ? 2 : 0) + seiteninfo;
    const std::string_view kennung = d.substr(std::min(xing, d.size()), 4);
    r.info = kennung == "Xing" || kennung == "Info" ||
             d.substr(std::min(i + 36, d.size()), 4) == "VBRI";
  }
  return r;
}

// A web page (a captcha, an error page) starts with "<", after blanks and
// perhaps a byte-order mark.
bool Ist_Webseite(std::string_view d) {
  if (d.starts_with("\xEF\xBB\xBF")) d.remove_prefix(3);
  std::size_t i = 0;
  while (i < d.size() &&
         (d[i] == ' ' || d[i] == '\n' || d[i] == '\r' || d[i] == '\t')) {
    ++i;
  }
  return d.substr(i, 1) == "<";
}

// The first bytes of `d`, as text when they are printable, else in hex.
std::string Anfang(std::string_view d) {
  const std::string_view kopf = d.substr(0, 24);
  bool lesbar = true;
  for (char c : kopf) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || b >= 0x80) lesbar = false;
  }
  if (lesbar) {
    return "„" + std::string(kopf) + (d.size() > kopf.size() ? "…" : "") + "“";
  }
  static const char* kHex = "0123456789ABCDEF";
  std::string hex;
  for (std::size_t i = 0; i < kopf.size() && i < 8; ++i) {
    if (!hex.empty()) hex += ' ';
    hex += kHex[Byte(kopf, i) >> 4];
    hex += kHex[Byte(kopf, i) & 0xF];
  }
  return "Bytes " + hex + (d.size() > 8 ? " …" : "");
}

// What stands in place of audio, with the details for whoever looks into
// it last, in parentheses.
Mp3_Befund Ungueltig(std::string detail) {
  Mp3_Befund b;
  b.meldung =
      "Der Sprachdienst hat statt einer Aufnahme etwas Unbrauchbares "
      "geschickt.\nBitte später noch einmal versuchen. (keine gültige MP3, "
      "sondern " +
      std::move(detail) + ")";
  return b;
}

std::string Bytes(std::size_t anzahl) {
  return std::to_string(anzahl) + (anzahl == 1 ? " Byte" : " Bytes");
}

}  // namespace

Mp3_Befund Mp3_Untersuchen(std::string_view d) {
  if (d.empty()) return Ungueltig("eine leere Antwort");
  if (Ist_Webseite(d)) {
    Mp3_Befund b;
    b.meldung =
        "Der Sprachdienst hat statt einer Aufnahme eine Webseite geschickt, "
        "vielleicht eine Sicherheitsabfrage wegen zu vieler Anfragen.\nBitte "
        "später noch einmal versuchen.";
    return b;
  }

  // ID3v2 tags: "ID3", version, flags, a syncsafe size, an optional footer.
  std::size_t i = 0;
  while (d.size() - i >= 10 && d.substr(i, 3) == "ID3") {
    std::size_t groesse = 0;
    for (std::size_t k = 6; k < 10; ++k) {
      if (Byte(d, i + k) >= 0x80) return Ungueltig("ein beschädigtes ID3-Tag");
      groesse = (groesse << 7) | Byte(d, i + k);
    }
    groesse += 10 + ((Byte(d, i + 5) & 0x10) ? 10 : 0);
    if (groesse > d.size() - i) {
      return Ungueltig("ein abgeschnittenes ID3-Tag ohne Audiodaten");
    }
    i += groesse;
  }
  if (i == d.size()) return Ungueltig("nur ein ID3-Tag ohne Audiodaten");
  if (d.substr(i, 3) == "ID3") return Ungueltig("ein abgeschnittenes ID3-Tag");

  const std::size_t anfang = i;
  std::size_t rahmen = 0, audio = 0;
  double sekunden = 0;
  // An ID3v1 tag takes the last 128 bytes, where the frames end; audio
  // bytes that happen to read "TAG" there are none.
  std::size_t ende = d.size();
  while (i < ende) {
    if (ende - i == 128 && rahmen > 0 && d.substr(i, 3) == "TAG") {
      ende = i;
      break;
    }
    const Rahmen r = Rahmen_Bei(d, i);
    if (r.laenge == 0) {
      if (rahmen == 0) {
        return Ungueltig(
            Bytes(d.size() - anfang) +
            ", die keine MP3-Audiodaten sind, Anfang: " + Anfang(d.substr(i)));
      }
      const std::string_view rest = d.substr(i, ende - i);
      return Ungueltig(std::to_string(rahmen) + " MP3-Rahmen, danach " +
                       (Ist_Webseite(rest)
                            ? std::string("eine Webseite")
                            : Bytes(rest.size()) +
                                  " ohne Audiodaten, Anfang: " + Anfang(rest)));
    }
    if (r.laenge > ende - i) {
      return Ungueltig(
          "eine unvollständige Aufnahme, der letzte MP3-Rahmen ist "
          "abgeschnitten");
    }
    ++rahmen;
    if (!r.info) {
      ++audio;
      sekunden += r.sekunden;
    }
    i += r.laenge;
  }
  if (audio == 0) return Ungueltig("nur einen Info-Rahmen ohne Audiodaten");
  Mp3_Befund b;
  b.gueltig = true;
  b.audio_anfang = anfang;
  b.audio_ende = ende;
  b.sekunden = sekunden;
  return b;
}

double Hoechste_Aufnahmedauer(std::string_view text, Tempo tempo) {
  std::size_t zeichen = 0;
  for (char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++zeichen;
  }
  const double normal = 30.0 + 3.0 * static_cast<double>(zeichen);
  return tempo == Tempo::kLangsam ? normal * kLangsamSpielraum : normal;
}

void Aufnahme_Begrenzen(const Mp3_Befund& befund, std::size_t groesse,
                        std::string_view text, Tempo tempo) {
  const double grenze = Hoechste_Aufnahmedauer(text, tempo);
  if (groesse > kHoechsteAufnahmegroesse || befund.sekunden > grenze) {
    const long minuten = static_cast<long>(befund.sekunden / 60);
    throw Fehler(
        "Der Sprachdienst hat für diesen Text eine viel zu lange Aufnahme "
        "geschickt; sie wird weder gespeichert noch verlinkt. (" +
            (minuten > 0 ? std::to_string(minuten) + " Minuten"
                         : std::to_string(static_cast<long>(befund.sekunden)) +
                               " Sekunden") +
            ", " + std::to_string(groesse / 1000000) + " MB)",
        Fehler::Art::kEndgueltig, Fehler::Ursache::kText);
  }
}

void Mp3_Pruefen(std::string_view daten) {
  Mp3_Befund befund = Mp3_Untersuchen(daten);
  // Whatever answered, it is no audio: the service can't be used so.
  if (!befund.gueltig) {
    throw Fehler(befund.meldung, Fehler::Art::kEndgueltig,
                 Fehler::Ursache::kDienstNichtNutzbar);
  }
}

}  // namespace zv
