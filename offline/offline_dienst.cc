#include "offline/offline_dienst.h"

#include <memory>

#include "offline/akzente.h"
#include "offline/espeak_stimme.h"
#include "offline/flite_stimme.h"
#include "offline/pico_daten.h"
#include "offline/pico_stimme.h"
#include "offline/schriften.h"
#include "offline/sprechstuecke.h"
#include "speech/sprachkuerzel.h"
#include "system/fehler.h"
#include "system/utf8.h"

namespace zv {
namespace {

// The digit 0 to 9 that `z` is in another script (fullwidth, Arabic-Indic,
// Devanagari, …), or -1.
int Ziffernwert(char32_t z) {
  static constexpr char32_t kNullen[] = {
      0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66, 0x0AE6,
      0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66, 0x0DE6, 0x0E50,
      0x0ED0, 0x0F20, 0x1040, 0x1090, 0x17E0, 0x1810, 0xFF10};
  for (char32_t null : kNullen) {
    if (z >= null && z <= null + 9) return static_cast<int>(z - null);
  }
  return -1;
}

// The language whose espeak-ng voice reads letter `z` of a script other
// than the Latin one; "en" where none is known (espeak-ng's English then
// names or spells it); empty for a Latin letter.
std::string_view Sprache_Der_Schrift(std::string_view schrift) {
  // The language whose voice reads a script; the others are spelt by
  // espeak-ng's English.
  static constexpr std::pair<std::string_view, std::string_view> kSprachen[] = {
      {"Greek", "el"},    {"Cyrillic", "ru"}, {"Armenian", "hy"},
      {"Hebrew", "he"},   {"Arabic", "ar"},   {"Devanagari", "hi"},
      {"Thai", "th"},     {"Georgian", "ka"}, {"Hangul", "ko"},
      {"Hiragana", "ja"}, {"Katakana", "ja"}, {"Han", "cmn"}};
  for (const auto& [name, sprache] : kSprachen) {
    if (name == schrift) return sprache;
  }
  return "en";
}

// A Latin letter with an accent, an umlaut or a stroke as the English
// voice reads it, which knows only the plain letters: "café" as "cafe",
// "Straße" as "Strasse". Empty for other characters.
std::string_view Ohne_Akzent(char32_t z) {
  // U+00C0 to U+00FF, then U+0100 to U+017F.
  static constexpr std::string_view kLatein1[] = {
      "A", "A", "A", "A", "A", "A", "AE", "C", "E",  "E", "E",
      "E", "I", "I", "I", "I", "D", "N",  "O", "O",  "O", "O",
      "O", "",  "O", "U", "U", "U", "U",  "Y", "TH", "ss"};
  static constexpr std::string_view kErweitert =
      "AaAaAaCcCcCcCcDd"
      "DdEeEeEeEeEeGgGg"
      "GgGgHhHhIiIiIiIi"
      "IiJjJjKkkLlLlLlL"
      "lLlNnNnNnnNnOoOo"
      "OoOoRrRrRrSsSsSs"
      "SsTtTtTtUuUuUuUu"
      "UuUuWwYyYZzZzZzs";
  static_assert(kErweitert.size() == 0x80);
  if (z >= 0xC0 && z <= 0xDF) return kLatein1[z - 0xC0];
  if (z >= 0xE0 && z <= 0xFF) {
    static constexpr std::string_view kKlein[] = {
        "a", "a", "a", "a", "a", "a", "ae", "c", "e",  "e", "e",
        "e", "i", "i", "i", "i", "d", "n",  "o", "o",  "o", "o",
        "o", "",  "o", "u", "u", "u", "u",  "y", "th", "y"};
    return kKlein[z - 0xE0];
  }
  if (z == 0x152) return "OE";
  if (z == 0x153) return "oe";
  if (z == 0x1E9E) return "SS";
  if (z >= 0x100 && z <= 0x17F) return kErweitert.substr(z - 0x100, 1);
  return {};
}

// A stretch of a text in one script, and the language that reads it
// (empty: the text's own voice).
struct Abschnitt {
  std::string text;
  std::string sprache;
};

// `text` cut where its script changes, by Unicode's script property:
// what belongs to no one script (blanks, punctuation, digits, marks,
// modifier letters such as ʻ) goes with the stretch it stands in, and
// every Latin letter to the text's own voice. Digits of other scripts
// become ASCII digits, which the voices read as numbers; with
// `ohne_akzente` (the English voice, which knows only the plain letters),
// Latin letters with accents become their plain letters.
std::vector<Abschnitt> Nach_Schrift_Teilen(std::string_view text,
                                           bool ohne_akzente) {
  std::vector<Abschnitt> abschnitte(1);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t anfang = i;
    const char32_t z = Utf8_Zeichen_Lesen(text, i);
    const int ziffer = Ziffernwert(z);
    std::string zeichen = ziffer >= 0
                              ? std::string(1, static_cast<char>('0' + ziffer))
                              : std::string(text.substr(anfang, i - anfang));
    if (ohne_akzente && z >= 0x80) {
      if (!Ohne_Akzent(z).empty()) {
        zeichen = Ohne_Akzent(z);
      } else if (const char grund = Grundbuchstabe(z); grund != '\0') {
        zeichen = std::string(1, grund);
      }
    }
    const Zeichenart art = Zeichenart_Von(z);
    const bool neutral =
        ziffer >= 0 || Schriftneutral(art) || !Ist_Sprechbar(z);
    const std::string_view sprache = neutral || art.schrift == "Latin"
                                         ? std::string_view()
                                         : Sprache_Der_Schrift(art.schrift);
    Abschnitt& letzter = abschnitte.back();
    if (!neutral && sprache != letzter.sprache && !letzter.text.empty()) {
      abschnitte.push_back({zeichen, std::string(sprache)});
      continue;
    }
    if (!neutral) letzter.sprache = sprache;
    letzter.text += zeichen;
  }
  return abschnitte;
}

// A voice for the Latin script: the English one or the one for German,
// French, Spanish and Italian.
struct Lateinische_Stimme {
  std::string_view name;  // as a message names it
  const Sprachkuerzel& sprache;
  bool ohne_akzente;  // it knows only the plain letters
  int abtastrate;
  Sprachklang (*sprechen)(std::string_view text, const Sprachkuerzel& sprache,
                          Tempo tempo);
  Tempo tempo;
};

Sprachklang Englisch(std::string_view text, const Sprachkuerzel&, Tempo tempo) {
  return Englisch_Sprechen(text, tempo);
}

// A text spoken by `stimme`; stretches of other scripts, which it passes
// over in silence, by espeak-ng in the script's language (resampled to
// the voice's rate), all in one recording.
Sprachklang Gemischt_Sprechen(std::string_view text,
                              const Lateinische_Stimme& stimme) {
  Sprachklang klang{{}, stimme.abtastrate};
  for (const Abschnitt& a : Nach_Schrift_Teilen(text, stimme.ohne_akzente)) {
    Sprachklang teil;
    if (a.sprache.empty()) {
      teil = stimme.sprechen(a.text, stimme.sprache, stimme.tempo);
    } else {
      std::vector<std::int16_t> pcm;
      try {
        pcm = Espeak_Roh(a.text, Sprachkuerzel(a.sprache), stimme.tempo);
      } catch (const Fehler&) {
        // The engine knows no voice for the script: its English spells.
        pcm = Espeak_Roh(a.text, "en", stimme.tempo);
      }
      if (!Hoerbar(pcm)) {
        throw Fehler(
            "Die Offline-Stimme kann die Zeichen „" + Textanfang(a.text, 20) +
                "“ nicht sprechen, weil sie diese Schrift nicht kennt.",
            Fehler::Art::kEndgueltig, Fehler::Ursache::kText);
      }
      teil = Umgetastet({std::move(pcm), kAbtastrate}, stimme.abtastrate);
    }
    klang.pcm.insert(klang.pcm.end(), teil.pcm.begin(), teil.pcm.end());
  }
  return klang;
}

// `text` spoken by `stimme`, other scripts as Gemischt_Sprechen says.
Sprachklang Latein_Sprechen(std::string_view text,
                            const Lateinische_Stimme& stimme,
                            std::string_view rat) {
  const std::vector<Abschnitt> abschnitte =
      Nach_Schrift_Teilen(text, stimme.ohne_akzente);
  Sprachklang klang =
      abschnitte.size() == 1 && abschnitte[0].sprache.empty()
          ? stimme.sprechen(abschnitte[0].text, stimme.sprache, stimme.tempo)
          : Gemischt_Sprechen(text, stimme);
  if (Hoerbar(klang.pcm)) return klang;
  if (!Hat_Sprechbares(text)) return Kurze_Stille(stimme.abtastrate);
  throw Fehler(std::string(stimme.name) +
               " hat für den Text nichts Hörbares erzeugt. " +
               std::string(rat));
}

}  // namespace

