// The online speech service: asks a web text-to-speech endpoint for each
// text and stores the MP3 it answers with.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "online/http_client.h"
#include "speech/sprachdienst.h"
#include "speech/tempo.h"

namespace zv {

// The public endpoint used when the user names no other service.
inline constexpr std::string_view kOeffentlicherDienst =
    "https://translate.google.com/translate_tts";

// How often, and after what pauses, a request that failed in passing is
// tried again.
struct Wiederholung {
  int versuche = 4;  // the first try and three more
  // The pause before the second try; it doubles for each further one,
  // give or take a fifth, so that many clients don't come back at once.
  std::chrono::milliseconds erste_pause{1000};
  // The longest wait that a service's Retry-After may ask for.
  std::chrono::milliseconds hoechste_pause{60000};
};

class Online_Sprachdienst : public Sprachdienst {
 public:
  // A client for the endpoint at `basis_url` (http or https); the query is
  // appended to it as it stands. One connection serves all requests.
  // Requests that fail in passing (the connection refused, dropped or
  // timed out; HTTP 429, 500, 502, 503, 504) are tried again as
  // `wiederholung` says, with one note to `hinweis` for each retry.
  // At Tempo::kLangsam every request asks for the service's slow speech.
  explicit Online_Sprachdienst(std::string basis_url,
                               const Zeitgrenzen& grenzen = {},
                               const Wiederholung& wiederholung = {},
                               Hinweisgeber hinweis = nullptr,
                               Tempo tempo = Tempo::kNormal);

  // Requests the text in parts of at most 100 characters, one after
  // another, and returns their MP3 answers joined. Any answer that is not
  // HTTP 200 with MP3 audio is a failure.
  Aufnahme Sprachdatei_Erzeugen(std::string_view text,
                                const Sprachkuerzel& sprache) override;
  Tempo Sprechtempo() const override { return tempo_; }

 private:
  // GETs `url`, trying again as the Wiederholung says; returns the answer
  // with status 200 or throws.
  Http_Antwort Holen(const std::string& url, const Sprachkuerzel& sprache);

  std::string basis_url_;
  Tempo tempo_;
  Wiederholung wiederholung_;
  Hinweisgeber hinweis_;
  std::unique_ptr<Http_Client> client_;
};

// Splits `text` into parts of at most `hoechstens` characters: at the last
// sentence punctuation within the limit, else at the last blank, else hard
// at the limit; never inside a character, nor between a character and the
// marks, joiners or variation selectors that belong to it. A text within
// the limit, or of blanks only, is one part, unchanged; parts of a split
// text are trimmed of blanks.
std::vector<std::string> Text_Aufteilen(std::string_view text,
                                        std::size_t hoechstens = 100);

// `text` percent-encoded for a URL query (UTF-8 bytes, unreserved
// characters as they are).
std::string Url_Kodiert(std::string_view text);

// `adresse` without the user name and password that may stand before its
// host ("https://lern:Geheim@host/tts" gives "https://host/tts"): what
// tells services apart, and what may be written down.
std::string Ohne_Zugangsdaten(std::string_view adresse);

// `adresse` as a message may show it: a password replaced by "***".
std::string Passwort_Verdeckt(std::string_view adresse);

}  // namespace zv
