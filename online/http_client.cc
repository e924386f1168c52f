/*
 * Turns a failed request into a Fehler that callers can act on, and a Retry-After value into a
 * number of seconds to wait. Neither part keeps state between calls. The date form of Retry-After
 * is cut at fixed positions, its fields are read by Ziffern, and Tage_Seit_1970 turns the day into
 * a count from which the current time is subtracted. A result of -1 means "unreadable" both for a
 * single field and for the whole value, so it has to be checked before any arithmetic.
 */
#include "online/http_client.h"

#include <array>
#include <cstdint>

namespace zv {

// The switch picks text, Art and Ursache together, then the detail is added. Art and Ursache are
// independent: a timeout is passing and marks the service as not usable, a dropped connection is
// passing only, and a refused certificate is final yet marks the service as not usable. The switch
// has no default, so compilers that warn about unhandled enum values can point out a newly added
// kind.
Fehler Http_Fehler(Http_Fehlerart art, std::string_view detail) {
  using A = Http_Fehlerart;
  constexpr auto kVoruebergehend = Fehler::Art::kVoruebergehend;
  constexpr auto kEndgueltig = Fehler::Art::kEndgueltig;
  constexpr auto kNichtNutzbar = Fehler::Ursache::kDienstNichtNutzbar;
  // This is the Ursache of that name, not the Http_Fehlerart A::kSonstige handled at the end of
  // the switch.
  constexpr auto kSonstige = Fehler::Ursache::kSonstige;
  // What a school network, an old Windows or a wrong clock do to a secure
  // connection; the advice to use the offline voice follows such failures
  // anyway. Cause, then what to do on a line of its own.
  const std::string kDatumPruefen =
      "\nBitte Datum und Uhrzeit des Computers prüfen; in einem Schulnetz "
      "hilft die Lehrkraft weiter.";
  struct Eintrag {
    std::string meldung;
    Fehler::Art art;
    Fehler::Ursache ursache;
  };
  Eintrag e;
  switch (art) {
    // Final, unlike the failed connection in the next case, although both mark the service as not
    // usable.
    case A::kNameUnbekannt:
      e = {
          "Der Sprachdienst ist nicht zu erreichen: Dieser Computer ist "
          "wohl nicht mit dem Internet verbunden.\nBitte die Verbindung "
          "prüfen und es dann noch einmal versuchen. (Internetadresse nicht "
          "gefunden)",
          kEndgueltig, kNichtNutzbar};
      break;
    case A::kKeineVerbindung:
      e = {
          "Keine Verbindung zum Sprachdienst.\nBitte die "
          "Internetverbindung prüfen und es dann noch einmal versuchen.",
          kVoruebergehend, kNichtNutzbar};
      break;
    case A::kProxyUnbekannt:
      e = {
          "Der Sprachdienst ist nicht zu erreichen: Der Proxy, über den "
          "dieser Computer ins Internet geht, ist nicht zu finden. Entweder "
          "ist der Computer nicht mit dem Netz verbunden, oder die "
          "Proxy-Einstellung stimmt nicht.\nBitte die Verbindung prüfen; in "
          "einem Schulnetz hilft die Lehrkraft weiter.",
          kEndgueltig, kNichtNutzbar};
      break;
    case A::kProxyNichtErreichbar:
      e = {
          "Der Sprachdienst ist nicht zu erreichen: Der Proxy, über den "
          "dieser Computer ins Internet geht, lässt die Verbindung nicht "
          "zu.\nBitte die Proxy-Einstellung prüfen; in einem Schulnetz "
          "hilft die Lehrkraft weiter.",
          kEndgueltig, kNichtNutzbar};
      break;
    case A::kProxyAnmeldung:
      e = {
          "Der Proxy, über den dieser Computer ins Internet geht, verlangt "
          "eine Anmeldung.\nName und Passwort gehören in die "
          "Proxy-Einstellung des Computers; in einem Schulnetz hilft die "
          "Lehrkraft weiter. (HTTP\u00A0407)",
          kEndgueltig, kNichtNutzbar};
      break;
    case A::kZeitueberschreitung:
      e = {
          "Der Sprachdienst antwortet nicht.\nBitte später noch einmal "
          "versuchen. (Zeitüberschreitung)",
          kVoruebergehend, kNichtNutzbar};
      break;
    case A::kUnterbrochen:
      e = {
          "Die Verbindung zum Sprachdienst wurde unterbrochen.\nBitte "
          "noch einmal versuchen.",
          kVoruebergehend, kSonstige};
      break;
    case A::kUnvollstaendig:
      e = {
          "Die Verbindung zum Sprachdienst wurde mitten in einer Antwort "
          "getrennt.\nBitte noch einmal versuchen.",
          kVoruebergehend, kSonstige};
      break;
    case A::kUnverstaendlich:
      e = {
          "Der Sprachdienst antwortet unverständlich.\nBitte später noch "
          "einmal versuchen.",
          kEndgueltig, kSonstige};
      break;
    case A::kSicherheit:
      e = {"Keine sichere Verbindung zum Sprachdienst möglich." + kDatumPruefen,
           kEndgueltig, kNichtNutzbar};
      break;
    case A::kZertifikat:
      // kDatumPruefen starts with its own line break, so the cause stays on the first line and the
      // bracket lands behind the advice.
      e = {"Der Sprachdienst lässt sich nicht als echt bestätigen." +
               kDatumPruefen + " (Zertifikat nicht anerkannt)",
           kEndgueltig, kNichtNutzbar};
      break;
    case A::kZertifikatDatum:
      e = {
          "Der Sprachdienst lässt sich nicht als echt bestätigen: Meist "
          "stimmt das Datum des Computers nicht.\nBitte Datum und Uhrzeit "
          "prüfen. (Zertifikat abgelaufen oder noch nicht gültig)",
          kEndgueltig, kNichtNutzbar};
      break;
    // From here to the end of the switch each kind is final and has the cause kSonstige: trying
    // again is not advised, and the service does not count as unusable from here.
    case A::kUmleitung:
      e = {
          "Der Sprachdienst schickt die Anfrage an eine unzulässige Adresse "
          "weiter. (weder http noch https)",
          kEndgueltig, kSonstige};
      break;
    case A::kHerabgestuft:
      e = {
          "Der Sprachdienst schickt die Anfrage an eine unverschlüsselte "
          "Adresse weiter; dem folgt das Programm nicht. (https nach http)",
          kEndgueltig, kSonstige};
      break;
    case A::kZuVieleUmleitungen:
      e = {"Der Sprachdienst schickt die Anfrage zu oft weiter.", kEndgueltig,
           kSonstige};
      break;
    case A::kZuGross:
      e = {"Die Antwort des Sprachdienstes ist viel zu groß.", kEndgueltig,
           kSonstige};
      break;
    case A::kAdresseUngueltig:
      e = {"Die Adresse des Sprachdienstes ist ungültig.", kEndgueltig,
           kSonstige};
      break;
    case A::kSonstige:
      e = {"Die Anfrage an den Sprachdienst ist fehlgeschlagen.", kEndgueltig,
           kSonstige};
      break;
  }
  // Comes last, so a text that already ends in a bracket gets a second one: "(Zeitüberschreitung)
  // (detail)".
  if (!detail.empty()) e.meldung += " (" + std::string(detail) + ")";
  return Fehler(e.meldung, e.art, e.ursache);
}

namespace {

// Days since 1970-01-01 for a date of the proleptic Gregorian calendar.
long long Tage_Seit_1970(long long jahr, unsigned monat, unsigned tag) {
  // Years are counted from March, so January and February belong to the year before. The leap day
  // thus falls at the very end of a year and shifts no month after it.
  jahr -= monat <= 2;
  // Rounds down for negative years too, where plain division would round towards zero: -1 gives
  // (-1 - 399) / 400 = -1, not 0. That keeps yoe within 0 to 399.
  const long long era = (jahr >= 0 ? jahr : jahr - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(jahr - era * 400);
  // Day of the March-based year, from 0. The -3 wraps in unsigned arithmetic and still gives the
  // right month number. For 16 December: month 9, (153 * 9 + 2) / 5 = 275, plus 15 is 290.
  const unsigned doy = (153 * (monat + (monat > 2 ? -3 : 9)) + 2) / 5 + tag - 1;
  // Adds a leap day every 4 years and takes one back every 100. The 400-year leap day needs no
  // term, as it is the last day of the era.
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  // For 16 December 2026: 5 * 146097 + 9786 - 719468 = 20803.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The number of `laenge` digits at `text[i]`, or -1.
long long Ziffern(std::string_view text, std::size_t i, std::size_t laenge) {
  // A field reaching past the end counts as unreadable instead of being read short.
  if (i + laenge > text.size()) return -1;
  long long zahl = 0;
  for (std::size_t k = i; k < i + laenge; ++k) {
    // Signs and blanks are refused as well, so a day written " 8" is unreadable.
    if (text[k] < '0' || text[k] > '9') return -1;
    zahl = zahl * 10 + (text[k] - '0');
  }
  return zahl;
}

}  // namespace

// Tries plain seconds first, then the date. Bad input gives -1 rather than an exception.
std::chrono::seconds Retry_After_Lesen(
    std::string_view wert, std::chrono::system_clock::time_point jetzt) {
  while (!wert.empty() && (wert.front() == ' ' || wert.front() == '\t')) {
    wert.remove_prefix(1);
  }
  while (!wert.empty() && (wert.back() == ' ' || wert.back() == '\t' ||
                           wert.back() == '\r' || wert.back() == '\n')) {
    wert.remove_suffix(1);
  }
  // Has to precede the digit test: an empty value contains no non-digit either and would pass for
  // 0 seconds.
  if (wert.empty()) return std::chrono::seconds(-1);
  // A value such as "-5" or "1.5" fails here, goes on to the date branch and ends there for want
  // of a comma.
  if (wert.find_first_not_of("0123456789") == std::string_view::npos) {
    // More than nine digits are longer than any bound on the wait: counted
    // as the longest number that fits, never as unreadable.
    if (wert.size() > 9) return std::chrono::seconds(999'999'999);
    return std::chrono::seconds(Ziffern(wert, 0, wert.size()));
  }
  // The HTTP date: "Wed, 16 Dec 2026 08:00:00 GMT".
  static constexpr std::array<std::string_view, 12> kMonate = {
      "Jan", "Feb", "Mar", "Apr", "May", "Jun",
      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The weekday before the comma is skipped without comparing it with the date.
  const std::size_t komma = wert.find(", ");
  if (komma == std::string_view::npos) return std::chrono::seconds(-1);
  const std::string_view d = wert.substr(komma + 2);
  // The length is tested first, so the fixed positions after it exist. In "16 Dec 2026 08:00:00
  // GMT" the month starts at 3, the year at 7 and the time at 12. Other date layouts give -1.
  if (d.size() != 24 || d[2] != ' ' || d[6] != ' ' || d[11] != ' ' ||
      d[14] != ':' || d[17] != ':' || d.substr(20) != " GMT") {
    return std::chrono::seconds(-1);
  }
  // Stays 0 when no name matches; the comparison is case-sensitive.
  unsigned monat = 0;
  for (unsigned m = 0; m < 12; ++m) {
    if (d.substr(3, 3) == kMonate[m]) monat = m + 1;
  }
  const long long tag = Ziffern(d, 0, 2), jahr = Ziffern(d, 7, 4),
                  stunde = Ziffern(d, 12, 2), minute = Ziffern(d, 15, 2),
                  sekunde = Ziffern(d, 18, 2);
  // The lower bounds also catch the -1 of an unreadable field. Second 60 is let through for leap
  // seconds and counts as the start of the next minute.
  if (monat == 0 || tag < 1 || tag > 31 || jahr < 0 || stunde < 0 ||
      stunde > 23 || minute < 0 || minute > 59 || sekunde < 0 || sekunde > 60) {
    return std::chrono::seconds(-1);
  }
  // The example date gives 20803 * 86400 + 8 * 3600 = 1797408000.
  const long long zeitpunkt =
      Tage_Seit_1970(jahr, monat, static_cast<unsigned>(tag)) * 86400 +
      stunde * 3600 + minute * 60 + sekunde;
  // Drops fractions of a second, so the wait may come out slightly long, not short: at 07:59:59.5
  // a date of 08:00:00 gives 1.
  const long long nun =
      std::chrono::duration_cast<std::chrono::seconds>(jetzt.time_since_epoch())
          .count();
  // A past date must not give a negative number, which would read as no request to wait.
  return std::chrono::seconds(zeitpunkt > nun ? zeitpunkt - nun : 0);
}

}  // namespace zv