namespace {

// One piece of a text (see In_Sprechstuecke) in the voice for `sprache`.
Sprachklang Stueck_Sprechen(std::string_view text, const Sprachkuerzel& sprache,
                            Tempo tempo) {
  if (Englische_Stimme_Spricht(sprache)) {
    return Latein_Sprechen(text,
                           {"Die englische Offline-Stimme", sprache, true,
                            kAbtastrateEnglisch, &Englisch, tempo},
                           Programmdaten_Rat());
  }
  if (Pico_Stimme_Spricht(sprache)) {
    static_assert(kAbtastratePico == Pico_Motor::kAbtastrate);
    return Latein_Sprechen(text,
                           {"Die Offline-Stimme", sprache, false,
                            kAbtastratePico, &Pico_Sprechen, tempo},
                           Programmdaten_Rat());
  }
  return Espeak_Sprechen(text, sprache, tempo);
}

}  // namespace

Sprachklang Offline_Sprechen(std::string_view roh, const Sprachkuerzel& sprache,
                             Tempo tempo) {
  // A language's name where its code belongs ("german", "Deutsch") is
  // refused alike, naming the code: espeak-ng would take some names for
  // one of its own voices and speak with another voice than asked for.
  if (const std::string& code = sprache.Benannte_Sprache(); !code.empty()) {
    throw Fehler("„" + sprache.Getippt() +
                     "“ ist der Name einer Sprache; die Offline-Stimme braucht "
                     "ihr Kürzel, hier „" +
                     code + "“.\nBitte mit „-l " + code + "“ neu starten.",
                 Fehler::Art::kEndgueltig, Fehler::Ursache::kSprache);
  }
  // "n" and a combining tilde as the "ñ" that the voices read.
  const std::string text = Akzente_Zusammensetzen(roh);
  const Sprechfrist frist(text, tempo);
  const auto zu_lange = [&] {
    return Fehler(
        "Die Offline-Stimme ist mit diesem Text nach " +
            std::to_string(frist.Sekunden()) +
            " Sekunden nicht fertig geworden und hat aufgehört.\nBitte "
            "den Text kürzen oder seine Wörter durch Leerzeichen "
            "trennen.",
        Fehler::Art::kEndgueltig, Fehler::Ursache::kText);
  };
  // In pieces that every engine speaks whole, the audio joined in order:
  // no letter is dropped, and no piece takes the engine long.
  Sprachklang klang;
  for (const std::string& stueck : In_Sprechstuecke(text)) {
    Sprachklang teil;
    try {
      teil = Stueck_Sprechen(stueck, sprache, tempo);
    } catch (const Fehler&) {
      if (Sprechfrist::Abgelaufen()) throw zu_lange();
      throw;
    }
    if (Sprechfrist::Abgelaufen()) throw zu_lange();
    if (klang.pcm.empty()) {
      klang = std::move(teil);
    } else {
      klang.pcm.insert(klang.pcm.end(), teil.pcm.begin(), teil.pcm.end());
    }
  }
  return klang;
}

Aufnahme Offline_Sprachdienst::Sprachdatei_Erzeugen(
    std::string_view text, const Sprachkuerzel& sprache) {
  return {Mp3_Kodieren(Offline_Sprechen(text, sprache, tempo_))};
}

}  // namespace zv
