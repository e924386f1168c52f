// Languages as learners type them and commands carry them: the one place
// that reads a language code ("fr", "DE", "en-GB", "pt_BR") or tells it
// from a language's name ("Französisch", "german"), and that names a
// language in German.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// A language as typed. It keeps the text unchanged (for "Sprache wird: "
// and for the online service, which receives it as typed) and adds what
// it names: the base language and the region of a code, or the code that
// a language's name stands for.
class Sprachkuerzel {
 public:
  // Reads `getippt`; never fails: what it names may be nothing. A text
  // turns into one where a language is expected, as a string would.
  Sprachkuerzel(std::string getippt = "en");  // NOLINT: a value from text
  Sprachkuerzel(const char* getippt) : Sprachkuerzel(std::string(getippt)) {}

  // The text as typed or carried.
  const std::string& Getippt() const { return getippt_; }

  // The base language of a code, in lower case: "de" for "de", "DE",
  // "de-DE" and "de_DE"; also a three-letter code ("grc"). Empty where the
  // text has no code's form (a language's name, a typo).
  const std::string& Sprache() const { return sprache_; }

  // The script and the region that follow the base language, joined by
  // "-", regions in upper case: "GB" for "en_gb" and "en-gb-x-rp", "419"
  // for "es-419", "Hans-CN" for "zh-hans-cn", "DE" for "de-DE-1996".
  // Empty for a code without. Variants, extensions and private use stay
  // in the text as typed only.
  const std::string& Region() const { return region_; }

  // The code with its region, as the voices take it: "en-GB".
  std::string Mit_Region() const {
    return region_.empty() ? sprache_ : sprache_ + "-" + region_;
  }

  // True for a two-letter ISO 639-1 code, with or without a region.
  bool Bekannt() const { return bekannt_; }

  // Where the text is a language's German or English name ("Deutsch",
  // "französisch", "german"), the code it names ("de"); else empty.
  const std::string& Benannte_Sprache() const { return benannt_; }

  // The German name ("Französisch"), or the text as typed where the tool
  // knows none.
  std::string Name() const;

  // Two texts that name the same language and region ("de-DE", "de_de").
  friend bool operator==(const Sprachkuerzel& a, const Sprachkuerzel& b) {
    return a.sprache_.empty()
               ? a.getippt_ == b.getippt_
               : a.sprache_ == b.sprache_ && a.region_ == b.region_;
  }

 private:
  std::string getippt_, sprache_, region_, benannt_;
  bool bekannt_ = false;
};

// The German name of the language with the base code `code` ("fr":
// "Französisch"), or `code` itself where the tool knows none.
std::string Sprachname(std::string_view code);

// True when the tool has a German name for the base code `code`.
bool Sprachname_Bekannt(std::string_view code);

}  // namespace zv
