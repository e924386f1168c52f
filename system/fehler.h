// The one exception type of the tool. Every failure that ends a run is a
// Fehler carrying a complete German message; main() prints it on stderr
// and ends with exit status 1.
#pragma once

#include <stdexcept>
#include <string>

namespace zv {

class Fehler : public std::runtime_error {
 public:
  // Whether the same request may well succeed a little later: a dropped
  // or refused connection, a time-out. Everything else is final.
  enum class Art { kEndgueltig, kVoruebergehend };

  // What the failure was about, where that changes what the learner is
  // told: the speech service can't be used from here for now (no
  // Internet, a service that refuses this computer or answers with
  // something else than audio: the offline voice helps); or the text being
  // spoken (the word is named as the cause); the language asked for (no
  // entry is to blame: the next start needs another language); or the
  // vocabulary file itself, changed by another program (the message says
  // what stands of it and where its entries are); the content of a file
  // that can't be read as a vocabulary file; the system refusing access to
  // a file or folder (one only to read, say); or the learner, who ended the
  // run (no error: the message is not labelled as one).
  enum class Ursache {
    kSonstige,
    kDienstNichtNutzbar,
    kText,
    kSprache,
    kDateistand,
    kInhalt,
    kVerweigert,
    kAbgebrochen
  };

  explicit Fehler(const std::string& meldung, Art art = Art::kEndgueltig,
                  Ursache ursache = Ursache::kSonstige)
      : std::runtime_error(meldung), art_(art), ursache_(ursache) {}

  bool Voruebergehend() const { return art_ == Art::kVoruebergehend; }
  bool Dienst_Nicht_Nutzbar() const {
    return ursache_ == Ursache::kDienstNichtNutzbar;
  }
  bool Betrifft_Text() const { return ursache_ == Ursache::kText; }
  Ursache Grund() const { return ursache_; }

  // The same failure told with the message `meldung`.
  Fehler Mit_Meldung(const std::string& meldung) const {
    return Fehler(meldung, art_, ursache_);
  }

 private:
  Art art_;
  Ursache ursache_;
};

// The first line of a message: its cause, without the advice on the
// lines after it.
inline std::string Erste_Zeile(const std::string& meldung) {
  return meldung.substr(0, meldung.find('\n'));
}

}  // namespace zv
