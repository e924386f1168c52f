// The online speech service: asks a web text-to-speech endpoint for each
// text and stores the MP3 it answers with.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "voicing/http_client.h"
#include "voicing/sprachdienst.h"

namespace zv {

// The public endpoint used when the user names no other service.
inline constexpr std::string_view kOeffentlicherDienst =
    "https://translate.google.com/translate_tts";

class Online_Sprachdienst : public Sprachdienst {
 public:
  // A client for the endpoint at `basis_url` (http or https); the query is
  // appended to it as it stands. One connection serves all requests.
  explicit Online_Sprachdienst(std::string basis_url,
                               const Zeitgrenzen& grenzen = {});

  // Requests the text in parts of at most 100 characters, one after
  // another, and stores their MP3 answers joined in one file. Any answer
  // that is not HTTP 200 with MP3 data is a failure; nothing is stored
  // then.
  void Sprachdatei_Erzeugen(std::string_view text, std::string_view sprache,
                            std::string_view zielpfad) override;

 private:
  std::string basis_url_;
  std::unique_ptr<Http_Client> client_;
};

// Splits `text` into parts of at most `hoechstens` characters: at the last
// sentence punctuation within the limit, else at the last blank, else hard
// at the limit (never inside a character). A text within the limit is one
// part, unchanged; parts of a split text are trimmed of blanks.
std::vector<std::string> Text_Aufteilen(std::string_view text,
                                        std::size_t hoechstens = 100);

// True when `daten` begins like an MP3 file: an ID3 tag or an MPEG audio
// frame header.
bool Ist_Mp3(std::string_view daten);

// `text` percent-encoded for a URL query (UTF-8 bytes, unreserved
// characters as they are).
std::string Url_Kodiert(std::string_view text);

}  // namespace zv
